/*
 * Builds the navmesh of a world, answers path and ray queries on it, and steps a Detour crowd that
 * moves the agents' objects. A build swaps in a new mesh, query and crowd, shuts the gates on the
 * mesh, then places the agents. After that, update runs once a frame: it places agents that are
 * out of the crowd, passes on changed parameters and destinations, steps the crowd, tests for
 * arrival and writes positions back to the transforms. An agent's crowdIndex_ ties it to its slot
 * in the crowd, with -1 meaning none, and any growth or rebuild of the crowd changes these
 * indices. The query and the crowd both point into the mesh, so they are released before it.
 */
#include "platform/nav/NavMeshWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGate.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace engine {

// The header hands polygon references around as unsigned int so that it need not include Detour.
// With Detour's 64-bit references, snap would cut them short.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "polygon references are 32-bit");

namespace {

// Size of the polygon buffers on the stack. A route through more polygons comes back cut short, so
// its last polygon is not the end polygon and findPath reports no path.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxStraightPoints = 256;
// Nodes a single search may open. A search that runs out ends with a partial result, which
// findPath treats as no path.
constexpr int kMaxQueryNodes = 4096;
// An agent told to stop right at its destination stops this close to it: the crowd brakes
// ever more gently near the end and would otherwise take a long time over the last centimetres.
constexpr float kArrivalTolerance = 0.05f;
// Further than this from where the crowd put it, the object was moved by someone else.
constexpr float kMovedByHand = 1e-3f;

// Detour takes points as three floats in a row, so this relies on x, y and z lying next to each
// other in Vec3. The pointer is good only as long as `v` lives.
const float* raw(const Vec3& v) {
    return &v.x;
}
Vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

// One filter for the queries and for the crowd (makeCrowd copies it in), so a path found by a
// query obeys the same rules as a walking agent. A polygon passes when it has the walk flag and
// lacks the closed flag that applyGate sets.
const dtQueryFilter& walkFilter() {
    static const dtQueryFilter filter = [] {
        dtQueryFilter f;
        f.setIncludeFlags(kNavPolyWalk);
        f.setExcludeFlags(kNavPolyClosed);
        return f;
    }();
    return filter;
}

std::string describe(Vec3 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

} // namespace

// Detour allocates through its own allocator, so its objects must go back through the matching
// free function rather than `delete`. The deleters are defined here because the header only
// forward-declares the Detour classes.
void NavMeshWorld::QueryDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void NavMeshWorld::CrowdDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

NavMeshWorld::NavMeshWorld(NavMeshSettings settings) : settings_(settings) {}

// An agent may outlive this object; it must not keep an index into a crowd that is about to be
// freed.
NavMeshWorld::~NavMeshWorld() {
    for (auto& a : agents_)
        if (a) a->crowdIndex_ = -1;
}

// A navigation created here has default settings. Settings passed to setSettings later take effect
// at the next build.
NavMeshWorld& NavMeshWorld::in(World& world) {
    if (NavMeshWorld* nav = world.system<NavMeshWorld>()) return *nav;
    return world.addSystem<NavMeshWorld>();
}

// Mesh and query are made in locals first, so a failure of either leaves the old mesh, crowd and
// agents working as they were. A mesh with no polygons still counts as a success and only logs a
// warning.
bool NavMeshWorld::build(const NavGeometry& geometry) {
    auto started = std::chrono::steady_clock::now();
    NavMeshBuilder builder(settings_);
    std::string error;
    NavMeshPtr mesh = builder.build(geometry, error);
    if (!mesh) {
        Log::error("nav: cannot build the navmesh: ", error);
        return false;
    }
    // The query keeps a plain pointer to the mesh. Moving the owning pointer into mesh_ later does
    // not move the mesh itself, so that pointer stays good.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        Log::error("nav: cannot set up queries on the navmesh");
        return false;
    }

    // The old crowd walks on the old mesh: it goes first, and every agent is placed again.
    crowd_.reset();
    // hasDestination_ is left alone while submitted_ is cleared: that is how a destination
    // survives the rebuild, as place submits it again in the new crowd.
    for (auto& a : agents_) {
        if (!a) continue;
        a->crowdIndex_ = -1;
        a->submitted_ = false;
        a->coasting_ = false;
    }
    // The old query points at the old mesh, so it is replaced first, while that mesh still exists.
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    ++generation_;
    polygons_ = builder.polygonCount();
    tiles_ = builder.tileCount();
    // snapFar sizes its last search box from these bounds; geometry without bounds leaves them at
    // zero.
    if (!geometry.bounds(meshMin_, meshMax_)) meshMin_ = meshMax_ = {};
    resetCrowd();

