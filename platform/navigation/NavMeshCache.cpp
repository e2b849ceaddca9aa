/*
 * Turns a bake's inputs into a byte string, hashes that string into a file name, and keeps one
 * checksummed file per key. Store lays the fields out with a Writer and Load takes them back with
 * a Reader in the same order; the fields carry no tags, so the two must change together. The
 * folder is shared state, settled from the environment on first use unless it was set before. Load
 * hands out a result only after the checksum, the full key and the length all agree.
 */
#include "navigation/NavMeshCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the file layout or the baker's output for the same input changes.
constexpr char kMagic[8] = {'C', 'P', 'N', 'A', 'V', 'M', '0', '1'};

// 64-bit FNV-1a: XOR the byte in, then multiply, with the product wrapping modulo 2^64. It yields
// both file names and checksums, so changing it makes existing files unfindable.
std::uint64_t Fnv1a(const char* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    for (std::size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    std::string bytes;
    void U32(std::uint32_t v) {
        // Lowest byte first whatever the host's order: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void I32(int v) { U32(static_cast<std::uint32_t>(v)); }
    // Stores the bit pattern, so nothing is lost to rounding; 0.0f and -0.0f therefore give
    // different keys.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Vec(const Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Bytes(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
};

class Reader {
public:
    // Keeps a reference, so the string must outlive the reader. The start must not lie past the
    // end: the remaining length is an unsigned subtraction and would wrap.
    Reader(const std::string& s, std::size_t at) : s_(s), at_(at) {}
    bool U32(std::uint32_t& v) {
        if (s_.size() - at_ < 4) return false;
        v = 0;
        // The inner cast to unsigned char stops a byte such as 0x80 from being sign-extended over
        // the higher bits.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s_[at_++])) << (8 * i);
        return true;
    }
    bool U64(std::uint64_t& v) {
        std::uint32_t lo = 0, hi = 0;
        if (!U32(lo) || !U32(hi)) return false;
        v = lo | (static_cast<std::uint64_t>(hi) << 32);
        return true;
    }
    bool I32(int& v) {
        std::uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<int>(u);
        return true;
    }
    bool F32(float& v) {
        std::uint32_t u = 0;
        if (!U32(u)) return false;
        v = std::bit_cast<float>(u);
        return true;
    }
    bool Span(std::size_t n, std::size_t& start) {
        // Compares with what is left instead of adding n to at_, since a huge length read from a
        // damaged file could wrap the sum and pass.
        if (s_.size() - at_ < n) return false;
        start = at_;
        at_ += n;
        return true;
    }
    std::size_t at() const { return at_; }

private:
    const std::string& s_;
    std::size_t at_;
};

std::string DefaultDirectory() {
    // A variable that is set but empty returns "" here and so turns the cache off, without trying
    // the folders below.
    if (const char* env = std::getenv("CITYPATROL_NAVMESH_CACHE")) return env;
    // Relative values are passed over, as they would move the cache with the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "citypatrol" / "navmesh").string();
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return (fs::path(home) / ".cache" / "citypatrol" / "navmesh").string();
    return {};
}

// No value means not decided yet, which differs from an empty string, meaning no cache.
std::optional<std::string>& DirectorySetting() {
    static std::optional<std::string> dir;
    return dir;
}

std::string Hex(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right and keeps the leading zeros: 0x2f becomes fourteen zeros and "2f".
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 0xfu];
    return out;
}

}  // namespace

void NavMeshCache::SetDirectory(std::string directory) { DirectorySetting() = std::move(directory); }

const std::string& NavMeshCache::Directory() {
    std::optional<std::string>& dir = DirectorySetting();
    // The environment is read once; later changes to it have no effect, and neither has it any
    // once SetDirectory was called.
    if (!dir) dir = DefaultDirectory();
    return *dir;
}

