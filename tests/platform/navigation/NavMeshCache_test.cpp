/*
 * Checks the on-disk cache that mesh builds consult: a bake is stored in a file named from its
 * source and settings, and a later build of the same input reads it back. The cache folder is a
 * process-wide setting, so the fixture points it at a private folder and restores it afterwards.
 * Tests switch it off with an empty path when they need a real bake as reference. Meshes are
 * compared by the bits of their query answers, and damaged, mismatched or unwritable files must
 * cost no more than a new bake.
 */
#include "navigation/NavMeshCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "navigation/NavMeshData.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A cache folder of its own, the process's cache pointed at it for the test and put back after.
class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and other tests out of this folder. It
        // is only named here, not created, so the first store has to make it.
        dir_ = fs::temp_directory_path() / ("navcache-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, which would spoil the
        // file counts.
        fs::remove_all(dir_);
        // Read before the folder is changed, or TearDown would restore the test's own folder.
        saved_ = NavMeshCache::Directory();
        NavMeshCache::SetDirectory(dir_.string());
    }
    void TearDown() override {
        NavMeshCache::SetDirectory(saved_);
        fs::remove_all(dir_);
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        // Iterating a missing folder throws, so one that was never created counts as empty.
        if (fs::exists(dir_))
            for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        return out;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the caller goes on.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir_;
    std::string saved_;
};

// What a caller can ask of a mesh, for comparing two meshes.
std::vector<Vector3> Probe(const NavMeshData& mesh) {
    // Joins the answers of three queries into one list: a path towards the island, a path across
    // the building and the nearest point to a spot above the ground. The last adds a point only if
    // one is found.
    std::vector<Vector3> out;
    mesh.CalculatePath(Vector3(-10, 0, -10), navtest::kIslandCenter, NavMeshAreas::AllAreas, &out);
    std::vector<Vector3> around;
    mesh.CalculatePath(Vector3(-6, 0, 0), Vector3(6, 0, 0), NavMeshAreas::AllAreas, &around);
    out.insert(out.end(), around.begin(), around.end());
    Vector3 nearest;
    if (mesh.FindNearestPoint(Vector3(0.5f, 3, 0.5f), NavMeshAreas::AllAreas, &nearest))
        out.push_back(nearest);
    return out;
}

// Stricter than comparing floats: 0.0 and -0.0 count as different, while equal NaN patterns match.
// The size check comes first so that b is not read past its end.
bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i].x) != std::bit_cast<std::uint32_t>(b[i].x) ||
            std::bit_cast<std::uint32_t>(a[i].y) != std::bit_cast<std::uint32_t>(b[i].y) ||
            std::bit_cast<std::uint32_t>(a[i].z) != std::bit_cast<std::uint32_t>(b[i].z))
            return false;
    return true;
}

TEST_F(NavMeshCacheTest, ASecondBuildOfTheSameSourceReadsTheFirstBakeAndAnswersAlike) {
    const NavMeshSourceTriangles src = navtest::BuildingScene();
    // An empty folder turns the cache off, so this mesh is a true bake to measure the other two
    // against.
    NavMeshCache::SetDirectory("");
    const auto uncached = navtest::BuildOrFail(src);
    NavMeshCache::SetDirectory(dir_.string());
    const auto first = navtest::BuildOrFail(src);
    // Shows that the first build stored its bake; the second then has a file to read.
    ASSERT_EQ(Files().size(), 1u);
    const auto second = navtest::BuildOrFail(src);
    ASSERT_TRUE(uncached && first && second);
    EXPECT_EQ(second->tileCount(), uncached->tileCount());
    EXPECT_EQ(second->polygonCount(), uncached->polygonCount());
    const std::vector<Vector3> expected = Probe(*uncached);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(SameBits(Probe(*first), expected));
    EXPECT_TRUE(SameBits(Probe(*second), expected));
}

TEST_F(NavMeshCacheTest, AFileForTheSourceIsReadInsteadOfBaking) {
    // Another building's bake filed under this source: what comes back shows which one was used.
    const NavMeshSourceTriangles src = navtest::BuildingScene();
    const NavMeshSourceTriangles turned = navtest::BuildingScene(45.0f);
    NavMeshBlob blob;
    ASSERT_TRUE(NavMeshBuilder::Build(turned, {}, nullptr, &blob));
    ASSERT_TRUE(NavMeshCache::Store(dir_.string(), NavMeshCache::Key(src, {}), blob));
    // Both reference meshes must be baked afresh; with the cache on, building src would return the
    // planted file.
    NavMeshCache::SetDirectory("");
    const std::vector<Vector3> fromTurned = Probe(*navtest::BuildOrFail(turned));
    // If the two buildings answered alike, the last check could not tell a cache read from a bake.
    ASSERT_FALSE(SameBits(fromTurned, Probe(*navtest::BuildOrFail(src))));
    NavMeshCache::SetDirectory(dir_.string());
    EXPECT_TRUE(SameBits(Probe(*navtest::BuildOrFail(src)), fromTurned));
}

