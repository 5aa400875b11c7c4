#pragma once
// How a navmesh is built and how many agents its crowd holds. The agent values describe the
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
    int maxAgents = 256;
};

} // namespace engine
