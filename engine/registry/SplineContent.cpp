#include "engine/registry/EngineContent.h"
#include "engine/spline/ExtrudedPathMesh.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

namespace Engine {

void RegisterSplineContent(ComponentRegistry& components) {
    components.Record<SplinePoint>("SplinePoint")
        .Field("position", &SplinePoint::position)
        .Field("size", &SplinePoint::size)
        .Field("normal", &SplinePoint::normal);
    components.Register<SplinePath>("SplinePath")
        .Field("type", &SplinePath::type, {{"CatmullRom", SplineType::CatmullRom}, {"Linear", SplineType::Linear}})
        .Field("samplesPerSegment", &SplinePath::samplesPerSegment).Range(1, 1024)
        // Rebuilt at once, so that a follower or mesh placed from it in the same file sees the
        // authored points rather than the default ones.
        .Property<std::vector<SplinePoint>>("points", [](SplinePath& p, std::vector<SplinePoint> points) {
            p.SetPoints(std::move(points));
            p.Rebuild();
        });

    components.Register<SplineFollower>("SplineFollower")
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("follow", &SplineFollower::follow)
        .Field("applyRotation", &SplineFollower::applyRotation)
        .Field("offset", &SplineFollower::offset)
        .Field("endBehaviour", &SplineFollower::endBehaviour,
               {{"Stop", EndBehaviour::Stop}, {"Loop", EndBehaviour::Loop}})
        // The path's points may be read after the follower's fields (it may come later in the file),
        // so the follower is placed again whenever the path it follows is rebuilt.
        .Property<Ref<SplinePath>>("path",
                                   [](SplineFollower& f, Ref<SplinePath> p) {
                                       f.SetPath(p.Get());
                                       if (SplinePath* path = p.Get()) {
                                           path->AddRebuildListener(f, [&f, path] {
                                               if (f.GetPath() == path) {
                                                   f.Rebuild();
                                               }
                                           });
                                       }
                                   })
        .Property("percent", &SplineFollower::SetPercent).Range(0, 1);

    components.Register<ExtrudedPathMesh>("ExtrudedPathMesh")
        .Field("width", &ExtrudedPathMesh::width).Range(0, 1e6)
        .Field("thickness", &ExtrudedPathMesh::thickness).Range(0, 1e6)
        .Field("uvTileLength", &ExtrudedPathMesh::uvTileLength)
        .Check([](const float& v) { return v > 0.f ? std::string() : std::string("expected a positive length"); })
        .Property<Ref<SplinePath>>("path", [](ExtrudedPathMesh& m, Ref<SplinePath> p) { m.SetPath(p.Get()); });
}

} // namespace Engine
