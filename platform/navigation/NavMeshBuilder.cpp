/*
 * Bakes source triangles into a tiled Detour navigation mesh with Recast, or restores one from
 * saved tile bytes. Build checks its input, clears unwalkable triangles, lays out a tile grid and
 * sorts the triangles into tiles by their bounds. TileBaker then takes the tiles one by one
 * through the Recast stages and hands the bytes to Detour, with a copy for the blob when one is
 * wanted. Load skips Recast and adds the stored tiles to a new mesh. Both return null on failure
 * and put the reason in error if the caller passed one.
 */
#include "navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

// Meshes come from dtAllocNavMesh, so they must go back through Detour and not through delete.
// This also frees the tile bytes added with DT_TILE_FREE_DATA.
void DetourNavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast reports failures only through its log; keep the errors for the caller.
class ErrorContext : public rcContext {
public:
    // Logging must be on, or rcContext drops messages before they reach doLog. The timers are not
    // read here, so they are off.
    ErrorContext() : rcContext(true) { enableTimer(false); }
    const std::string& errors() const { return errors_; }

protected:
    // Keeps errors only and joins several with "; ", so one string can end the failure message.
    // Warnings and progress messages are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors_.empty()) errors_ += "; ";
        errors_.append(msg, static_cast<size_t>(len));
    }

private:
    std::string errors_;
};

