/*
 * Builds a Detour navmesh from triangles, solid boxes and gate boxes. build checks the input,
 * turns the metric settings into voxel counts and lays a tile grid over the bounds; prepare then
 * flattens the geometry once, and buildTile runs the Recast stages for each tile on a private copy
 * of the configuration. The stages feed one another, so their order matters. Finished tile data
 * passes into the mesh's ownership when it is added, while a failed tile discards the whole mesh
 * and leaves the reason in error.
 */
#include "platform/nav/NavMeshBuilder.h"

#include "platform/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

// Defined here because the header only forward-declares dtNavMesh. Freeing the mesh also frees the
// tiles added with DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// Recast reports its own problems through the context; they go to the game's log.
class BuildContext : public rcContext {
    // Recast grows its contour list when regions have holes, and says so as a warning.
    static constexpr std::string_view kGrowingContours = "rcBuildContours: Expanding max contours";

public:
    // The true switches the context on; with it off, Recast would not forward messages to doLog.
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // A negative length would become a huge size after the cast, so it is raised to 0 first.
        // Progress messages match no branch below and are dropped.
        std::string_view text(message, static_cast<std::size_t>(std::max(length, 0)));
        if (category == RC_LOG_ERROR)
            Log::error("nav: ", text);
        else if (category == RC_LOG_WARNING && text.starts_with(kGrowingContours))
            Log::debug("nav: ", text); // a floor with pillars standing in it: it copes
        else if (category == RC_LOG_WARNING)
            Log::warning("nav: ", text);
    }
};

// Recast objects must go back through the free function that matches their allocator. Binding it
// as a template argument lets the early returns of buildTile release whatever was built so far.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The geometry flattened once for every tile: float triangles, their areas after the slope
// test, and the XZ bounds of each triangle and solid box for picking what a tile touches.
struct Prepared {
    std::vector<float> triangles; // nine floats per triangle
    std::vector<unsigned char> areas;
    std::vector<float> triangleBounds; // minX, minZ, maxX, maxZ per triangle
    // Points into the NavGeometry passed to prepare, which must outlive this struct. Box s has its
    // four bounds starting at solidBounds[s * 4].
    std::vector<const NavSolidBox*> solids;
    std::vector<float> solidBounds;
    std::vector<const NavGateBox*> gates;
    std::vector<float> gateBounds;
};

