#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "physics/ShapeBuilder.h"

namespace physics_test {
namespace {

using engine::physics_detail::BodyShape;

// Bit for bit, except that any NaN matches any NaN: which operand's NaN a sum keeps follows the order the
// compiler happens to give it, in Bullet's build as in ours, and nothing downstream can tell them apart.
bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) continue;
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
    }
    return true;
}

std::string Show(const btVector3& v) {
    return std::to_string(v.x()) + " " + std::to_string(v.y()) + " " + std::to_string(v.z());
}

using Shapes = std::vector<std::unique_ptr<btCollisionShape>>;

// Fills a compound as the world does: children in place, then the local box recomputed.
struct Contents {
    const char* what;
    void (*fill)(btCompoundShape&, Shapes&);
};

// A change to a compound already in use, through each of the ways its local box can change.
struct Change {
    const char* what;
    void (*apply)(btCompoundShape&, Shapes&);
};

// A body's box must come out of our compound in exactly the bits Bullet's own would give it, for every
// child layout and pose the world can produce, odd ones included, and after every way its children change.
TEST(BodyShape, GivesTheBoxOfBulletsCompoundBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Contents> contents = {
        {"one box at the origin",
         [](btCompoundShape& c, auto& keep) {
             keep.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
             c.addChildShape(btTransform::getIdentity(), keep.back().get());
         }},
        {"an offset, turned box",
         [](btCompoundShape& c, auto& keep) {
             keep.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f)));
             c.addChildShape(btTransform(btQuaternion(btVector3(0.2f, 1, 0.1f).normalized(), 0.7f),
                                         btVector3(0.1f, 0.8f, -0.33f)),
                             keep.back().get());
         }},
        {"a sphere placeholder",
         [](btCompoundShape& c, auto& keep) {
             keep.push_back(std::make_unique<btSphereShape>(0.01f));
             c.addChildShape(btTransform::getIdentity(), keep.back().get());
         }},
        {"a car: body, cabin and a capsule",
         [](btCompoundShape& c, auto& keep) {
             keep.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f)));
             c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)),
                             keep.back().get());
             keep.push_back(std::make_unique<btBoxShape>(btVector3(0.8f, 0.35f, 1.0f)));
             c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.1f, -0.4f)),
                             keep.back().get());
             keep.push_back(std::make_unique<btCapsuleShapeZ>(0.3f, 1.2f));
             c.addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0.2f, 0.2f, 1.7f)),
                             keep.back().get());
         }},
        {"a child taken out again",
         [](btCompoundShape& c, auto& keep) {
             keep.push_back(std::make_unique<btBoxShape>(btVector3(1, 2, 3)));
             btCollisionShape* gone = keep.back().get();
             c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(5, 0, 0)), gone);
             keep.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
             c.addChildShape(btTransform::getIdentity(), keep.back().get());
             c.removeChildShape(gone);
         }},
        {"no children at all", [](btCompoundShape&, auto&) {}},
        {"a margin of its own",
         [](btCompoundShape& c, auto& keep) {
             keep.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.25f, 0.5f)));
             c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0)),
                             keep.back().get());
             c.setMargin(0.07f);
         }},
    };
    std::vector<btTransform> poses = {
        btTransform::getIdentity(),
        btTransform(btQuaternion::getIdentity(), btVector3(-0.0f, 30, -0.0f)),
        btTransform(btQuaternion(btVector3(1, 0, 0), 3.14159265f), btVector3(0, -0.0f, 0)),
        btTransform(btQuaternion(btVector3(0, 0, 1), -1.2f), btVector3(1e6f, -4.5e5f, 1e-30f)),
        btTransform(btQuaternion(btVector3(inf, 0, 0), 0), btVector3(0, 0, 0)),  // a NaN basis
        btTransform(btQuaternion::getIdentity(), btVector3(nan, inf, -inf)),
    };
    // Turns and places the integrator could leave a body in.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < 200; ++i) {
        const btQuaternion q(next(), next(), next(), next());
        poses.emplace_back(q.length2() > 1e-6f ? q.normalized() : btQuaternion::getIdentity(),
                           btVector3(next() * 100, next() * 100, next() * 100));
    }
    const std::vector<Change> changes = {
        {"as filled", [](btCompoundShape&, Shapes&) {}},
        {"a child added, the box not recomputed",
         [](btCompoundShape& c, Shapes& keep) {
             keep.push_back(std::make_unique<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f)));
             c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 1.5f)),
                             keep.back().get());
         }},
        {"the first child moved, the box not recomputed",
         [](btCompoundShape& c, Shapes&) {
             if (c.getNumChildShapes() > 0)
                 c.updateChildTransform(0, btTransform(btQuaternion::getIdentity(), btVector3(0.3f, 0, 0)),
                                        false);
         }},
        {"and recomputed", [](btCompoundShape& c, Shapes&) { c.recalculateLocalAabb(); }},
        {"the first child moved back, recomputed at once",
         [](btCompoundShape& c, Shapes&) {
             if (c.getNumChildShapes() > 0) c.updateChildTransform(0, btTransform::getIdentity(), true);
         }},
        {"a margin", [](btCompoundShape& c, Shapes&) { c.setMargin(0.02f); }},
        {"scaled", [](btCompoundShape& c, Shapes&) { c.setLocalScaling(btVector3(2, 1, 0.5f)); }},
        {"the last child taken out by index",
         [](btCompoundShape& c, Shapes&) {
             if (c.getNumChildShapes() > 0) c.removeChildShapeByIndex(c.getNumChildShapes() - 1);
         }},
    };
    for (const Contents& c : contents) {
        Shapes keep;
        BodyShape ours;
        btCompoundShape bullets(true, 0);
        c.fill(ours, keep);
        c.fill(bullets, keep);
        ours.recalculateLocalAabb();
        bullets.recalculateLocalAabb();
        // One after another, each on top of the last; each compound has children of its own.
        for (const Change& change : changes) {
            change.apply(ours, keep);
            change.apply(bullets, keep);
            for (std::size_t i = 0; i < poses.size(); ++i) {
                btVector3 lo, hi, bulletLo, bulletHi;
                ours.getAabb(poses[i], lo, hi);
                bullets.getAabb(poses[i], bulletLo, bulletHi);
                EXPECT_TRUE(SameBits(lo, bulletLo) && SameBits(hi, bulletHi))
                    << c.what << ", " << change.what << ", pose " << i << ": " << Show(lo) << " / "
                    << Show(hi) << " against " << Show(bulletLo) << " / " << Show(bulletHi);
            }
        }
    }
}

}  // namespace
}  // namespace physics_test
