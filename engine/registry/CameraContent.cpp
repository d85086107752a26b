/*
 * Describes cameras, virtual cameras and the camera brain to the component registry. The
 * rectangle, the lens and the framing transposer are records, authored nested inside a component's
 * field, while scene references and the culling mask are converted by small lambdas. A range or
 * check belongs to the field or property just before it in the chain.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/registry/EngineContent.h"

#include <cmath>

namespace Engine {

void RegisterCameraContent(ComponentRegistry& components) {
    components.Record<Rect>("Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    // fieldOfView stops short of 0 and 180 degrees, where a perspective projection breaks down
    // because the tangent of half the angle becomes zero or unbounded.
    components.Record<CameraLens>("CameraLens")
        .Field("projection", &CameraLens::projection,
               {{"Perspective", CameraProjection::Perspective},
                {"Orthographic", CameraProjection::Orthographic}})
        .Field("fieldOfView", &CameraLens::fieldOfView)
        .Range(0.01, 179)
        .Field("orthographicSize", &CameraLens::orthographicSize)
        .Field("nearClipPlane", &CameraLens::nearClipPlane)
        .Field("farClipPlane", &CameraLens::farClipPlane);
    // Clear flags are matched by the names listed, so a new enum value cannot be authored until it
    // is added here.
    components.Register<Camera>("Camera")
        .Field("lens", &Camera::lens)
        .Field("viewport", &Camera::viewport)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags,
               {{"SolidColor", CameraClearFlags::SolidColor},
                {"DepthOnly", CameraClearFlags::DepthOnly},
                {"Nothing", CameraClearFlags::Nothing}})
        .Field("backgroundColor", &Camera::backgroundColor)
        // A 32-bit mask does not fit an int; authored as a whole number.
        .Property<double>("cullingMask",
                          [](Camera& c, double mask) { c.cullingMask = static_cast<uint32_t>(mask); })
        .Range(0, 4294967295.0)
        .Check([](const double& mask) {
            // Together with the range, this leaves only values that a uint32_t holds exactly: 5
            // passes and 5.5 is refused, as is NaN, which equals nothing. A double represents
            // every 32-bit integer without rounding, so no mask bit is lost on the way.
            return mask == std::floor(mask) ? std::string() : std::string("expected a whole number");
        });

    // The three dampings are limited separately; distance, screen position and offset carry no
    // limit here.
    components.Record<FramingTransposer>("FramingTransposer")
        .Field("cameraDistance", &FramingTransposer::cameraDistance)
        .Field("xDamping", &FramingTransposer::xDamping)
        .Range(0, 1e4)
        .Field("yDamping", &FramingTransposer::yDamping)
        .Range(0, 1e4)
        .Field("zDamping", &FramingTransposer::zDamping)
        .Range(0, 1e4)
        .Field("screenX", &FramingTransposer::screenX)
        .Field("screenY", &FramingTransposer::screenY)
        .Field("trackedObjectOffset", &FramingTransposer::trackedObjectOffset);
    components.Register<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("body", &VirtualCamera::body)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("aimDamping", &VirtualCamera::aimDamping)
        .Range(0, 1e4)
        .Field("lookAtWeight", &VirtualCamera::lookAtWeight)
        .Range(0, 1)
        .Property<Ref<SceneObject>>(
            "follow",
            [](VirtualCamera& v, Ref<SceneObject> o) { v.SetFollow(o ? &o->GetTransform() : nullptr); })
        .Property<Ref<SceneObject>>("lookAt", [](VirtualCamera& v, Ref<SceneObject> o) {
            // An empty reference passes null, as it does for follow; otherwise the camera is given
            // the object's transform rather than the object itself.
            v.SetLookAt(o ? &o->GetTransform() : nullptr);
        });

    components.Register<CameraBrain>("CameraBrain");
}

} // namespace Engine