// Deleter with the Recast free function as a template argument, so it has no state and the
// pointers below stay as small as raw ones. They let Bake return from any stage without leaking
// the earlier results.
template <class T, void (*Free)(T*)>
struct RcFree {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// 32-bit polygon refs: tile bits + polygon bits may use at most 22, the rest is the salt.
constexpr int kRefBits = 22;
// Leaves at most 14 bits for tiles: 16384 tiles with 256 polygons each. Fewer tiles leave more
// polygon bits for each one.
constexpr int kMinPolyBits = 8;

// Always returns false, so a check can report and leave in one statement. Functions that return a
// pointer call it and then return null themselves. error may be null.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Smallest number of bits whose power of two is at least v: 1 gives 0, 5 gives 3, 8 gives 3. v
// must stay at or below 1 << 31, or the shift would reach the width of the type; Build caps it at
// 1 << 30.
int NextPow2Bits(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// Stops at the first bad setting. These values become divisors and integer cell counts later, so
// zero cell sizes, NaN and infinity must not get past this point.
bool ValidateSettings(const NavMeshBuildSettings& s, std::string* error) {
    auto finite = [](float v) { return std::isfinite(v); };
    if (!(finite(s.cellSize) && s.cellSize > 0.0f)) return Fail(error, "cellSize must be positive");
    if (!(finite(s.cellHeight) && s.cellHeight > 0.0f)) return Fail(error, "cellHeight must be positive");
    if (!(finite(s.agentRadius) && s.agentRadius >= 0.0f))
        return Fail(error, "agentRadius must not be negative");
    if (!(finite(s.agentMaxClimb) && s.agentMaxClimb >= 0.0f))
        return Fail(error, "agentMaxClimb must not be negative");
    if (!(finite(s.agentMaxSlope) && s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f))
        return Fail(error, "agentMaxSlope must be in [0, 90) degrees");
    // Recast needs a walkable height of at least 3 cells. The test rounds up just as TileBaker
    // does: with cellHeight 0.1, a height of 0.25 gives 3 and passes, while 0.15 gives 2 and
    // fails.
    if (!(finite(s.agentHeight) && std::ceil(s.agentHeight / s.cellHeight) >= 3.0f))
        return Fail(error, "agentHeight must span at least 3 cellHeight steps");
    if (s.tileSize < 0) return Fail(error, "tileSize must not be negative");
    if (s.tileSize > 0 && s.tileSize < 16)
        return Fail(error, "tileSize must be 0 (auto) or at least 16 cells");
    return true;
}

// Checks everything the bake later uses as an index without testing it again: vertex indices, one
// area per triangle, and area codes.
bool ValidateSource(const NavMeshSourceTriangles& src, std::string* error) {
    if (src.vertices.empty() || src.indices.empty()) return Fail(error, "source has no triangles");
    if (src.indices.size() % 3 != 0) return Fail(error, "index count is not a multiple of 3");
    const int nv = static_cast<int>(src.vertices.size());
    for (size_t i = 0; i < src.indices.size(); ++i) {
        if (src.indices[i] < 0 || src.indices[i] >= nv)
            return Fail(error, "index " + std::to_string(i) + " is out of range (" +
                                   std::to_string(src.indices[i]) + " of " + std::to_string(nv) +
                                   " vertices)");
    }
    for (const Vector3& v : src.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Fail(error, "source has a non-finite vertex");
    }
    // An empty list is allowed and makes every triangle Walkable; otherwise there must be exactly
    // one entry per triangle.
    if (!src.areaPerTriangle.empty() && static_cast<int>(src.areaPerTriangle.size()) != src.triangleCount())
        return Fail(error, "areaPerTriangle has " + std::to_string(src.areaPerTriangle.size()) +
                               " entries for " + std::to_string(src.triangleCount()) + " triangles");
    for (unsigned char code : src.areaPerTriangle) {
        // Codes are one above the area index, so kMaxAreas itself is still valid: code 16 is area
        // 15, whose flag 1 << 15 is the highest that fits Detour's 16 bits.
        if (code > NavMeshAreas::kMaxAreas)
            return Fail(error, "area code " + std::to_string(code) + " is beyond the " +
                                   std::to_string(NavMeshAreas::kMaxAreas) + " supported areas");
    }
    for (const NavMeshSolidVolume& s : src.solids) {
        if (s.footprint.size() < 3) return Fail(error, "a solid volume's footprint has fewer than 3 points");
    }
    return true;
}

// Tile layout shared by Build and TileBaker. Tile (0, 0) starts at bmin and tiles follow every
// tileCells cells along x and z. The last row or column may reach past bmax, so only the y of bmax
// limits a tile.
struct Grid {
    float bmin[3];
    float bmax[3];
    int tileCells;  // cells per tile side
    int tilesX;
    int tilesZ;
};

struct TileInput {
    // A triangle near a tile edge is listed in each tile it touches.
    std::vector<int> tris;  // indices into the source triangle list
};

// Bakes single tiles with one shared configuration. It keeps references to the constructor's
// arguments, so these must outlive it, and it reuses its scratch vectors from tile to tile.
class TileBaker {
public:
    TileBaker(const NavMeshSourceTriangles& src, const NavMeshBuildSettings& s, const Grid& grid,
              const std::vector<float>& verts, const std::vector<unsigned char>& areas)
        : src_(src), s_(s), grid_(grid), verts_(verts), areas_(areas) {
        // Holds what is the same for all tiles; Bake copies it and fills in the bounds.
        cfg_ = {};
        cfg_.cs = s.cellSize;
        cfg_.ch = s.cellHeight;
        cfg_.walkableSlopeAngle = s.agentMaxSlope;
        // Cell counts round to the cautious side: height and radius up, climb down. With the
        // default settings, height 2.0 gives 20 cells, climb 0.4 gives 4, and radius 0.5 at
        // cellSize 0.2 gives 3, so walls are kept 0.6 away.
        cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        cfg_.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
        cfg_.maxSimplificationError = s.edgeMaxError;
        // Square units become a number of cells, hence the division by the area of one cell.
        cfg_.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
        cfg_.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
        cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg_.tileSize = grid.tileCells;
        // The border lets erosion and region growth see geometry of the neighbouring tiles.
        cfg_.borderSize = cfg_.walkableRadius + 3;
        cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
        cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
        // Recast takes a sample distance of 0 or at least 0.9 cells, so smaller values count as 0,
        // which turns sampling off.
        cfg_.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
        cfg_.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    }

    float borderWorld() const { return static_cast<float>(cfg_.borderSize) * cfg_.cs; }

    // Adds the tile to nav; an empty tile is not an error. Returns false with *error set on failure.
    bool Bake(int tx, int tz, const TileInput& in, int maxPolys, dtNavMesh* nav, int* polysAdded,
              std::string* error, NavMeshBlob* blob) {
        *polysAdded = 0;
        // Tiles without geometry are left out of the mesh, and Detour simply has nothing at that
        // place.
        if (in.tris.empty()) return true;
        rcConfig cfg = cfg_;
        const float tileWorld = static_cast<float>(grid_.tileCells) * cfg.cs;
        // The bounds grow by the border on each side in x and z. With 256 cells of 0.2 and a
        // border of 6 cells, tile 1 covers 51.2 to 102.4 from the origin and is baked from 50.0 to
        // 103.6.
        cfg.bmin[0] = grid_.bmin[0] + static_cast<float>(tx) * tileWorld - borderWorld();
        cfg.bmin[1] = grid_.bmin[1];
        cfg.bmin[2] = grid_.bmin[2] + static_cast<float>(tz) * tileWorld - borderWorld();
        cfg.bmax[0] = grid_.bmin[0] + static_cast<float>(tx + 1) * tileWorld + borderWorld();
        cfg.bmax[1] = grid_.bmax[1];
        cfg.bmax[2] = grid_.bmin[2] + static_cast<float>(tz + 1) * tileWorld + borderWorld();
        const std::string where = " (tile " + std::to_string(tx) + "," + std::to_string(tz) + ")";

        ErrorContext ctx;
        // Reads ctx when called, so the message includes what Recast logged during the stage that
        // just failed.
        auto recastFail = [&](const char* step) {
            std::string msg = std::string("Recast failed at ") + step + where;
            if (!ctx.errors().empty()) msg += ": " + ctx.errors();
            return Fail(error, msg);
        };

        HeightfieldPtr hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return recastFail("heightfield creation");
        // Indices still refer to the full vertex array, so only triangles are gathered per tile.
        // tris_ and triAreas_ must stay in step: three indices for each area.
        tris_.clear();
        triAreas_.clear();
        for (int t : in.tris) {
            for (int k = 0; k < 3; ++k) tris_.push_back(src_.indices[static_cast<size_t>(t) * 3 + k]);
            triAreas_.push_back(areas_[static_cast<size_t>(t)]);
        }
        // Triangles with the null area are rasterized too. They give no floor but still take up
        // space, so they block whatever lies under or in them.
        if (!rcRasterizeTriangles(&ctx, verts_.data(), static_cast<int>(verts_.size() / 3), tris_.data(),
                                  triAreas_.data(), static_cast<int>(triAreas_.size()), *hf,
                                  cfg.walkableClimb))
            return recastFail("rasterization");
        // This filter comes first because it makes low obstacles such as kerbs walkable again. The
        // two after it then remove ledges and spots with too little headroom from the result; in
        // another order it could bring some of those back.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

        CompactPtr chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
            return recastFail("compact heightfield");
        // The compact form replaces the heightfield from here on, so its memory is released before
        // the later stages allocate theirs.
        hf.reset();
        MarkSolids(&ctx, cfg, *chf);
        // Solids are marked before erosion so the agent radius keeps clear of them too.
        if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
            return recastFail("erosion");
        // The watershed in rcBuildRegions grows regions from this distance field, so it must be
        // built after the last change to walkable areas.
        if (!rcBuildDistanceField(&ctx, *chf)) return recastFail("distance field");
        // Region sizes are in cells. The border cells get regions of their own, which contours
        // leave out, so neighbouring tiles do not overlap in the finished mesh.
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return recastFail("regions");

        ContoursPtr cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
            return recastFail("contours");
        // No contours means that nothing walkable was left, for example when erosion removed it
        // all. The tile is skipped and *polysAdded stays 0.
        if (cset->nconts == 0) return true;
        PolyMeshPtr pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
            return recastFail("polygon mesh");
        DetailPtr dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                             cfg.detailSampleMaxError, *dmesh))
            return recastFail("detail mesh");
        if (pmesh->npolys == 0) return true;
        // A polygon index must fit the bits that the tile count left over in a reference. Smaller
        // tiles hold fewer polygons, but more tiles also lower this limit.
        if (pmesh->npolys > maxPolys)
            return Fail(error, "tile has " + std::to_string(pmesh->npolys) +
                                   " polygons, above the limit of " + std::to_string(maxPolys) + where +
                                   "; use a smaller tileSize");
        // Detour refuses such a tile anyway; testing here gives the caller the count and a way
        // out.
        if (pmesh->nverts >= 0xffff)
            return Fail(error, "tile has " + std::to_string(pmesh->nverts) +
                                   " vertices, above Detour's 65534" + where + "; use a smaller tileSize");

        // Recast area k is navigation area k - 1 (Recast keeps 0 for "no area").
        for (int i = 0; i < pmesh->npolys; ++i) {
            // Polygons come only from regions with a real area, so the value is at least 1 and the
            // result at least 0. Recast area 1 becomes area 0 with flag 1, area 3 becomes area 2
            // with flag 4.
            const int area = pmesh->areas[i] - 1;
            pmesh->areas[i] = static_cast<unsigned char>(area);
            pmesh->flags[i] = static_cast<unsigned short>(1u << area);
        }

        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof(params));
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // Detour wants the agent's size in world units here, not the cell counts in cfg.
        params.walkableHeight = s_.agentHeight;
        params.walkableRadius = s_.agentRadius;
        params.walkableClimb = s_.agentMaxClimb;
        params.tileX = tx;
        params.tileY = tz;
        params.tileLayer = 0;
        // These bounds come from the polygon mesh because Recast has already taken the border off
        // them. Using cfg.bmin would shift the tile and its edges would no longer meet its
        // neighbours.
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;