    auto elapsed = std::chrono::steady_clock::now() - started;
    buildMilliseconds_ = std::chrono::duration<double, std::milli>(elapsed).count();
    Log::info("nav: built navmesh of ", polygons_, " polygons in ",
              std::round(buildMilliseconds_ * 10) / 10, " ms");
    if (polygons_ == 0) Log::warning("nav: the navmesh has nothing an agent can walk on");

    // Gates shut before anyone is placed, so no agent starts inside a closed one.
    for (auto& g : gates_)
        if (g) applyGate(*g);
    // An agent that finds no place keeps index -1, and update tries it again each frame.
    for (auto& a : agents_)
        if (a) place(*a);
    return true;
}

// Agents and gates stay registered and destinations are kept, so a later build picks them all up
// again.
void NavMeshWorld::clear() {
    for (auto& a : agents_) {
        if (!a) continue;
        a->crowdIndex_ = -1;
        a->submitted_ = false;
        a->coasting_ = false;
    }
    // Crowd and query both refer to the mesh, so the mesh goes last.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    polygons_ = tiles_ = 0;
    ++generation_;
}

// Needs mesh_ to be set. Returns null when Detour cannot allocate or set up the crowd; the
// half-made crowd is then freed by its pointer. The largest radius the crowd plans for is twice
// the configured one but at least 1: a radius of 0.4 gives 1.0, a radius of 0.8 gives 1.6.
NavMeshWorld::CrowdPtr NavMeshWorld::makeCrowd(int capacity) const {
    CrowdPtr crowd(dtAllocCrowd());
    float maxRadius = std::max(1.0f, settings_.agentRadius * 2);
    if (!crowd || !crowd->init(std::max(1, capacity), maxRadius, mesh_.get())) return nullptr;
    // Four grades of avoidance, from a quick look around to a careful one.
    dtObstacleAvoidanceParams params;
    // Starts from Detour's defaults so that the fields not set below keep sensible values. Slot i
    // holds grade i + 1, which crowdParams relies on: quality 3 picks slot 2, with 7 directions, 2
    // rings and 3 refinement passes.
    std::memcpy(&params, crowd->getObstacleAvoidanceParams(0), sizeof(params));
    const unsigned char grades[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = grades[i][0];
        params.adaptiveRings = grades[i][1];
        params.adaptiveDepth = grades[i][2];
        crowd->setObstacleAvoidanceParams(i, &params);
    }
    *crowd->getEditableFilter(0) = walkFilter();
    return crowd;
}

// Takes the largest of the configured size, the reservation and the agents now registered: 100, 0
// and 150 give 150 places. If the crowd cannot be made, crowd_ stays null and the agent methods
// fall back to doing nothing.
void NavMeshWorld::resetCrowd() {
    // Room for every agent known so far, so a scene's agents are placed without growing.
    std::size_t capacity =
        std::max({std::size_t(std::max(1, settings_.maxAgents)), reserved_, agents_.size()});
    crowd_ = makeCrowd(int(capacity));
    if (!crowd_) Log::error("nav: cannot set up a crowd of ", capacity, " agents");
}

// A Detour crowd has a fixed size, so growing means making a second one and copying each agent's
// state across. `capacity` must exceed the present one. Gaps close up on the way: agents at 0, 2
// and 5 end at 0, 1 and 2, so an index read before this call must be read again after it.
bool NavMeshWorld::growCrowd(int capacity) {
    if (!crowd_) return false;
    CrowdPtr grown = makeCrowd(capacity);
    if (!grown) {
        Log::error("nav: cannot grow the crowd to ", capacity, " agents");
        return false;
    }
    // Agents move in their old order, so the crowd steps them as before.
    std::vector<NavMeshAgent*> byIndex(std::size_t(crowd_->getAgentCount()), nullptr);
    // getAgentCount is the number of slots, used or not, so each valid index fits in this table.
    for (auto& ref : agents_)
        if (ref && ref->crowdIndex_ >= 0) byIndex[std::size_t(ref->crowdIndex_)] = ref.get();
    for (NavMeshAgent* agent : byIndex) {
        if (!agent) continue;
        const dtCrowdAgent& from = *crowd_->getAgent(agent->crowdIndex_);
        // addAgent starts the agent afresh, with no velocity, no target and a path of a single
        // polygon. Everything that should carry over is therefore copied after it.
        const int index = grown->addAgent(from.npos, &from.params);
        if (index < 0) {
            // Cannot happen in a larger crowd; the agent would be placed afresh next frame.
            agent->crowdIndex_ = -1;
            continue;
        }
        dtCrowdAgent& to = *grown->getEditableAgent(index);
        // reset gives the corridor its position and a path of one polygon; setCorridor then fills
        // in target and path without touching the position. The other way round, the path would be
        // lost.
        to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(),
                                from.corridor.getPathCount());
        // Neighbours and nearby mesh edges are not copied, as the crowd works them out itself when
        // it is stepped.
        to.state = from.state;
        to.partial = from.partial;
        to.topologyOptTime = from.topologyOptTime;
        to.desiredSpeed = from.desiredSpeed;
        std::copy(std::begin(from.npos), std::end(from.npos), to.npos);
        std::copy(std::begin(from.dvel), std::end(from.dvel), to.dvel);
        std::copy(std::begin(from.nvel), std::end(from.nvel), to.nvel);
        std::copy(std::begin(from.vel), std::end(from.vel), to.vel);
        std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), to.cornerVerts);
        std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), to.cornerFlags);
        std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), to.cornerPolys);
        to.ncorners = from.ncorners;
        to.targetState = from.targetState;
        to.targetRef = from.targetRef;
        std::copy(std::begin(from.targetPos), std::end(from.targetPos), to.targetPos);
        to.targetReplan = from.targetReplan;
        to.targetReplanTime = from.targetReplanTime;
        // A path search queued in the old crowd is asked for again in the new one.
        to.targetPathqRef = DT_PATHQ_INVALID;
        // Each crowd has its own search queue, so a reference into the old one means nothing here.
        // WAITING_FOR_QUEUE is the state from which the crowd's update hands a search to its
        // queue.
        if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            to.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
        agent->crowdIndex_ = index;
    }
    // Frees the old crowd, so a dtCrowdAgent pointer taken before this point is dangling
    // afterwards.
    crowd_ = std::move(grown);
    Log::info("nav: the crowd grew to ", capacity, " agents");
    return true;
}

