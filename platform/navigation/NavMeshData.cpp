/*
 * Answers position, path, ray, edge and sliding-move queries on a Detour mesh that Build reads
 * from the cache or bakes. Build fills an Impl with the mesh, the query object, the bounds and the
 * counts. A query then locks Impl's mutex, makes a filter from the area mask and the current
 * costs, and calls Detour, after snapping its start to a polygon in all cases but SamplePosition.
 * The lock is needed even in const methods because they share one dtNavMeshQuery and its scratch
 * buffers. It is not recursive, so overloads that forward to another take no lock themselves.
 */
#include "navigation/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "navigation/NavMeshBuilder.h"
#include "navigation/NavMeshCache.h"

namespace engine {
namespace {

// Large enough for city-scale paths; an exhausted pool or buffer yields a partial path, not a failure.
constexpr int kMaxSearchNodes = 16384;
// Length of Impl::path, which serves as findPath's corridor and as the visited list of Raycast.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxMoveVisited = 32;

// The cache only saves time: its troubles go to stderr, never into the game's log, so that a run's trace
// is the same with a cache, without one and with a broken one.
void CacheNote(const std::string& message) { std::fprintf(stderr, "citypatrol: %s\n", message.c_str()); }

// Keeps NaN and infinity away from Detour, where NaN would fail every comparison.
bool Finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Memory from dtAllocNavMeshQuery has to go back through Detour's own allocator, not through
// delete.
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Detour takes points as pointers to three floats; this converts to and from Vector3 without
// relying on how that is laid out.
struct Float3 {
    float v[3];
    explicit Float3(Vector3 p) : v{p.x, p.y, p.z} {}
    Float3() : v{0.0f, 0.0f, 0.0f} {}
    Vector3 vec() const { return Vector3(v[0], v[1], v[2]); }
};

// Detour hands over the polygons in batches, so process may run several times per query and
// appends each time. Collecting this way sets no upper limit on the number found, as a fixed
// buffer would.
class RefCollector : public dtPolyQuery {
public:
    std::vector<dtPolyRef> refs;
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* polyRefs, int count) override {
        refs.insert(refs.end(), polyRefs, polyRefs + count);
    }
};

}  // namespace