        unsigned char* data = nullptr;
        int dataSize = 0;
        if (!dtCreateNavMeshData(&params, &data, &dataSize))
            return Fail(error, "Detour could not create tile data" + where);
        // Copied before addTile, because Detour takes over the buffer and writes its links into
        // it.
        if (blob) blob->tiles.emplace_back(data, data + dataSize);
        if (dtStatusFailed(nav->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Detour owns the bytes only once addTile succeeds, so a refused tile has to be freed
            // here.
            dtFree(data);
            return Fail(error, "Detour could not add the tile" + where);
        }
        *polysAdded = pmesh->npolys;
        return true;
    }

private:
    // Clears the walkable area inside solid volumes, so no floor appears in the middle of
    // something the triangles only show as a shell.
    void MarkSolids(rcContext* ctx, const rcConfig& cfg, rcCompactHeightfield& chf) {
        for (const NavMeshSolidVolume& solid : src_.solids) {
            float minX = solid.footprint[0].x, maxX = minX, minZ = solid.footprint[0].z, maxZ = minZ;
            for (const Vector3& p : solid.footprint) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z);
                maxZ = std::max(maxZ, p.z);
            }
            // Skips solids whose rectangle in x and z misses this tile, border included. Solids in
            // the border still count, since erosion there affects cells inside the tile.
            if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2])
                continue;
            poly_.clear();
            for (const Vector3& p : solid.footprint) {
                poly_.push_back(p.x);
                // The y value only fills the slot: Recast tests the outline in x and z and takes
                // the height range from the arguments below.
                poly_.push_back(solid.minY);
                poly_.push_back(p.z);
            }
            // A span's floor is the top of its solid voxel; a walkable top's floor lies at or above maxY.
            const float top = solid.walkableTop ? solid.maxY - cfg.ch : solid.maxY + cfg.ch;
            // With maxY 3.0 and a cell height of 0.1, a walkable top is marked up to 2.9, so the
            // surface at 3.0 survives. Otherwise marking goes up to 3.1 and the top is lost as
            // well.
            rcMarkConvexPolyArea(ctx, poly_.data(), static_cast<int>(solid.footprint.size()),
                                 solid.minY - cfg.ch, top, RC_NULL_AREA, chf);
        }
    }

    const NavMeshSourceTriangles& src_;
    const NavMeshBuildSettings& s_;
    const Grid& grid_;
    const std::vector<float>& verts_;
    const std::vector<unsigned char>& areas_;
    rcConfig cfg_;
    std::vector<int> tris_;
    std::vector<unsigned char> triAreas_;
    std::vector<float> poly_;
};

}  // namespace