// Detour's getAgentCount counts slots, not active agents; for those use crowdAgentCount.
std::size_t NavMeshWorld::crowdCapacity() const {
    return crowd_ ? std::size_t(crowd_->getAgentCount()) : 0;
}

// The reservation only ever rises: asking for 50 after 200 leaves it at 200. Without a crowd the
// number is just remembered, and resetCrowd uses it at the next build.
void NavMeshWorld::reserveAgents(std::size_t count) {
    reserved_ = std::max(reserved_, count);
    if (crowd_ && count > crowdCapacity()) growCrowd(int(count));
}

void NavMeshWorld::setAvoidanceFocus(Vec3 point) {
    focusPoint_ = point;
    focusObject_ = {};
    followsFocus_ = false;
}

// The position is also taken now, so agents placed before the next update are already graded by
// it.
void NavMeshWorld::followAvoidanceFocus(GameObject& object) {
    focusPoint_ = object.transform().position();
    focusObject_ = object;
    followsFocus_ = true;
}

void NavMeshWorld::clearAvoidanceFocus() {
    focusPoint_.reset();
    focusObject_ = {};
    followsFocus_ = false;
}

// A followed object that is gone gives no focus, and update copies that into focusPoint_, so
// agents return to their own quality. While following, this reads the live position, which may be
// newer than the focusPoint_ the agents were graded by.
std::optional<Vec3> NavMeshWorld::avoidanceFocus() const {
    if (followsFocus_) {
        if (!focusObject_) return std::nullopt;
        return focusObject_->transform().position();
    }
    return focusPoint_;
}

int NavMeshWorld::avoidanceOf(const NavMeshAgent& agent) const {
    return agent.crowdIndex_ >= 0 && crowd_ ? agent.appliedAvoidance_ : effectiveAvoidance(agent);
}

// Compares squared distances on the ground plane; height is ignored, so an agent one floor up
// counts as near. With quality 3, near 10 and far 25, an offset of 6 and 7 gives 85, within 100,
// so 3; 12 and 9 give 225, within 625, so 1; 20 and 20 give 800, so kKeepApartOnly. Quality 0
// stays 0 at any distance.
int NavMeshWorld::effectiveAvoidance(const NavMeshAgent& agent) const {
    const int own = std::clamp(agent.avoidanceQuality, 0, 4);
    if (own == 0 || !focusPoint_) return own;
    const Vec3 d = agent.transform().position() - *focusPoint_;
    const float flat = d.x * d.x + d.z * d.z;
    const float inner = settings_.avoidanceNearDistance, outer = settings_.avoidanceFarDistance;
    if (flat <= inner * inner) return own;
    if (flat <= outer * outer) return 1;
    return kKeepApartOnly;
}

std::size_t NavMeshWorld::crowdAgentCount() const {
    return static_cast<std::size_t>(
        std::count_if(agents_.begin(), agents_.end(),
                      [](const Ref<NavMeshAgent>& a) { return a && a->crowdIndex_ >= 0; }));
}

// Detour reports success with a zero reference when the box holds no fitting polygon, so both are
// tested. The outputs are written only on success. Success also means query_ exists, which raycast
// and findPath rely on.
bool NavMeshWorld::snap(Vec3 point, Vec3 extents, Vec3& onMesh, unsigned int& polygon) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            query_->findNearestPoly(raw(point), raw(extents), &walkFilter(), &ref, nearest)) ||
        ref == 0)
        return false;
    onMesh = vec(nearest);
    polygon = ref;
    return true;
}