// The query points into the mesh. Members are destroyed in reverse order, so mesh must stay
// declared before query. The methods here do not lock; their callers hold the mutex.
struct NavMeshData::Impl {
    DetourNavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    NavMeshBuildSettings settings;
    std::array<float, NavMeshAreas::kMaxAreas> areaCost{};
    // Half the size of the box in which Nearest looks for a polygon.
    Float3 extents;
    Float3 bmin, bmax;  // of all tiles
    int tiles = 0;
    int polys = 0;
    mutable std::mutex mutex;
    // Scratch kept between calls to avoid allocating per query; guarded by mutex.
    mutable std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);
    mutable std::vector<float> straight;
    mutable std::vector<unsigned char> straightFlags;
    mutable std::vector<dtPolyRef> straightRefs;

    // A polygon passes when its flags share at least one bit with areaMask, so a mask of 0 matches
    // nothing. Built anew for each query, which is how a changed area cost takes effect on the
    // next call.
    dtQueryFilter Filter(int areaMask) const {
        dtQueryFilter f;
        // Detour's flags have 16 bits: a mask of -1 becomes 0xffff, and higher bits are dropped.
        f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
        f.setExcludeFlags(0);
        for (int i = 0; i < NavMeshAreas::kMaxAreas; ++i) f.setAreaCost(i, areaCost[static_cast<size_t>(i)]);
        return f;
    }

    // Returns 0 when the point is not finite, the call fails or no polygon lies in the box. Detour
    // reports success even when it finds nothing, so callers must test the reference, and may read
    // *nearest only when it is not 0.
    dtPolyRef Nearest(const Float3& p, const dtQueryFilter& f, Float3* nearest) const {
        dtPolyRef ref = 0;
        if (!Finite(p.vec())) return 0;
        if (dtStatusFailed(query->findNearestPoly(p.v, extents.v, &f, &ref, nearest->v))) return 0;
        return ref;
    }

    // Exact Euclidean nearest point, unlike findNearestPoly which favours the polygon under the point.
    bool Sample(Vector3 point, float maxDistance, int areaMask, NavMeshHit* hit) const {
        // Written as a negation so that a NaN distance is refused too. Infinity is allowed, as the
        // clipping below bounds it.
        if (!(maxDistance >= 0.0f) || !Finite(point)) return false;
        const dtQueryFilter f = Filter(areaMask);
        const Float3 p(point);
        // Detour walks every tile cell the box covers: cut the box down to the mesh first.
        float center[3], he[3];
        for (int i = 0; i < 3; ++i) {
            // With bounds 0 to 40 and distance 5, a point at 3 gives 0 to 8, so centre 4 and half
            // size 4. A point at 50 gives lo 45 and hi 40: the box misses the mesh, and the search
            // ends.
            const float lo = std::max(p.v[i] - maxDistance, bmin.v[i]);
            const float hi = std::min(p.v[i] + maxDistance, bmax.v[i]);
            if (lo > hi) return false;
            center[i] = (lo + hi) * 0.5f;
            he[i] = (hi - lo) * 0.5f;
        }
        RefCollector found;
        if (dtStatusFailed(query->queryPolygons(center, he, &f, &found))) return false;
        float best = FLT_MAX;
        dtPolyRef bestRef = 0;
        Float3 bestPoint;
        for (dtPolyRef ref : found.refs) {
            Float3 c;
            if (dtStatusFailed(query->closestPointOnPoly(ref, p.v, c.v, nullptr))) continue;
            const float d = Vector3::Distance(point, c.vec());
            // Strictly less, so the first polygon found wins a tie, as on a shared edge.
            if (d < best) {
                best = d;
                bestRef = ref;
                bestPoint = c;
            }
        }
        // The box reaches farther at its corners than the radius: for distance 1, a point 0.9 away
        // on both x and z is inside the box but about 1.27 away.
        if (bestRef == 0 || best > maxDistance) return false;
        unsigned char area = 0;
        mesh->getPolyArea(bestRef, &area);
        hit->position = bestPoint.vec();
        hit->normal = Vector3(0.0f, 0.0f, 0.0f);
        hit->distance = best;
        // The area as a single bit: area 3 gives 8.
        hit->mask = 1 << area;
        hit->hit = true;
        return true;
    }

    // Tries the detailed height first. That fails when p lies outside the polygon seen from above,
    // as rounding at an edge can cause; then the height of the closest point on the polygon is
    // used, and last the fallback.
    float SurfaceHeight(dtPolyRef ref, const Float3& p, float fallback) const {
        float h = 0.0f;
        if (dtStatusSucceed(query->getPolyHeight(ref, p.v, &h))) return h;
        Float3 c;
        if (dtStatusSucceed(query->closestPointOnPoly(ref, p.v, c.v, nullptr))) return c.v[1];
        return fallback;
    }
};

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
NavMeshData::~NavMeshData() = default;

// Trouble with the cache never fails the build: an unusable file leads to a fresh bake, and a
// failed store is only noted. nullptr comes back only when the bake itself or the query setup
// fails.
std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshSourceTriangles& source,
                                                const NavMeshBuildSettings& settings, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // A bake depends on nothing but its source and settings: one made before, kept on disk, is this one.
    const std::string& cacheDir = NavMeshCache::Directory();
    // Declared out here because Store needs it again after the bake; stays empty when the cache is
    // off.
    std::string key;
    if (!cacheDir.empty()) {
        key = NavMeshCache::Key(source, settings);
        NavMeshBlob blob;
        std::string problem;
        // On a plain miss problem stays empty and nothing is printed. If the file is sound but
        // Detour refuses its tiles, mesh stays null and the bake below runs.
        if (NavMeshCache::Load(cacheDir, key, blob, &problem)) {
            impl->mesh = NavMeshBuilder::Load(blob, &problem);
            if (!impl->mesh) problem = "navigation mesh cache '" + NavMeshCache::PathFor(cacheDir, key) +
                                       "': " + problem + "; baking again";
        }
        if (!problem.empty()) CacheNote(problem);
    }
    if (!impl->mesh) {
        NavMeshBlob blob;
        // Without a cache no blob is passed, which spares keeping a second copy of the tile bytes.
        impl->mesh = NavMeshBuilder::Build(source, settings, error, cacheDir.empty() ? nullptr : &blob);
        if (!impl->mesh) return nullptr;
        std::string why;
        if (!cacheDir.empty() && !NavMeshCache::Store(cacheDir, key, blob, &why))
            CacheNote(why + " (the mesh is baked again next time)");
    }
    impl->query.reset(dtAllocNavMeshQuery());
    // The query keeps a pointer to the mesh, so this has to follow both ways of obtaining one.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxSearchNodes))) {
        if (error) *error = "Detour could not set up the mesh query";
        return nullptr;
    }
    impl->settings = settings;
    // At cost 1 a path's cost is its plain length.
    impl->areaCost.fill(1.0f);
    // Generous horizontally so targets beside walls (eroded by the radius) still snap; one agent height
    // vertically so a floor above or below is not taken instead.
    const float h = std::max(2.0f, settings.agentRadius * 4.0f);
    // A radius of 0.3 gives 1.2, so h stays at 2; a radius of 0.8 gives 3.2.
    impl->extents = Float3(Vector3(h, settings.agentHeight, h));
    const dtNavMesh* nav = impl->mesh.get();
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // getMaxTiles counts slots, not tiles; a free slot has no header.
        if (!tile || !tile->header) continue;
        for (int k = 0; k < 3; ++k) {
            const float lo = tile->header->bmin[k], hi = tile->header->bmax[k];
            // The first tile sets the bounds. Starting from the zeros in bmin would stretch a mesh
            // lying at 100 to 200 down to 0. The tile count must therefore go up only after this
            // loop.
            impl->bmin.v[k] = impl->tiles == 0 ? lo : std::min(impl->bmin.v[k], lo);
            impl->bmax.v[k] = impl->tiles == 0 ? hi : std::max(impl->bmax.v[k], hi);
        }
        ++impl->tiles;
        impl->polys += tile->header->polyCount;
    }
    return std::unique_ptr<NavMeshData>(new NavMeshData(std::move(impl)));
}