// The blob is reset only after the input checks and the set-up of the mesh have passed, then gains
// a tile per successful bake. If a later tile fails it holds just the tiles so far, so use it only
// when a mesh is returned.
DetourNavMeshPtr NavMeshBuilder::Build(const NavMeshSourceTriangles& src, const NavMeshBuildSettings& s,
                                       std::string* error, NavMeshBlob* blob) {
    if (!ValidateSettings(s, error) || !ValidateSource(src, error)) return nullptr;

    std::vector<float> verts;
    verts.reserve(src.vertices.size() * 3);
    for (const Vector3& v : src.vertices) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
    }
    const int nv = static_cast<int>(src.vertices.size());
    const int nt = src.triangleCount();
    // Source code k is Recast area k; the "Not Walkable" area never becomes mesh.
    std::vector<unsigned char> areas(static_cast<size_t>(nt));
    for (int t = 0; t < nt; ++t) {
        const unsigned char code = src.areaPerTriangle.empty()
                                       ? NavMeshSourceTriangles::AreaCode(NavMeshAreas::Walkable)
                                       : src.areaPerTriangle[static_cast<size_t>(t)];
        // Such triangles are kept with the null area instead of being removed, so they still act
        // as obstacles.
        areas[static_cast<size_t>(t)] =
            code == NavMeshSourceTriangles::AreaCode(NavMeshAreas::NotWalkable) ? RC_NULL_AREA : code;
    }
    ErrorContext ctx;
    // Sets the null area on triangles that are too steep and leaves the other codes alone. The
    // test uses the upward part of the normal, so winding matters: a floor that faces down is
    // cleared too.
    rcClearUnwalkableTriangles(&ctx, s.agentMaxSlope, verts.data(), nv, src.indices.data(), nt, areas.data());

    Grid grid;
    rcCalcBounds(verts.data(), nv, grid.bmin, grid.bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(grid.bmin, grid.bmax, s.cellSize, &gw, &gh);
    // The size is rounded to whole cells, so a world thinner than half a cell gives 0. Without
    // this there would be no tiles, or a division by zero in automatic mode.
    gw = std::max(gw, 1);
    gh = std::max(gh, 1);
    const int longest = std::max(gw, gh);
    if (s.tileSize > 0) {
        grid.tileCells = s.tileSize;
    } else {
        // Automatic size: a world of 500 by 300 cells becomes one tile with a side of 500, while
        // 600 by 300 uses 256 and gets 3 by 2 tiles.
        grid.tileCells = longest <= NavMeshBuildSettings::kAutoSingleTileCells
                             ? longest
                             : NavMeshBuildSettings::kAutoTileCells;
    }
    grid.tilesX = (gw + grid.tileCells - 1) / grid.tileCells;
    grid.tilesZ = (gh + grid.tileCells - 1) / grid.tileCells;
    const long long tileCount = static_cast<long long>(grid.tilesX) * grid.tilesZ;
    // Counted as long long and capped before the cast, so a huge grid still reaches the test below
    // instead of wrapping to a small number. 6 tiles need 3 bits, which leaves 19 for polygons, or
    // 524288 per tile.
    const int tileBits = NextPow2Bits(static_cast<unsigned>(std::min<long long>(tileCount, 1u << 30)));
    if (tileBits > kRefBits - kMinPolyBits) {
        Fail(error, "world needs " + std::to_string(grid.tilesX) + "x" + std::to_string(grid.tilesZ) +
                        " tiles, more than Detour's 32-bit polygon refs allow; raise tileSize or cellSize");
        return nullptr;
    }
    const int maxPolys = 1 << (kRefBits - tileBits);

    DetourNavMeshPtr nav(dtAllocNavMesh());
    if (!nav) {
        Fail(error, "out of memory allocating the nav mesh");
        return nullptr;
    }
    // Must equal the tile size used by Bake, as Detour works out from it which tile a position
    // falls in.
    const float tileWorld = static_cast<float>(grid.tileCells) * s.cellSize;
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, grid.bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = static_cast<int>(tileCount);
    params.maxPolys = maxPolys;
    if (dtStatusFailed(nav->init(&params))) {
        Fail(error, "Detour rejected the nav mesh parameters");
        return nullptr;
    }
    if (blob) {
        *blob = NavMeshBlob{};
        rcVcopy(blob->origin, params.orig);
        blob->tileWidth = params.tileWidth;
        blob->tileHeight = params.tileHeight;
        blob->maxTiles = params.maxTiles;
        blob->maxPolys = params.maxPolys;
    }

    TileBaker baker(src, s, grid, verts, areas);
    // Bucket triangles by the tiles their bounds (grown by the tile border) touch.
    std::vector<TileInput> tiles(static_cast<size_t>(tileCount));
    const float border = baker.borderWorld();
    // Clamped because the border reaches outside the grid and a vertex on the far edge lands one
    // past the end. In a world of exactly two tiles, the far edge gives index 2 and becomes 1.
    auto tileIndex = [&](float v, float origin, int count) {
        const int i = static_cast<int>(std::floor((v - origin) / tileWorld));
        return std::clamp(i, 0, count - 1);
    };
    for (int t = 0; t < nt; ++t) {
        const Vector3& a = src.vertices[static_cast<size_t>(src.indices[static_cast<size_t>(t) * 3])];
        const Vector3& b = src.vertices[static_cast<size_t>(src.indices[static_cast<size_t>(t) * 3 + 1])];
        const Vector3& c = src.vertices[static_cast<size_t>(src.indices[static_cast<size_t>(t) * 3 + 2])];
        const int x0 = tileIndex(std::min({a.x, b.x, c.x}) - border, grid.bmin[0], grid.tilesX);
        const int x1 = tileIndex(std::max({a.x, b.x, c.x}) + border, grid.bmin[0], grid.tilesX);
        const int z0 = tileIndex(std::min({a.z, b.z, c.z}) - border, grid.bmin[2], grid.tilesZ);
        const int z1 = tileIndex(std::max({a.z, b.z, c.z}) + border, grid.bmin[2], grid.tilesZ);
        for (int z = z0; z <= z1; ++z) {
            // Row by row, x fastest; the bake loop below uses the same formula.
            for (int x = x0; x <= x1; ++x) tiles[static_cast<size_t>(z * grid.tilesX + x)].tris.push_back(t);
        }
    }

    long long totalPolys = 0;
    for (int z = 0; z < grid.tilesZ; ++z) {
        for (int x = 0; x < grid.tilesX; ++x) {
            int added = 0;
            // On failure nav goes out of scope and frees the tiles already added.
            if (!baker.Bake(x, z, tiles[static_cast<size_t>(z * grid.tilesX + x)], maxPolys, nav.get(),
                            &added, error, blob))
                return nullptr;
            totalPolys += added;
        }
    }
    // Each tile may be empty, but a mesh with no polygons at all is reported as an error, so a
    // returned mesh has at least one.
    if (totalPolys == 0) {
        Fail(error,
             "no walkable surface is large enough for the agent (check areas, slope, radius and height)");
        return nullptr;
    }
    return nav;
}