// Tries half sizes of 2 x 4 x 2, then 8 x 16 x 8, then 32 x 64 x 32, since small boxes are cheap
// and usually enough. For the last box, a point at x = 100 and a mesh from 0 to 40 give max(100,
// 60) + 1 = 101, a box from -1 to 201.
bool NavMeshWorld::snapFar(Vec3 point, Vec3& onMesh, unsigned int& polygon) const {
    for (float reach : {1.0f, 4.0f, 16.0f})
        if (snap(point, Vec3{2, 4, 2} * reach, onMesh, polygon)) return true;
    // Farther off still: a box around the point that holds the whole mesh.
    Vec3 half{std::max(std::abs(point.x - meshMin_.x), std::abs(point.x - meshMax_.x)) + 1,
              std::max(std::abs(point.y - meshMin_.y), std::abs(point.y - meshMax_.y)) + 1,
              std::max(std::abs(point.z - meshMin_.z), std::abs(point.z - meshMax_.z)) + 1};
    return snap(point, half, onMesh, polygon);
}

std::optional<Vec3> NavMeshWorld::nearestPoint(Vec3 point, Vec3 extents) const {
    Vec3 on;
    unsigned int ref;
    if (!snap(point, extents, on, ref)) return std::nullopt;
    return on;
}

NavRaycastHit NavMeshWorld::raycast(Vec3 from, Vec3 to) const {
    NavRaycastHit result;
    Vec3 start;
    unsigned int startRef;
    if (!snap(from, {2, 4, 2}, start, startRef)) {
        // Nowhere to walk from: blocked at once.
        result.hit = true;
        result.position = from;
        return result;
    }
    float t = 0;
    float normal[3] = {0, 0, 0};
    dtPolyRef path[kMaxPathPolygons];
    int count = 0;
    // `to` is not moved onto the mesh: the ray runs over the ground plane from polygon to polygon,
    // so only its x and z steer it.
    query_->raycast(startRef, raw(start), raw(to), &walkFilter(), &t, normal, path, &count,
                    kMaxPathPolygons);
    // Detour gives t as the fraction of the way to the edge that stopped the ray, and a huge value
    // when the ray got through. From x = 0 to x = 10, t = 0.4 is a hit at x = 4.
    result.hit = t <= 1.0f;
    result.position = result.hit ? lerp(start, to, t) : to;
    result.normal = vec(normal);
    // The straight line may pass above or below the floor, so the height is read from the last
    // polygon reached. If that fails, the height on the line is kept.
    if (count > 0) {
        float h = 0;
        if (dtStatusSucceed(query_->getPolyHeight(path[count - 1], raw(result.position), &h)))
            result.position.y = h;
    }
    // Measured from the snapped start, not from `from`.
    result.distance = distance(start, result.position);
    return result;
}

std::vector<Vec3> NavMeshWorld::findPath(Vec3 from, Vec3 to) const {
    Vec3 start, end;
    unsigned int startRef, endRef;
    const Vec3 extents{2, 4, 2};
    if (!snap(from, extents, start, startRef) || !snap(to, extents, end, endRef)) return {};
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    dtStatus status = query_->findPath(startRef, endRef, raw(start), raw(end), &walkFilter(), polys,
                                       &count, kMaxPathPolygons);
    // When the end cannot be reached, Detour still succeeds with a path to the polygon nearest it.
    // Such a path is refused, so that isReachable can rely on an empty result.
    if (dtStatusFailed(status) || count == 0 || polys[count - 1] != endRef ||
        dtStatusDetail(status, DT_PARTIAL_RESULT))
        return {};
    // The straight path begins with the snapped start itself, so callers get that point as well as
    // the corners.
    float points[kMaxStraightPoints * 3];
    int pointCount = 0;
    if (dtStatusFailed(query_->findStraightPath(raw(start), raw(end), polys, count, points, nullptr,
                                                nullptr, &pointCount, kMaxStraightPoints)))
        return {};
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i)
        out.push_back(vec(&points[i * 3]));
    return out;
}

// ---- Gates ----

void NavMeshWorld::addGate(NavMeshGate& gate) {
    // Drops dead references and an earlier entry of the same gate, so each gate is listed once
    // however often it is added.
    gates_.erase(std::remove_if(gates_.begin(), gates_.end(),
                                [&](const Ref<NavMeshGate>& g) { return !g || g.get() == &gate; }),
                 gates_.end());
    gates_.emplace_back(gate);
    applyGate(gate);
}

// Opened before it is dropped from the list: the closed flag lives in the mesh, and nothing would
// clear it once the gate is forgotten.
void NavMeshWorld::removeGate(NavMeshGate& gate) {
    applyGate(gate, true);
    gates_.erase(std::remove_if(gates_.begin(), gates_.end(),
                                [&](const Ref<NavMeshGate>& g) { return !g || g.get() == &gate; }),
                 gates_.end());
}