// On a miss *hitPosition keeps its old value, unlike the overload below, which writes an infinite
// position.
bool NavMeshData::SamplePosition(Vector3 point, float maxDistance, int areaMask, Vector3* hitPosition) const {
    NavMeshHit hit;
    if (!SamplePosition(point, maxDistance, areaMask, &hit)) return false;
    if (hitPosition) *hitPosition = hit.position;
    return true;
}

// *hit is written on a miss too, with an infinite position that cannot be mistaken for a place on
// the mesh.
bool NavMeshData::SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit* hit) const {
    std::lock_guard lock(impl_->mutex);
    NavMeshHit local;
    const bool found = impl_->Sample(point, maxDistance, areaMask, &local);
    if (!found) {
        const float inf = std::numeric_limits<float>::infinity();
        local.position = Vector3(inf, inf, inf);
    }
    if (hit) *hit = local;
    return found;
}

// *corners is replaced even on failure, so corners of an earlier path do not linger.
bool NavMeshData::CalculatePath(Vector3 from, Vector3 to, int areaMask, std::vector<Vector3>* corners) const {
    NavMeshPath path;
    const bool ok = CalculatePath(from, to, areaMask, &path);
    if (corners) *corners = std::move(path.corners);
    return ok;
}

// Snaps both ends to polygons, finds the corridor of polygons between them, then pulls a line
// tight through it to get the corners. No failure branch sets a status, so this relies on a new
// NavMeshPath starting as PathInvalid.
bool NavMeshData::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath* out) const {
    NavMeshPath result;
    {
        // The inner block ends the lock before the result is handed over; only the Detour calls
        // and the scratch buffers need it.
        std::lock_guard lock(impl_->mutex);
        Impl& m = *impl_;
        const dtQueryFilter f = m.Filter(areaMask);
        Float3 start, end;
        const dtPolyRef startRef = m.Nearest(Float3(from), f, &start);
        const dtPolyRef endRef = m.Nearest(Float3(to), f, &end);
        int npath = 0;
        if (startRef && endRef) {
            const dtStatus st =
                m.query->findPath(startRef, endRef, start.v, end.v, &f, m.path.data(), &npath, kMaxPathPolys);
            if (dtStatusFailed(st)) npath = 0;
            if (npath > 0) {
                // The flag tells that the goal was not reached. The second test also catches a
                // corridor cut off at kMaxPathPolys, whose last polygon is not the goal's.
                const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || m.path[npath - 1] != endRef;
                if (partial) {
                    Float3 reachable;
                    // Moves the end to the spot on the last reached polygon closest to the goal,
                    // so that the final corner lies in the corridor and not at a place the path
                    // cannot reach.
                    if (dtStatusSucceed(
                            m.query->closestPointOnPoly(m.path[npath - 1], end.v, reachable.v, nullptr))) {
                        end = reachable;
                    }
                }
                // Room for the start, the end and a corner at each crossing between polygons: 5
                // polygons have 4 crossings, so 6 of 7 places.
                const int maxStraight = npath + 2;
                m.straight.resize(static_cast<size_t>(maxStraight) * 3);
                m.straightFlags.resize(static_cast<size_t>(maxStraight));
                m.straightRefs.resize(static_cast<size_t>(maxStraight));
                int nstraight = 0;
                // Options of 0 ask for corners only where the path turns, not at each polygon or
                // area border.
                const dtStatus sst = m.query->findStraightPath(
                    start.v, end.v, m.path.data(), npath, m.straight.data(), m.straightFlags.data(),
                    m.straightRefs.data(), &nstraight, maxStraight, 0);
                if (dtStatusSucceed(sst) && nstraight > 0) {
                    result.status =
                        partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
                    result.corners.reserve(static_cast<size_t>(nstraight));
                    for (int i = 0; i < nstraight; ++i) {
                        const float* s = &m.straight[static_cast<size_t>(i) * 3];
                        result.corners.push_back(Vector3(s[0], s[1], s[2]));
                    }
                }
            }
        }
    }
    const bool ok = result.status != NavMeshPathStatus::PathInvalid;
    if (out) *out = std::move(result);
    return ok;
}