// The grid values must be those saved by Build, since the tiles' coordinates and references depend
// on them. Tiles may come in any order, as their place is in their header, but a second tile for
// the same place is refused.
DetourNavMeshPtr NavMeshBuilder::Load(const NavMeshBlob& blob, std::string* error) {
    DetourNavMeshPtr nav(dtAllocNavMesh());
    if (!nav) {
        Fail(error, "out of memory allocating the nav mesh");
        return nullptr;
    }
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, blob.origin);
    params.tileWidth = blob.tileWidth;
    params.tileHeight = blob.tileHeight;
    params.maxTiles = blob.maxTiles;
    params.maxPolys = blob.maxPolys;
    if (dtStatusFailed(nav->init(&params))) {
        Fail(error, "Detour rejected the nav mesh parameters");
        return nullptr;
    }
    for (std::size_t i = 0; i < blob.tiles.size(); ++i) {
        const std::vector<unsigned char>& tile = blob.tiles[i];
        // Detour reads the header at the start of the bytes, so a shorter tile is turned away
        // before that.
        if (tile.size() < sizeof(dtMeshHeader)) {
            Fail(error, "tile " + std::to_string(i) + " is shorter than its header");
            return nullptr;
        }
        // Detour keeps and frees the tile's bytes, and checks their header before taking them.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        if (!data) {
            Fail(error, "out of memory loading tile " + std::to_string(i));
            return nullptr;
        }
        // The copy leaves the blob unchanged, so it can be loaded again.
        std::memcpy(data, tile.data(), tile.size());
        const int size = static_cast<int>(tile.size());
        if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // As in Bake, a refused tile still belongs to the caller. Tiles added before it are
            // freed along with nav.
            dtFree(data);
            Fail(error, "Detour refused tile " + std::to_string(i));
            return nullptr;
        }
    }
    return nav;
}

}  // namespace engine