// Works in two steps, because Detour searches only boxes aligned to the axes: gather polygons
// around the gate's world bounds, then keep the gate floor whose middle lies in the gate's own,
// possibly turned, box.
std::vector<unsigned int> NavMeshWorld::gatePolygons(const NavMeshGate& gate) const {
    std::vector<unsigned int> out;
    if (!query_) return out;
    const Mat4 box = gate.worldBox();
    const Mat4 toLocal = box.inverse();
    Vec3 min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
    // The gate's box is a cube from -1 to 1 in local space, and the bits of i choose the corner: i
    // = 5 gives (1, -1, 1).
    for (int i = 0; i < 8; ++i) {
        Vec3 c = box.transformPoint(
            {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
        min = {std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y), std::max(max.z, c.z)};
    }
    // Every polygon, open or closed: the gate's own may be shut already.
    dtQueryFilter any;
    any.setIncludeFlags(0xffff);
    any.setExcludeFlags(0);
    const Vec3 centre = (min + max) * 0.5f;
    // Half a unit more up and down, so that floor just above or below the box is still found.
    const Vec3 half = (max - min) * 0.5f + Vec3{0, 0.5f, 0};
    dtPolyRef refs[kMaxPathPolygons];
    int count = 0;
    query_->queryPolygons(raw(centre), raw(half), &any, refs, &count, kMaxPathPolygons);
    for (int i = 0; i < count; ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh_->getTileAndPolyByRef(refs[i], &tile, &poly))) continue;
        // Only floor built as gate area may be shut; ordinary ground that reaches into the box
        // stays open.
        if (poly->getArea() != kNavAreaGate || poly->vertCount == 0) continue;
        Vec3 mid;
        for (int v = 0; v < poly->vertCount; ++v)
            mid = mid + vec(&tile->verts[poly->verts[v] * 3]);
        mid = toLocal.transformPoint(mid / static_cast<float>(poly->vertCount));
        // Another gate's floor may touch this box; only polygons whose middle lies within the
        // box's footprint are this gate's.
        constexpr float kSlack = 1e-3f;
        // In local space the footprint runs from -1 to 1, so a middle at (0.4, -0.9) belongs to
        // this gate and one at (1.3, 0) does not. Height plays no part here.
        if (std::abs(mid.x) <= 1 + kSlack && std::abs(mid.z) <= 1 + kSlack) out.push_back(refs[i]);
    }
    return out;
}

// Writes the state into the polygon flags of the mesh, where walkFilter sees it for queries and
// crowd alike. A new mesh does not carry these flags over, which is why build calls this for every
// gate. Calling it again with the same state changes nothing.
void NavMeshWorld::applyGate(const NavMeshGate& gate, bool forceOpen) {
    if (!mesh_) return;
    const bool closed = gate.isClosed() && !forceOpen;
    const std::vector<unsigned int> polys = gatePolygons(gate);
    if (polys.empty() && closed)
        Log::warning("nav: the gate on \"", gate.gameObject().name(),
                     "\" has no floor of its own in the navmesh; it blocks nothing until the next "
                     "build");
    for (unsigned int ref : polys) {
        unsigned short flags = 0;
        mesh_->getPolyFlags(ref, &flags);
        // Changes just the closed bit; the walk bit and the others stay, so opening restores the
        // polygon.
        flags = closed ? (flags | kNavPolyClosed) : (flags & ~kNavPolyClosed);
        mesh_->setPolyFlags(ref, flags);
    }
}

// ---- Agents ----

void NavMeshWorld::addAgent(NavMeshAgent& agent) {
    // Adding an agent twice is ignored, as two entries would step and move it twice a frame.
    for (auto& a : agents_)
        if (a.get() == &agent) return;
    agents_.emplace_back(agent);
    place(agent);
}

// Leaves the crowd first, while the index is still valid, so its slot is free for another agent.
void NavMeshWorld::removeAgent(NavMeshAgent& agent) {
    unplace(agent);
    agents_.erase(
        std::remove_if(agents_.begin(), agents_.end(),
                       [&](const Ref<NavMeshAgent>& a) { return !a || a.get() == &agent; }),
        agents_.end());
}