// minX, minZ, maxX, maxZ of the unit cube carried by `toWorld`, appended to `bounds`.
void appendBoundsXZ(const Mat4& toWorld, std::vector<float>& bounds) {
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    // The three low bits of i pick the signs of x, y and z, so i = 5 is the corner (1, -1, 1). All
    // eight are needed because a rotated box can have its extremes at any of them.
    for (int i = 0; i < 8; ++i) {
        Vec3 c = toWorld.transformPoint(
            {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
        minX = std::min(minX, c.x);
        minZ = std::min(minZ, c.z);
        maxX = std::max(maxX, c.x);
        maxZ = std::max(maxZ, c.z);
    }
    bounds.insert(bounds.end(), {minX, minZ, maxX, maxZ});
}

Prepared prepare(const NavGeometry& g, float maxSlopeDegrees) {
    Prepared p;
    // A surface tilted by an angle has a unit normal whose y is the cosine of that angle. At 45
    // degrees the limit is about 0.707; steeper faces fall below it, and faces pointing down have
    // a negative y.
    const float walkableNormalY = std::cos(maxSlopeDegrees * kDegToRad);
    std::size_t n = g.triangleCount();
    p.triangles.reserve(n * 9);
    p.areas.reserve(n);
    p.triangleBounds.reserve(n * 4);
    for (std::size_t t = 0; t < n; ++t) {
        Vec3 v[3] = {g.vertices[g.indices[t * 3]], g.vertices[g.indices[t * 3 + 1]],
                     g.vertices[g.indices[t * 3 + 2]]};
        for (Vec3 c : v)
            p.triangles.insert(p.triangles.end(), {c.x, c.y, c.z});
        Vec3 normal = cross(v[1] - v[0], v[2] - v[0]).normalized();
        bool flat = normal.y > walkableNormalY;
        // Unwalkable triangles are kept with a null area rather than dropped, since they must
        // still be rasterised to block the space they occupy.
        p.areas.push_back(g.walkable[t] && flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
        p.triangleBounds.insert(p.triangleBounds.end(), {std::min({v[0].x, v[1].x, v[2].x}),
                                                         std::min({v[0].z, v[1].z, v[2].z}),
                                                         std::max({v[0].x, v[1].x, v[2].x}),
                                                         std::max({v[0].z, v[1].z, v[2].z})});
    }
    for (const NavSolidBox& box : g.solids) {
        p.solids.push_back(&box);
        appendBoundsXZ(box.toWorld, p.solidBounds);
    }
    for (const NavGateBox& gate : g.gates) {
        p.gates.push_back(&gate);
        appendBoundsXZ(gate.toWorld, p.gateBounds);
    }
    return p;
}

// The bounds in b are packed as minX, minZ, maxX, maxZ, while the tile corners are x, y, z
// triples, hence index 2 for z. Touching edges count as overlap.
bool overlapsXZ(const float* b, const float* tileMin, const float* tileMax) {
    return b[0] <= tileMax[0] && b[2] >= tileMin[0] && b[1] <= tileMax[2] && b[3] >= tileMin[2];
}

// Fills the columns of each solid box that the tile covers, so nothing inside the box is left
// as floor. The spans carry no area: where a box's walkable top coincides with the top of the
// merged span, Recast keeps the top's walkable area.
void fillSolids(rcContext& ctx, const Prepared& in, rcHeightfield& hf, const rcConfig& cfg) {
    for (std::size_t s = 0; s < in.solids.size(); ++s) {
        const float* b = &in.solidBounds[s * 4];
        if (!overlapsXZ(b, cfg.bmin, cfg.bmax)) continue;
        // Turns the box bounds into an inclusive range of columns, clipped to the grid. With cells
        // of 0.25 and bmin at 0, x from 1.1 to 1.9 gives columns 4 to 7.
        int x0 = std::max(0, static_cast<int>(std::floor((b[0] - cfg.bmin[0]) / cfg.cs)));
        int x1 =
            std::min(hf.width - 1, static_cast<int>(std::floor((b[2] - cfg.bmin[0]) / cfg.cs)));
        int z0 = std::max(0, static_cast<int>(std::floor((b[1] - cfg.bmin[2]) / cfg.cs)));
        int z1 =
            std::min(hf.height - 1, static_cast<int>(std::floor((b[3] - cfg.bmin[2]) / cfg.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // The bounds of a turned box cover more than its footprint, so each column is
                // tested at its centre, and those without a vertical span are skipped.
                float cx = cfg.bmin[0] + (x + 0.5f) * cfg.cs;
                float cz = cfg.bmin[2] + (z + 0.5f) * cfg.cs;
                float y0, y1;
                if (!NavGeometry::verticalSpan(*in.solids[s], cx, cz, y0, y1)) continue;
                // Rounds outwards so the voxels enclose the box: with cells 0.125 high, 0.1 to 1.0
                // above bmin becomes 0 to 8.
                int smin = static_cast<int>(std::floor((y0 - cfg.bmin[1]) / cfg.ch));
                int smax = static_cast<int>(std::ceil((y1 - cfg.bmin[1]) / cfg.ch));
                smin = std::clamp(smin, 0, RC_SPAN_MAX_HEIGHT);
                smax = std::clamp(smax, smin + 1, RC_SPAN_MAX_HEIGHT);
                if (smin >= smax) continue;
                // The last argument is the merge threshold: when two merged spans have tops within
                // walkableClimb cells of each other, the larger area value wins, and RC_NULL_AREA
                // is the smallest.
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), RC_NULL_AREA, cfg.walkableClimb);
            }
        }
    }
}

// Gives the walkable floor inside each gate box the gate area. The box is taken as the prism
// over its lowest face, which is exact for a box turned about the vertical only.
void markGates(rcContext& ctx, const Prepared& in, rcCompactHeightfield& chf, const rcConfig& cfg) {
    for (std::size_t g = 0; g < in.gates.size(); ++g) {
        if (!overlapsXZ(&in.gateBounds[g * 4], cfg.bmin, cfg.bmax)) continue;
        const Mat4& m = in.gates[g]->toWorld;
        const Vec3 corners[4] = {m.transformPoint({-1, -1, -1}), m.transformPoint({1, -1, -1}),
                                 m.transformPoint({1, -1, 1}), m.transformPoint({-1, -1, 1})};
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            verts[i * 3] = corners[i].x;
            verts[i * 3 + 1] = corners[i].y;
            verts[i * 3 + 2] = corners[i].z;
        }
        float low = 1e30f, high = -1e30f;
        for (int i = 0; i < 8; ++i) {
            float y = m.transformPoint(
                           {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f})
                          .y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // Spans stand a cell above the floor they come from (see the lowering in buildTile).
        rcMarkConvexPolyArea(&ctx, verts, 4, low, high + cfg.ch, kNavAreaGate, chf);
    }
}

// A plain carrier with no destructor: whoever receives data must hand it to a mesh or release it
// with dtFree.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// Builds the tile whose floor area is [tileMin, tileMax] (a border of voxels around it is
// rasterised too, so tiles agree at their seams). Empty data means nothing walkable there.
bool buildTile(BuildContext& ctx, const Prepared& in, rcConfig cfg, int tx, int ty,
               const float* tileMin, const float* tileMax, TileData& out, std::string& error) {
    // cfg is passed by value, so widening the bounds here does not carry over to the next tile.
    // Only x and z grow; the height range stays that of the whole geometry.
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    cfg.bmin[0] -= cfg.borderSize * cfg.cs;
    cfg.bmin[2] -= cfg.borderSize * cfg.cs;
    cfg.bmax[0] += cfg.borderSize * cfg.cs;
    cfg.bmax[2] += cfg.borderSize * cfg.cs;
    if (cfg.tileSize > 0) {
        // Must agree with the widened bounds: 64 cells per side and a border of 5 make a grid 74
        // cells wide.
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
    } else {
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    }

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return error = "out of memory for the heightfield", false;
    std::size_t triangles = in.areas.size();
    for (std::size_t t = 0; t < triangles; ++t) {
        // Tested against the widened bounds, so triangles lying only in the border are rasterised
        // as well.
        if (!overlapsXZ(&in.triangleBounds[t * 4], cfg.bmin, cfg.bmax)) continue;
        const float* v = &in.triangles[t * 9];
        if (!rcRasterizeTriangle(&ctx, v, v + 3, v + 6, in.areas[t], *solid, cfg.walkableClimb))
            return error = "could not rasterise the geometry", false;
    }
    fillSolids(ctx, in, *solid, cfg);

    // This filter can make a blocked span walkable when it is a small step above walkable floor,
    // so it runs before the other two, which take walkability away. Run later, it could restore
    // ledges already rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return error = "could not build the compact heightfield", false;
    // The compact heightfield holds its own data, so the voxel spans can be released before the
    // later stages allocate more.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return error = "could not erode the walkable area", false;
    // Gate areas must be set before the distance field and the regions are built, because both
    // treat a change of area as a boundary. That is what splits the gate floor from its
    // surroundings.
    markGates(ctx, in, *chf, cfg);
    if (!rcBuildDistanceField(&ctx, *chf))
        return error = "could not build the distance field", false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return error = "could not build regions", false;

    ContoursPtr contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return error = "could not trace contours", false;
    // Success with out.data still null; build takes that as an empty tile and moves on.
    if (contours->nconts == 0) return true;

    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return error = "could not build polygons", false;
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return error = "could not build the height detail", false;
    if (polys->npolys == 0) return true;
    // Detour stores vertex indices in 16 bits, with 0xffff reserved, so larger tiles are turned
    // down here with a clear message.
    if (polys->nverts >= 0xffff) return error = "too many vertices in one tile", false;

    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] != RC_NULL_AREA ? kNavPolyWalk : 0;

    // A voxel span is at least one cell tall, so the surface Recast traces lies a cell above
    // the floor it came from; the tile is lowered back so agents stand on the floor itself.
    for (int i = 0; i < detail->nverts; ++i)
        detail->verts[i * 3 + 1] -= cfg.ch;

    dtNavMeshCreateParams params;
    // Zeroing leaves the off-mesh connections, user id and tile layer empty, as none of them are
    // set below.
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = cfg.walkableHeight * cfg.ch;
    params.walkableRadius = cfg.walkableRadius * cfg.cs;
    params.walkableClimb = cfg.walkableClimb * cfg.ch;
    params.tileX = tx;
    params.tileY = ty;
    // The bounds come from the polygon mesh because Recast has already taken the border off them,
    // unlike those in cfg. Polygon vertices are stored in cells relative to bmin, so lowering bmin
    // lowers them; the detail vertices are world positions and needed their own loop.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size))
        return error = "Detour refused the polygon data", false;
    out.polygons = polys->npolys;
    return true;
}

// The smallest number of bits that can number v items: 1 gives 0, 4 gives 2 and 5 gives 3.
int bitsFor(unsigned int v) {
    int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

} // namespace

NavMeshPtr NavMeshBuilder::build(const NavGeometry& g, std::string& error) {
    polygons_ = 0;
    tiles_ = 0;
    if (g.indices.size() % 3 != 0)
        return error = "triangle indices are not a multiple of 3", nullptr;
    if (g.walkable.size() != g.triangleCount())
        return error = "the walkable flags do not match the triangles", nullptr;
    // prepare indexes the vertices and flags without checks of its own, so it relies on these
    // tests having passed.
    for (std::uint32_t i : g.indices)
        if (i >= g.vertices.size())
            return error = "a triangle index is past the last vertex", nullptr;
    const NavMeshSettings& s = settings_;
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 ||
        s.agentMaxClimb < 0 || s.tileSize < 0)
        return error = "cell sizes and agent height must be above 0", nullptr;

    Vec3 min, max;
    if (!g.bounds(min, max)) {
        min = max = {};
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Head room rounds up and climb rounds down, so voxels never promise more than the agent can
    // do. With the default settings, 2.0 / 0.125 gives 16 cells, and 0.4 / 0.125 = 3.2 gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    // Rounds up to keep the full clearance; the small subtraction stops a quotient just above a
    // whole number from costing an extra cell. The defaults give 0.5 / 0.25 = 2.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas divide by the square of the cell size: 0.5 square metres at 0.25 is 8 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.tileSize = s.tileSize;
    // The border must exceed the erosion radius, or the artificial edge of the grid would eat into
    // the tile's own floor. A radius of 2 cells gives 5.
    cfg.borderSize = s.tileSize > 0 ? cfg.walkableRadius + 3 : 0;

    int gridW = 0, gridH = 0;
    rcCalcGridSize(&min.x, &max.x, cfg.cs, &gridW, &gridH);
    int tilesX = 1, tilesZ = 1;
    float tileWidth = std::max(max.x - min.x, cfg.cs);
    float tileDepth = std::max(max.z - min.z, cfg.cs);
    if (s.tileSize > 0) {
        // Division rounded up, so a part-filled last tile still counts: 130 cells at 64 per tile
        // make 3.
        tilesX = std::max(1, (gridW + s.tileSize - 1) / s.tileSize);
        tilesZ = std::max(1, (gridH + s.tileSize - 1) / s.tileSize);
        tileWidth = tileDepth = s.tileSize * cfg.cs;
    }
    int tileBits = bitsFor(static_cast<unsigned int>(tilesX * tilesZ));
    if (tileBits > 14)
        return error = "too many tiles (" + std::to_string(tilesX * tilesZ) +
                       "); use a larger tile size",
               nullptr;
    // Detour's 32-bit polygon references need at least 10 bits for the salt, leaving 22 to share
    // between tile and polygon numbers. 100 tiles take 7 bits, leaving 15, or 32768 polygons per
    // tile; the cap of 14 above leaves at least 8.
    int polyBits = 22 - tileBits;

    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) return error = "out of memory for the navmesh", nullptr;
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    // Detour locates a point's tile from this origin and the tile sizes, so they must be the same
    // values the loop below uses to place tiles.
    rcVcopy(params.orig, &min.x);
    params.tileWidth = tileWidth;
    params.tileHeight = tileDepth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(mesh->init(&params)))
        return error = "Detour could not set up the mesh", nullptr;
    // Returned after init, so the caller gets a usable mesh that merely has no tiles.
    if (g.empty()) return mesh;

    BuildContext ctx;
    Prepared in = prepare(g, s.agentMaxSlope);
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            float tileMin[3] = {min.x + tx * tileWidth, min.y, min.z + tz * tileDepth};
            float tileMax[3] = {tileMin[0] + tileWidth, max.y, tileMin[2] + tileDepth};
            TileData tile;
            if (!buildTile(ctx, in, cfg, tx, tz, tileMin, tileMax, tile, error)) return nullptr;
            if (!tile.data) continue;
            // On success the flag makes the mesh own the data; on failure ownership stays here,
            // hence the dtFree.
            if (dtStatusFailed(
                    mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile.data);
                return error = "Detour could not add a tile", nullptr;
            }
            polygons_ += tile.polygons;
            ++tiles_;
        }
    }
    return mesh;
}

} // namespace engine
