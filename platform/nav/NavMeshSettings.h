#pragma once
// How a navmesh is built, and how its crowd is sized and steered. The agent values describe the
// largest walker the mesh is made for: the walkable area keeps `agentRadius` from walls, needs
// `agentHeight` of head room, steps up ledges of `agentMaxClimb` and walks slopes up to
// `agentMaxSlope` degrees.

namespace engine {

struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f; // degrees
    // Voxel size of the build: cells across the floor and steps of height. Powers of two keep
    // the agent's size a whole number of cells.
    float cellSize = 0.25f;
    float cellHeight = 0.125f;
    // Cells per tile side; 0 builds the whole area as one tile.
    int tileSize = 0;
    // Regions smaller than this (square metres) are dropped as noise; those smaller than
    // `mergeRegionArea` are merged into their neighbours.
    float minRegionArea = 0.5f;
    float mergeRegionArea = 5.0f;
    float maxEdgeLength = 12.0f;         // metres; 0 leaves polygon edges unbounded
    float maxSimplificationError = 1.3f; // cells
    float detailSampleDistance = 6.0f;   // cells; below 0.9 no height detail is sampled
    float detailSampleMaxError = 1.0f;   // cell heights
    // Agents the crowd has room for when it is made; it grows (keeping every agent's walk) when
    // more join, and a NavMeshSurface makes room for every agent of its scene before it builds.
    int maxAgents = 256;
    // Steering around other agents is most of a crowd's cost, and only worth it where the
    // player looks. With an avoidance focus set (NavMeshWorld::setAvoidanceFocus), agents
    // within `avoidanceNearDistance` metres of it steer with their own avoidanceQuality, those
    // within `avoidanceFarDistance` with the quickest grade, and farther ones only keep apart.
    float avoidanceNearDistance = 10.0f;
    float avoidanceFarDistance = 20.0f;
};

} // namespace engine