namespace {

// `avoidance` is what the agent walks with now (NavMeshWorld::avoidanceOf).
dtCrowdAgentParams crowdParams(const NavMeshAgent& a, bool finalApproach, int avoidance) {
    // Turns an agent's public fields into Detour's parameters. Zeroed first, so fields not set
    // here hold no garbage.
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    // A stopped agent keeps its path and its place in the crowd, it just has no speed.
    p.maxSpeed = a.isStopped() ? 0.0f : std::max(a.speed, 0.0f);
    // With a radius of 0.5 the agent looks for neighbours within 6 and shortens its path within
    // 15; the keep-apart grade below cuts the first to 2.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance == NavMeshWorld::kKeepApartOnly) {
        // Out of the player's sight: neighbours only as close as a collision, and no straightening
        // of the path by line of sight every frame (the path is still shortened now and then).
        p.collisionQueryRange = p.radius * 4;
        p.updateFlags &= ~DT_CROWD_OPTIMIZE_VIS;
    }
    // Separation pushes neighbours apart for every grade but 0, kKeepApartOnly included; steering
    // around them needs a positive grade.
    if (avoidance != 0) p.updateFlags |= DT_CROWD_SEPARATION;
    if (avoidance > 0) {
        // Avoidance also keeps a radius off the mesh's edges, which are already a radius from
        // the walls: on the last stretch it would hold the agent short of a destination by a
        // wall, so the agent walks the end of its path straight.
        if (!a.isStopped() && !finalApproach) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    // Grades 1 to 4 map to slots 0 to 3. For 0 and kKeepApartOnly the clamp gives slot 0, which
    // goes unused because the avoidance flag is off.
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(avoidance - 1, 0, 3));
    p.queryFilterType = 0;
    return p;
}

} // namespace

// Returns true at once for an agent already in the crowd. On failure the agent keeps index -1, and
// update calls this again next frame.
bool NavMeshWorld::place(NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return agent.crowdIndex_ >= 0;
    Vec3 feet = agent.transform().position() - Vec3::up() * agent.baseOffset;
    // The search box grows with the agent but has a floor: radius 0.4 and height 1.8 give 2 x 4 x
    // 2, radius 1 and height 3 give 4 x 6 x 4.
    Vec3 reach{std::max(2.0f, agent.radius * 4), std::max(4.0f, agent.height * 2),
               std::max(2.0f, agent.radius * 4)};
    Vec3 on;
    unsigned int ref;
    if (!snap(feet, reach, on, ref)) {
        // Placing is retried every frame, so the warning is logged once and armed again only when
        // the agent gets a place.
        if (!agent.warnedOffMesh_)
            Log::warning("nav: agent \"", agent.gameObject().name(), "\" at ", describe(feet),
                         " is not near the navmesh");
        agent.warnedOffMesh_ = true;
        return false;
    }
    agent.appliedAvoidance_ = effectiveAvoidance(agent);
    dtCrowdAgentParams params = crowdParams(agent, agent.finalApproach_, agent.appliedAvoidance_);
    int index = crowd_->addAgent(raw(on), &params);
    // Full: twice the room, so a thousand agents joining one by one move only a few times.
    if (index < 0 && growCrowd(crowd_->getAgentCount() * 2))
        index = crowd_->addAgent(raw(on), &params);
    if (index < 0) {
        if (!agent.warnedOffMesh_)
            Log::warning("nav: the crowd is full (", crowd_->getAgentCount(), " agents); \"",
                         agent.gameObject().name(), "\" waits for a place");
        agent.warnedOffMesh_ = true;
        return false;
    }
    agent.warnedOffMesh_ = false;
    agent.crowdIndex_ = index;
    agent.submitted_ = false;
    agent.coasting_ = false;
    // addAgent already has these values; forcing the call records them in the applied fields that
    // later frames compare against.
    applyParams(agent, true);
    Vec3 placed = on + Vec3::up() * agent.baseOffset;
    // The object is moved onto the mesh, and lastPosition_ must match it, or update would take the
    // move for one made by the game and place the agent again.
    agent.transform().setPosition(placed);
    agent.lastPosition_ = placed;
    if (agent.hasDestination_) submitDestination(agent);
    return true;
}

// Keeps hasDestination_, so an agent placed again walks on to the same goal. Does no harm to an
// agent that is not in the crowd.
void NavMeshWorld::unplace(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.submitted_ = false;
    agent.coasting_ = false;
    agent.finalApproach_ = false;
}

void NavMeshWorld::applyParams(NavMeshAgent& a, bool force) {
    if (a.crowdIndex_ < 0 || !crowd_) return;
    const int avoidance = effectiveAvoidance(a);
    // Runs for each agent every frame, so the crowd is told only of a change. Any new input to
    // crowdParams needs an applied field here too, or a change to it goes unnoticed.
    if (!force && a.appliedSpeed_ == a.speed && a.appliedAcceleration_ == a.acceleration &&
        a.appliedRadius_ == a.radius && a.appliedHeight_ == a.height &&
        a.appliedAvoidance_ == avoidance && a.appliedStopped_ == a.stopped_ &&
        a.appliedFinal_ == a.finalApproach_)
        return;
    dtCrowdAgentParams params = crowdParams(a, a.finalApproach_, avoidance);
    crowd_->updateAgentParameters(a.crowdIndex_, &params);
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.appliedAvoidance_ = avoidance;
    a.appliedStopped_ = a.stopped_;
    a.appliedFinal_ = a.finalApproach_;
}

