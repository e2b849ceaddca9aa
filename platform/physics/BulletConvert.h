#pragma once
// Engine <-> Bullet value conversions. Components are copied as they are: Bullet's math does not depend on
// handedness, so engine positions and rotations keep their meaning (no axis is flipped).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Non-unit input is normalised; a zero quaternion becomes identity.
inline btQuaternion ToBt(const Quaternion& q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    const btScalar len2 = r.length2();
    if (!(len2 > btScalar(1e-12))) return btQuaternion::getIdentity();
    if (btFabs(len2 - 1) > btScalar(1e-6)) r /= btSqrt(len2);
    return r;
}
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace engine::physics_detail
