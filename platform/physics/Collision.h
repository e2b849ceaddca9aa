#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other side of the contact, seen from the receiver.
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"
#include "physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its attached body, null when static
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, or the collider's when static
    Vector3 relativeVelocity;          // the other's velocity minus the receiver's, before the contact response
    Vector3 impulse;                   // total contact impulse on the receiver over the step
    std::vector<ContactPoint> contacts;  // normals point towards the receiver; empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Out of range gives a zero point.
    ContactPoint GetContact(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < contacts.size() ? contacts[static_cast<std::size_t>(index)]
                                                                                 : ContactPoint{};
    }
    int GetContacts(std::vector<ContactPoint>& out) const {
        out = contacts;
        return contactCount();
    }
};

}  // namespace engine