// Replaces the destination with its mesh point, and drops it when there is none. Without a place
// in the crowd it still returns true: the destination waits, and place submits it.
bool NavMeshWorld::submitDestination(NavMeshAgent& agent) {
    Vec3 on;
    unsigned int ref;
    if (!snapFar(agent.destination_, on, ref)) {
        agent.hasDestination_ = false;
        agent.submitted_ = false;
        return false;
    }
    agent.destination_ = on;
    if (agent.crowdIndex_ < 0 || !crowd_) return true;
    // Ends the last stretch of an earlier walk: left on, coasting would keep steering by velocity
    // in checkArrival, and the final approach would keep avoidance off.
    agent.coasting_ = false;
    agent.finalApproach_ = false;
    applyParams(agent, false);
    // If the crowd refuses, submitted_ stays false and update asks again next frame.
    agent.submitted_ = crowd_->requestMoveTarget(agent.crowdIndex_, ref, raw(on));
    return true;
}

// Clears velocities only. An agent that still has a move target speeds up again at the next step,
// so arrival resets the target as well.
void NavMeshWorld::haltAgent(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0 || !crowd_) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    // On the spot, not after a glide: an enemy that stops in reach must not slide into the hero.
    std::fill(std::begin(ag->vel), std::end(ag->vel), 0.0f);
    std::fill(std::begin(ag->nvel), std::end(ag->nvel), 0.0f);
    std::fill(std::begin(ag->dvel), std::end(ag->dvel), 0.0f);
}

// The crowd and the agent's index must be valid. Sums the few corners the crowd keeps ahead of the
// agent: from (0, 0, 0) by (3, 0, 0) to (3, 0, 4) gives 3 + 4 = 7.
float NavMeshWorld::visibleCornerDistance(const NavMeshAgent& agent, bool& endVisible) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    float d = 0;
    Vec3 previous = vec(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 corner = vec(&ag->cornerVerts[i * 3]);
        d += distance(previous, corner);
        previous = corner;
    }
    // No corner left means the agent stands on the end point.
    endVisible =
        ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return d;
}

// Infinity stands for not known: no place in the crowd, no destination submitted, or a path still
// being searched. Callers can thus compare the result with a stopping distance without a special
// case.
float NavMeshWorld::remainingDistance(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !crowd_) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    // A coasting agent is driven by velocity and has no path target in the crowd; what is left is
    // one straight line.
    if (agent.coasting_) return distance(vec(ag->npos), agent.destination_);
    if (!agent.submitted_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return std::numeric_limits<float>::infinity();
    const dtPathCorridor& corridor = ag->corridor;
    float points[kMaxStraightPoints * 3];
    int count = 0;
    // Straightens the whole corridor, which costs more than summing the corners in view;
    // checkArrival therefore calls it only for an agent that may be close.
    if (dtStatusFailed(query_->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(),
                                                corridor.getPathCount(), points, nullptr, nullptr,
                                                &count, kMaxStraightPoints)))
        return std::numeric_limits<float>::infinity();
    float d = 0;
    Vec3 previous = vec(ag->npos);
    for (int i = 0; i < count; ++i) {
        Vec3 p = vec(&points[i * 3]);
        d += distance(previous, p);
        previous = p;
    }
    return d;
}

int NavMeshWorld::targetState(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !crowd_) return DT_CROWDAGENT_TARGET_NONE;
    return crowd_->getAgent(agent.crowdIndex_)->targetState;
}

Vec3 NavMeshWorld::agentVelocity(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !crowd_) return {};
    return vec(crowd_->getAgent(agent.crowdIndex_)->vel);
}

void NavMeshWorld::update(World&, float dt) {
    // Dead references go first, as the loops below use the entries without testing them. This
    // happens even with no mesh, so the lists do not fill up.
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [](const Ref<NavMeshAgent>& a) { return !a; }),
                  agents_.end());
    gates_.erase(
        std::remove_if(gates_.begin(), gates_.end(), [](const Ref<NavMeshGate>& g) { return !g; }),
        gates_.end());
    if (!crowd_) return;
    // Read once a frame, so all agents are graded against the same point.
    if (followsFocus_) focusPoint_ = avoidanceFocus();

    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        if (a.crowdIndex_ >= 0 &&
            distance(a.transform().position(), a.lastPosition_) > kMovedByHand) {
            // Moved by the game (a spawn point, a teleport): walk on from there.
            unplace(a);
        }
        // place also sets the parameters and submits the destination, so nothing more is needed
        // this frame.
        if (a.crowdIndex_ < 0) {
            place(a);
            continue;
        }
        applyParams(a, false);
        if (a.hasDestination_ && !a.submitted_) submitDestination(a);
    }
    // While paused, agents are still placed and destinations submitted, but nothing moves.
    // checkArrival divides by dt, so it must not run with zero.
    if (dt <= 0) return;

    crowd_->update(dt, nullptr);
    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        if (a.crowdIndex_ < 0) continue;
        // Arrival is tested before the object moves: an agent halted here has no velocity left, so
        // moveObject leaves its facing alone. Velocities requested here take effect at the next
        // crowd step.
        checkArrival(a, dt);
        moveObject(a, dt);
    }
}