// Searches the query extents, not a radius, and favours a polygon under the point; SamplePosition
// gives the truly closest one. *nearest is untouched on false.
bool NavMeshData::FindNearestPoint(Vector3 point, int areaMask, Vector3* nearest) const {
    std::lock_guard lock(impl_->mutex);
    Float3 p;
    if (!impl_->Nearest(Float3(point), impl_->Filter(areaMask), &p)) return false;
    if (nearest) *nearest = p.vec();
    return true;
}

bool NavMeshData::IsOnNavMesh(Vector3 point, float tolerance, int areaMask) const {
    // The cast picks the overload; a bare nullptr would fit both pointer types. The tolerance
    // counts in three dimensions, so a point high above the floor is off the mesh.
    return SamplePosition(point, tolerance, areaMask, static_cast<Vector3*>(nullptr));
}

// True means the way is blocked, false that the target was reached. The ray starts at the snapped
// start, not at from itself.
bool NavMeshData::Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit* out) const {
    std::lock_guard lock(impl_->mutex);
    const Impl& m = *impl_;
    const dtQueryFilter f = m.Filter(areaMask);
    Float3 start;
    const dtPolyRef startRef = m.Nearest(Float3(from), f, &start);
    NavMeshHit hit;
    // With no polygon to start on, or no finite target, the way counts as blocked right at from.
    if (!startRef || !Finite(to)) {
        hit.position = from;
        hit.hit = true;
        if (out) *out = hit;
        return true;
    }
    float t = 0.0f;
    Float3 normal;
    // Borrows the path buffer; the lock keeps CalculatePath from using it meanwhile.
    dtPolyRef* visited = m.path.data();
    int nvisited = 0;
    const Float3 target(to);
    if (dtStatusFailed(m.query->raycast(startRef, start.v, target.v, &f, &t, normal.v, visited, &nvisited,
                                        kMaxPathPolys))) {
        hit.position = start.vec();
        hit.hit = true;
        if (out) *out = hit;
        return true;
    }
    const dtPolyRef last = nvisited > 0 ? visited[nvisited - 1] : startRef;
    unsigned char area = 0;
    m.mesh->getPolyArea(last, &area);
    hit.mask = 1 << area;
    const Vector3 s = start.vec();
    // Detour marks "reached the target" with t == FLT_MAX.
    const bool blocked = t <= 1.0f;
    // t is the fraction of the way: from x = 0 to x = 10, t = 0.4 stops at 4.
    Float3 p(blocked ? s + (to - s) * t : to);
    // Detour casts the ray in the xz plane, so the interpolated y may float above or sink below
    // the ground; the last polygon visited supplies the real height.
    p.v[1] = m.SurfaceHeight(last, p, p.v[1]);
    hit.position = p.vec();
    // Measured from the snapped start to the point after its height was set.
    hit.distance = Vector3::Distance(s, hit.position);
    hit.normal = blocked ? normal.vec() : Vector3(0.0f, 0.0f, 0.0f);
    hit.hit = blocked;
    if (out) *out = hit;
    return blocked;
}