// A setting that affects the bake must be written here too, or a mesh baked with its old value is
// taken for the new one. Counts go before the arrays so that different splits of the same numbers
// cannot give equal keys.
std::string NavMeshCache::Key(const NavMeshSourceTriangles& src, const NavMeshBuildSettings& s) {
    Writer w;
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        w.F32(f);
    w.I32(s.tileSize);
    for (float f : {s.minRegionArea, s.mergeRegionArea, s.edgeMaxLength, s.edgeMaxError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        w.F32(f);
    w.U64(src.vertices.size());
    for (const Vector3& v : src.vertices) w.Vec(v);
    w.U64(src.indices.size());
    for (int i : src.indices) w.I32(i);
    w.U64(src.areaPerTriangle.size());
    // The element count serves as the byte count, which holds while an area takes one byte.
    w.Bytes(src.areaPerTriangle.data(), src.areaPerTriangle.size());
    w.U64(src.solids.size());
    for (const NavMeshSolidVolume& solid : src.solids) {
        w.U64(solid.footprint.size());
        for (const Vector3& p : solid.footprint) w.Vec(p);
        w.F32(solid.minY);
        w.F32(solid.maxY);
        w.U32(solid.walkableTop ? 1 : 0);
    }
    // A member of a local is not moved implicitly; without the move the whole geometry would be
    // copied.
    return std::move(w.bytes);
}

std::string NavMeshCache::PathFor(const std::string& directory, const std::string& key) {
    return (fs::path(directory) / (Hex(Fnv1a(key.data(), key.size())) + ".navmesh")).string();
}

// File: magic, key length and key, the mesh parameters, the tile count and each tile's length and bytes,
// then a checksum of everything before it.
bool NavMeshCache::Load(const std::string& directory, const std::string& key, NavMeshBlob& blob,
                        std::string* problem) {
    if (directory.empty()) return false;
    const std::string path = PathFor(directory, key);
    std::ifstream in(path, std::ios::binary);
    // A missing file is an ordinary miss, so it leaves *problem alone.
    if (!in) return false;
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bad = [&](const char* why) {
        if (problem) *problem = "navigation mesh cache '" + path + "': " + why + "; baking again";
        return false;
    };
    // Sixteen bytes is the least: eight of magic and eight of checksum. This test also keeps the
    // size() - 8 below from wrapping.
    if (file.size() < sizeof(kMagic) + 8 || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0)
        return bad("not a cache file of this version");
    Reader r(file, file.size() - 8);
    std::uint64_t sum = 0;
    r.U64(sum);
    if (sum != Fnv1a(file.data(), file.size() - 8))
        return bad("checksum mismatch (a damaged or partial file)");
    // Leaves the checksum off, so that no field can be read out of it.
    const std::string body = file.substr(0, file.size() - 8);
    Reader b(body, sizeof(kMagic));
    std::uint64_t keySize = 0;
    std::size_t keyAt = 0;
    if (!b.U64(keySize) || !b.Span(keySize, keyAt)) return bad("cut short");
    // The name is only a hash, and two keys can share one; comparing the whole key tells them
    // apart.
    if (keySize != key.size() || body.compare(keyAt, keySize, key) != 0)
        return bad("baked from other sources under the same name");
    // Decoded into a local, so the caller's blob stays as it was on failure.
    NavMeshBlob out;
    std::uint32_t tiles = 0;
    if (!b.F32(out.origin[0]) || !b.F32(out.origin[1]) || !b.F32(out.origin[2]) || !b.F32(out.tileWidth) ||
        !b.F32(out.tileHeight) || !b.I32(out.maxTiles) || !b.I32(out.maxPolys) || !b.U32(tiles))
        return bad("cut short");
    // The count is not used to reserve memory; one that is too large runs out of bytes and ends as
    // "cut short".
    for (std::uint32_t i = 0; i < tiles; ++i) {
        std::uint64_t size = 0;
        std::size_t at = 0;
        if (!b.U64(size) || !b.Span(size, at)) return bad("cut short");
        out.tiles.emplace_back(body.begin() + static_cast<std::ptrdiff_t>(at),
                               body.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    if (b.at() != body.size()) return bad("trailing bytes");
    blob = std::move(out);
    return true;
}

bool NavMeshCache::Store(const std::string& directory, const std::string& key, const NavMeshBlob& blob,
                         std::string* error) {
    if (directory.empty()) return false;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) return fail("navigation mesh cache folder '" + directory + "': " + ec.message());
    Writer w;
    w.Bytes(kMagic, sizeof(kMagic));
    w.U64(key.size());
    w.Bytes(key.data(), key.size());
    for (float f : {blob.origin[0], blob.origin[1], blob.origin[2], blob.tileWidth, blob.tileHeight})
        w.F32(f);
    w.I32(blob.maxTiles);
    w.I32(blob.maxPolys);
    w.U32(static_cast<std::uint32_t>(blob.tiles.size()));
    for (const std::vector<unsigned char>& tile : blob.tiles) {
        w.U64(tile.size());
        w.Bytes(tile.data(), tile.size());
    }
    // The hash is computed before U64 appends it, so it covers everything up to itself.
    w.U64(Fnv1a(w.bytes.data(), w.bytes.size()));

    const std::string path = PathFor(directory, key);
    // Sits beside the final file so that the rename stays within one file system. mkstemp needs
    // the six X's at the end and overwrites them with the name it chose.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("navigation mesh cache '" + path + "': " + std::strerror(errno));
    std::size_t done = 0;
    while (done < w.bytes.size()) {
        // write may take only part: after 100 of 250 bytes, the next round offers the other 150.
        const ssize_t n = ::write(fd, w.bytes.data() + done, w.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Copied first, because close and unlink may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return fail("navigation mesh cache '" + temp + "': " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    // A delayed write error can surface at close; the rename is then not tried and the older file
    // stays.
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return fail("navigation mesh cache '" + path + "': " + why);
    }
    return true;
}

}  // namespace engine