// Three stages: follow the path, turn off avoidance near the end, and, without auto-braking, coast
// the last straight stretch by velocity. A stopped agent does not arrive, even when it stands
// within reach.
void NavMeshWorld::checkArrival(NavMeshAgent& a, float dt) {
    if (!a.hasDestination_ || !a.submitted_ || a.stopped_) return;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    const float stopAt = std::max(a.stoppingDistance, kArrivalTolerance);
    // The target goes before the halt, so the crowd does not speed the agent up again. applyParams
    // comes last because clearing finalApproach_ turns avoidance back on.
    auto arrive = [&] {
        crowd_->resetMoveTarget(a.crowdIndex_);
        haltAgent(a);
        a.hasDestination_ = false;
        a.submitted_ = false;
        a.coasting_ = false;
        a.finalApproach_ = false;
        a.reached_ = true;
        applyParams(a, false);
    };

    if (a.coasting_) {
        Vec3 to = a.destination_ - vec(ag->npos);
        float d = to.length();
        if (d <= stopAt) return arrive();
        // Full speed up to the end, but no overshoot in the last frame.
        Vec3 v = to.normalized() * std::min(a.speed, (d - stopAt * 0.5f) / dt);
        // The speed aims half of stopAt past the arrival limit. With speed 4, dt 0.05, stopAt 0.1
        // and 0.2 left, (0.2 - 0.05) / 0.05 = 3; the step covers 0.15 and leaves 0.05, which
        // counts as arrived.
        crowd_->requestMoveVelocity(a.crowdIndex_, raw(v));
        return;
    }
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        Log::warning("nav: agent \"", a.gameObject().name(), "\" found no path to ",
                     describe(a.destination_));
        // The destination is given up, so the search is not repeated and the warning not logged
        // every frame. reached_ is not set.
        a.hasDestination_ = false;
        a.submitted_ = false;
        return;
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;

    bool endVisible = false;
    float seen = visibleCornerDistance(a, endVisible);
    // The corners in view are a lower bound of what is left; the whole path is only measured
    // when that bound says the agent may be close.
    if (seen <= stopAt && (endVisible || remainingDistance(a) <= stopAt)) return arrive();
    // With radius 0.4, stopAt 0.05, speed 4 and dt 0.02 the last stretch starts at 0.8 + 0.05 +
    // 0.08 = 0.93. The frame's travel is included so that a fast agent does not step over the
    // limit unnoticed.
    if (endVisible && !a.finalApproach_ && seen <= a.radius * 2 + stopAt + a.speed * dt) {
        a.finalApproach_ = true;
        applyParams(a, false);
    }

    // The crowd brakes within two radii of the end; without auto-braking the last straight
    // stretch is driven at speed instead.
    if (!a.autoBraking && endVisible && ag->ncorners == 1 && seen <= a.radius * 2 + a.speed * dt) {
        // Asking for a velocity replaces the path target in the crowd, so from the next frame on
        // the coasting branch has to come before the tests of targetState.
        a.coasting_ = true;
        a.destination_ = vec(&ag->cornerVerts[0]);
        Vec3 to = a.destination_ - vec(ag->npos);
        // Slows down only when a full step would overshoot: with 0.1 left and dt 0.05 the speed is
        // 2 at most.
        Vec3 v = to.normalized() * std::min(a.speed, to.length() / dt);
        crowd_->requestMoveVelocity(a.crowdIndex_, raw(v));
    }
}

void NavMeshWorld::moveObject(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    Vec3 position = vec(ag->npos) + Vec3::up() * a.baseOffset;
    Transform& t = a.transform();
    t.setPosition(position);
    // Remembered so that update can tell the crowd's own moves from those made by the game.
    a.lastPosition_ = position;
    if (!a.updateRotation) return;
    Vec3 heading{ag->vel[0], 0, ag->vel[2]};
    // Below this speed the direction is mostly jitter, so the agent keeps its facing.
    if (heading.length() < 0.1f) return;
    Quat target = Quat::lookRotation(heading.normalized());
    Quat current = t.rotation();
    float angle = angleBetween(current, target);
    // The largest turn for this frame. An angle of 1.5 with a step of 0.3 turns a fifth of the
    // way; an angle within the step, or a tiny one, goes straight to the target, which also keeps
    // the division away from zero.
    float step = a.angularSpeed * dt;
    t.setRotation(angle <= step || angle < 1e-3f ? target
                                                 : Quat::slerp(current, target, step / angle));
}

} // namespace engine