bool NavMeshData::FindClosestEdge(Vector3 point, int areaMask, NavMeshHit* out) const {
    std::lock_guard lock(impl_->mutex);
    const Impl& m = *impl_;
    const dtQueryFilter f = m.Filter(areaMask);
    Float3 start;
    NavMeshHit hit;
    const dtPolyRef startRef = m.Nearest(Float3(point), f, &start);
    bool found = false;
    if (startRef) {
        // The whole mesh is in reach; the node pool bounds the work on a large one.
        const float radius = Vector3::Distance(m.bmin.vec(), m.bmax.vec()) + 1.0f;
        float dist = 0.0f;
        Float3 pos, normal;
        if (dtStatusSucceed(
                m.query->findDistanceToWall(startRef, start.v, radius, &f, &dist, pos.v, normal.v))) {
            unsigned char area = 0;
            // The mask names the area of the polygon the search started from, not of the one at
            // the edge.
            m.mesh->getPolyArea(startRef, &area);
            hit.position = pos.vec();
            hit.normal = normal.vec();
            hit.distance = dist;
            hit.mask = 1 << area;
            hit.hit = true;
            found = true;
        }
    }
    if (!found) {
        const float inf = std::numeric_limits<float>::infinity();
        hit.position = Vector3(inf, inf, inf);
    }
    if (out) *out = hit;
    return found;
}

// Slides along walls instead of stopping at them, so the result may lie off the straight line to
// the target. On false *result is left as it was.
bool NavMeshData::MoveAlongSurface(Vector3 from, Vector3 to, int areaMask, Vector3* result) const {
    std::lock_guard lock(impl_->mutex);
    const Impl& m = *impl_;
    const dtQueryFilter f = m.Filter(areaMask);
    Float3 start;
    const dtPolyRef startRef = m.Nearest(Float3(from), f, &start);
    if (!startRef || !Finite(to)) return false;
    const Float3 target(to);
    Float3 moved;
    dtPolyRef visited[kMaxMoveVisited];
    int nvisited = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(startRef, start.v, target.v, &f, moved.v, visited, &nvisited,
                                                 kMaxMoveVisited))) {
        return false;
    }
    // The result is a 2D position; lift it onto the polygon it ended in.
    const dtPolyRef last = nvisited > 0 ? visited[nvisited - 1] : startRef;
    moved.v[1] = m.SurfaceHeight(last, moved, start.v[1]);
    if (result) *result = moved.vec();
    return true;
}

void NavMeshData::SetAreaCost(int area, float cost) {
    // Detour's search estimates the remaining cost from straight distance; a cost below 1 would
    // make that estimate too high and could hide the cheapest path. The negated test refuses NaN
    // as well.
    if (area < 0 || area >= NavMeshAreas::kMaxAreas || !(cost >= 1.0f)) return;
    std::lock_guard lock(impl_->mutex);
    impl_->areaCost[static_cast<size_t>(area)] = cost;
}

float NavMeshData::GetAreaCost(int area) const {
    // Answers with the cost each area starts with.
    if (area < 0 || area >= NavMeshAreas::kMaxAreas) return 1.0f;
    std::lock_guard lock(impl_->mutex);
    return impl_->areaCost[static_cast<size_t>(area)];
}

Vector3 NavMeshData::queryExtents() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->extents.vec();
}

void NavMeshData::SetQueryExtents(Vector3 halfExtents) {
    // Finite is needed besides the sign tests, since NaN is not less than 0. Zero is accepted.
    if (!Finite(halfExtents) || halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) return;
    std::lock_guard lock(impl_->mutex);
    // Beyond the mesh's own size a larger box finds nothing more but costs a walk over empty tile cells.
    const Impl& m = *impl_;
    // On a mesh 40 wide, a request of 500 is cut to 41.
    halfExtents = Vector3(std::min(halfExtents.x, m.bmax.v[0] - m.bmin.v[0] + 1.0f),
                          std::min(halfExtents.y, m.bmax.v[1] - m.bmin.v[1] + 1.0f),
                          std::min(halfExtents.z, m.bmax.v[2] - m.bmin.v[2] + 1.0f));
    impl_->extents = Float3(halfExtents);
}

// These three read without the lock because Build alone writes the values, before anyone else has
// the object.
const NavMeshBuildSettings& NavMeshData::settings() const { return impl_->settings; }
int NavMeshData::tileCount() const { return impl_->tiles; }
int NavMeshData::polygonCount() const { return impl_->polys; }

}  // namespace engine