TEST_F(NavMeshCacheTest, AChangedSourceOrSettingNeverFindsTheOldBake) {
    const NavMeshSourceTriangles src = navtest::BuildingScene();
    const NavMeshBuildSettings settings;
    const std::string key = NavMeshCache::Key(src, settings);
    NavMeshBlob blob;
    ASSERT_TRUE(NavMeshBuilder::Build(src, settings, nullptr, &blob));
    ASSERT_TRUE(NavMeshCache::Store(dir_.string(), key, blob));

    NavMeshSourceTriangles moved = src;
    // The smallest possible change to one coordinate must already give another key.
    moved.vertices[0].x = std::nextafter(moved.vertices[0].x, 1e9f);  // one step of the float
    NavMeshBuildSettings wider = settings;
    wider.agentRadius = 0.6f;
    NavMeshSourceTriangles unsolid = src;
    unsolid.solids.back().walkableTop = !unsolid.solids.back().walkableTop;
    for (const std::string& other : {NavMeshCache::Key(moved, settings), NavMeshCache::Key(src, wider),
                                     NavMeshCache::Key(unsolid, settings)}) {
        ASSERT_NE(other, key);
        NavMeshBlob found;
        // Nothing is stored under the new key yet, so this is a plain miss.
        EXPECT_FALSE(NavMeshCache::Load(dir_.string(), other, found));
        // Even under the old file's name (two sources whose names collide), the file's own copy of its
        // source tells them apart.
        fs::copy_file(NavMeshCache::PathFor(dir_.string(), key), NavMeshCache::PathFor(dir_.string(), other),
                      fs::copy_options::overwrite_existing);
        std::string problem;
        EXPECT_FALSE(NavMeshCache::Load(dir_.string(), other, found, &problem));
        // The copied file is intact, so it has to be refused for its source and not for damage.
        EXPECT_NE(problem.find("other sources"), std::string::npos) << problem;
        fs::remove(NavMeshCache::PathFor(dir_.string(), other));
    }
}

// One way to spoil a cache file: apply edits the bytes in place, and reason is text that the
// reported problem must contain.
struct Damage {
    const char* name;
    void (*apply)(std::string&);
    const char* reason;
};

TEST_F(NavMeshCacheTest, ADamagedFileIsNamedBakedOverAndNeverUsed) {
    // The first two leave the start of the file as it was and are caught by the checksum; the last
    // two spoil the start, so the file isn't recognised at all.
    const std::vector<Damage> damages = {
        {"cut short", [](std::string& f) { f.resize(f.size() / 2); }, "checksum"},
        {"one byte flipped",
         [](std::string& f) { f[f.size() / 2] = static_cast<char>(f[f.size() / 2] ^ 0x40); }, "checksum"},
        {"empty", [](std::string& f) { f.clear(); }, "not a cache file"},
        {"another version", [](std::string& f) { f[7] = '9'; }, "not a cache file"},
    };
    const NavMeshSourceTriangles src = navtest::BuildingScene();
    const std::string key = NavMeshCache::Key(src, {});
    const std::string path = NavMeshCache::PathFor(dir_.string(), key);
    ASSERT_TRUE(navtest::BuildOrFail(src));
    // Kept as the undamaged copy: each case starts from it, so damages don't add up, and the
    // rewritten file is compared with it.
    const std::string good = Read(path);
    const std::vector<Vector3> expected = Probe(*navtest::BuildOrFail(src));
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::string bytes = good;
        d.apply(bytes);
        Write(path, bytes);
        NavMeshBlob blob;
        std::string problem;
        EXPECT_FALSE(NavMeshCache::Load(dir_.string(), key, blob, &problem));
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_NE(problem.find(d.reason), std::string::npos) << problem;
        const auto rebuilt = navtest::BuildOrFail(src);
        ASSERT_TRUE(rebuilt);
        EXPECT_TRUE(SameBits(Probe(*rebuilt), expected));
        // Byte equality also requires that baking the same source twice gives the same file.
        EXPECT_EQ(Read(path), good) << "the bake was not written over the damaged file";
    }
}

TEST_F(NavMeshCacheTest, AnUnwritableFolderOnlyCostsTheBake) {
    // The path leads through a name that becomes a regular file below, so the cache folder can't
    // be created.
    NavMeshCache::SetDirectory((dir_ / "file-in-the-way" / "navmesh").string());
    // The fixture leaves its folder uncreated, and the blocking file needs it.
    fs::create_directories(dir_);
    Write(dir_ / "file-in-the-way", "x");
    const auto mesh = navtest::BuildOrFail(navtest::BuildingScene());
    EXPECT_TRUE(mesh);
    EXPECT_EQ(Files().size(), 1u);  // only the file in the way
}

TEST_F(NavMeshCacheTest, NoFolderKeepsNoCache) {
    NavMeshCache::SetDirectory("");
    EXPECT_TRUE(navtest::BuildOrFail(navtest::BuildingScene()));
    // The fixture's folder was never created either, so a build that still wrote there would show
    // up.
    EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace engine
