/*
 * Describes the rigidbody and three collider shapes to the component registry. One helper adds the
 * settings the shapes have in common, and each shape then chains its own dimensions. The checks
 * answer with an empty string for an acceptable value and with an error text otherwise.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/EngineContent.h"

namespace Engine {

namespace {
// Works for a collider class C that has these four members, and hands the builder back so that the
// caller can go on chaining. A field added here becomes authorable on every shape registered
// through it.
template <class C> TypeBuilder<C> ColliderFields(TypeBuilder<C> type) {
    type.Field("center", &C::center)
        .Field("isTrigger", &C::isTrigger)
        .Field("friction", &C::friction).Range(0, 1e3)
        .Field("bounciness", &C::bounciness).Range(0, 1);
    return type;
}

// Zero fails as well as negative numbers, and so does NaN, whose comparison is false.
std::string Positive(const float& v) { return v > 0.f ? std::string() : "expected a positive number"; }
} // namespace

void RegisterPhysicsContent(ComponentRegistry& components) {
    // Mass must be above zero because acceleration is force divided by mass, whereas either drag
    // may be 0.
    components.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass).Check(Positive)
        .Field("drag", &Rigidbody::drag).Range(0, 1e6)
        .Field("angularDrag", &Rigidbody::angularDrag).Range(0, 1e6)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("detectCollisions", &Rigidbody::detectCollisions)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
               {{"Discrete", CollisionDetectionMode::Discrete},
                {"Continuous", CollisionDetectionMode::Continuous},
                {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
                {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}})
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity).Range(0, 1e6);

    ColliderFields(components.Register<BoxCollider>("BoxCollider"))
        .Field("size", &BoxCollider::size)
        .Check([](const Vec3& v) {
            // A zero edge is accepted, so a flat box of 2, 0, 2 passes while 2, -1, 2 fails.
            return v.x >= 0.f && v.y >= 0.f && v.z >= 0.f ? std::string() : std::string("expected no negative edge");
        });
    ColliderFields(components.Register<SphereCollider>("SphereCollider"))
        .Field("radius", &SphereCollider::radius).Range(0, 1e6);
    ColliderFields(components.Register<CapsuleCollider>("CapsuleCollider"))
        .Field("radius", &CapsuleCollider::radius).Range(0, 1e6)
        .Field("height", &CapsuleCollider::height).Range(0, 1e6)
        .Field("direction", &CapsuleCollider::direction,
               {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
}

} // namespace Engine
