/*
 * Builds each registered component type from JSON content and checks that its fields arrive in the
 * live object. A table row holds the type, its fields as text and a check; the fixture pastes the
 * first two into a template beside helper objects, instantiates it and passes the objects to the
 * check. A second test compares the table with the registry, so a component without a row fails.
 * The remaining tests cover defaults and the errors for bad values, whose paths depend on the
 * order of objects in the template text.
 */
#include "RegistryTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BlendShapes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolPrewarm.h"
#include "engine/spline/ExtrudedPathMesh.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <set>

namespace RegistryTest {
namespace {

// The object under test and the objects its references may name.
struct Built {
    // These are plain references into the instantiated tree, so they are good only until the
    // holder is destroyed at the end of the case.
    SceneObject& root;
    SceneObject& cam;
    SceneObject& path;
    SceneObject& fill;
    SceneObject& target;
};

// One row of the table. The fields are JSON text for an object, and the check runs on the instance
// made from them.
struct Case {
    const char* type;
    const char* fields;
    std::function<void(const Built&)> check;
};

// Throws instead of returning null, because the checks use the result at once. GoogleTest reports
// the exception as a failure and leaves the test, so the rows after it are not run.
template <class T> T& Get(SceneObject& o) {
    T* c = o.GetComponent<T>();
    if (!c) {
        throw std::runtime_error("component missing");
    }
    return *c;
}

// Compares with a small tolerance, for vectors that may have gone through arithmetic on the way.
void ExpectVec(Vec3 got, Vec3 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

// A new component type needs a row here. A check can rely on the objects named Cam, Path, Fill and
// Target, which Make puts next to the tested one, and reference fields use those names.
const Case kCases[] = {
    {"RectTransform",
     R"({"anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "pivot": [0, 1], "anchoredPosition": [10, 20],
         "sizeDelta": [-20, 40]})",
     [](const Built& b) {
         auto& r = Get<RectTransform>(b.root);
         // Values such as 0.25 and 0.75 have exact binary forms, so these can be compared for
         // equality.
         EXPECT_EQ(r.AnchorMin(), Vec2(0, 0.25f));
         EXPECT_EQ(r.AnchorMax(), Vec2(1, 0.75f));
         EXPECT_EQ(r.Pivot(), Vec2(0, 1));
         EXPECT_EQ(r.SizeDelta(), Vec2(-20, 40));
         EXPECT_NEAR(r.AnchoredPosition().x, 10.f, 1e-4f);
         EXPECT_NEAR(r.AnchoredPosition().y, 20.f, 1e-4f);
     }},
    {"Canvas",
     R"({"renderMode": "ScreenSpaceCamera", "planeDistance": 5, "sortingOrder": 3, "overrideSorting": true,
         "worldCamera": "Cam", "scaler": {"mode": "ConstantPixelSize", "referenceResolution": [720, 1280],
         "matchWidthOrHeight": 1, "scaleFactor": 2}})",
     [](const Built& b) {
         auto& c = Get<Canvas>(b.root);
         EXPECT_EQ(c.RenderMode(), RenderMode::ScreenSpaceCamera);
         EXPECT_FLOAT_EQ(c.PlaneDistance(), 5.f);
         EXPECT_EQ(c.sortingOrder, 3);
         EXPECT_TRUE(c.overrideSorting);
         // The field names an object, and the reference resolves to the component of the wanted
         // type on it, here the Camera on Cam.
         EXPECT_EQ(c.WorldCamera(), b.cam.GetComponent<Camera>());
         // The nested object in the text fills the member of the same name, one level down.
         EXPECT_EQ(c.scaler.mode, CanvasScaleMode::ConstantPixelSize);
         EXPECT_EQ(c.scaler.referenceResolution, Vec2(720, 1280));
         EXPECT_FLOAT_EQ(c.scaler.matchWidthOrHeight, 1.f);
         EXPECT_FLOAT_EQ(c.scaler.scaleFactor, 2.f);
     }},
    {"CanvasGroup",
     R"({"alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true})",
     [](const Built& b) {
         auto& g = Get<CanvasGroup>(b.root);
         EXPECT_FLOAT_EQ(g.alpha, 0.5f);
         EXPECT_FALSE(g.interactable);
         EXPECT_FALSE(g.blocksRaycasts);
         EXPECT_TRUE(g.ignoreParentGroups);
     }},
    {"Image",
     R"({"color": "#FF0000", "raycastTarget": false, "sprite": "ui/Button", "type": "Filled", "cornerRadius": 12,
         "fillAmount": 0.25, "preserveAspect": true})",
     [](const Built& b) {
         auto& i = Get<Image>(b.root);
         // Six hex digits give no alpha, so it becomes 1.
         EXPECT_EQ(i.color, Color(1, 0, 0, 1));
         EXPECT_FALSE(i.raycastTarget);
         // The sprite stays a key in text form, unlike the clip and controller fields further
         // down, which resolve to loaded assets.
         EXPECT_EQ(i.sprite, "ui/Button");
         EXPECT_EQ(i.type, ImageType::Filled);
         EXPECT_FLOAT_EQ(i.cornerRadius, 12.f);
         EXPECT_FLOAT_EQ(i.fillAmount, 0.25f);
         EXPECT_TRUE(i.preserveAspect);
     }},
    {"Text",
     R"({"text": "Hi", "font": "fonts/Bold", "fontSize": 48, "characterSpacing": 5, "alignment": "BottomRight",
         "wordWrap": false, "color": [0, 0, 1]})",
     [](const Built& b) {
         auto& t = Get<Text>(b.root);
         EXPECT_EQ(t.text, "Hi");
         EXPECT_EQ(t.font, "fonts/Bold");
         EXPECT_FLOAT_EQ(t.fontSize, 48.f);
         EXPECT_FLOAT_EQ(t.characterSpacing, 5.f);
         EXPECT_EQ(t.alignment, TextAlignment::BottomRight);
         EXPECT_FALSE(t.wordWrap);
         // The same colour type also takes a list; three numbers leave alpha at 1.
         EXPECT_EQ(t.color, Color(0, 0, 1, 1));
     }},
    {"Button", R"({"interactable": false})",
     [](const Built& b) { EXPECT_FALSE(Get<Button>(b.root).interactable); }},
    {"Toggle", R"({"isOn": false, "graphic": "Fill", "interactable": false})",
     [](const Built& b) {
         auto& t = Get<Toggle>(b.root);
         EXPECT_FALSE(t.IsOn());
         EXPECT_FALSE(t.interactable);
         // The text names only the object Fill; the Image on it is what the toggle shows and
         // hides.
         EXPECT_EQ(t.graphic.Get(), b.fill.GetComponent<Image>());
         EXPECT_FALSE(b.fill.GetComponent<Image>()->Enabled()) << "the check mark follows the authored state";
     }},
    {"Slider",
     R"({"value": 15, "minValue": 10, "maxValue": 20, "wholeNumbers": true, "fillRect": "Fill", "handleRect": "Fill",
         "interactable": false})",
     [](const Built& b) {
         auto& s = Get<Slider>(b.root);
         // In the text the value stands before its range. Applied in that order, 15 would meet the
         // default maximum of 1 instead of 20, so the range has to be in place first.
         EXPECT_FLOAT_EQ(s.Value(), 15.f) << "the value is set after its range";
         EXPECT_FLOAT_EQ(s.minValue, 10.f);
         EXPECT_FLOAT_EQ(s.maxValue, 20.f);
         EXPECT_TRUE(s.wholeNumbers);
         EXPECT_FALSE(s.interactable);
         // Both rects name the same object, which is allowed: each field resolves on its own.
         EXPECT_EQ(s.fillRect.Get(), b.fill.GetComponent<RectTransform>());
         EXPECT_EQ(s.handleRect.Get(), b.fill.GetComponent<RectTransform>());
     }},
    {"SafeAreaPanel", "{}", [](const Built& b) { EXPECT_TRUE(b.root.GetComponent<SafeAreaPanel>()); }},
    {"Camera",
     R"({"lens": {"projection": "Orthographic", "fieldOfView": 40, "orthographicSize": 7, "nearClipPlane": 0.1,
         "farClipPlane": 300}, "viewport": {"x": 0.5, "y": 0, "width": 0.5, "height": 1}, "depth": 2,
         "clearFlags": "DepthOnly", "backgroundColor": "#000000", "cullingMask": 4294967295})",
     [](const Built& b) {
         auto& c = Get<Camera>(b.root);
         EXPECT_TRUE(c.Orthographic());
         EXPECT_FLOAT_EQ(c.lens.fieldOfView, 40.f);
         EXPECT_FLOAT_EQ(c.lens.orthographicSize, 7.f);
         EXPECT_FLOAT_EQ(c.lens.nearClipPlane, 0.1f);
         EXPECT_FLOAT_EQ(c.lens.farClipPlane, 300.f);
         // The rectangle is written with named members here, whereas vectors are lists.
         EXPECT_EQ(c.viewport, (Rect{0.5f, 0.f, 0.5f, 1.f}));
         EXPECT_FLOAT_EQ(c.depth, 2.f);
         EXPECT_EQ(c.clearFlags, CameraClearFlags::DepthOnly);
         EXPECT_EQ(c.backgroundColor, Color(0, 0, 0, 1));
         // 4294967295 has all 32 bits set and does not fit a signed int, so the mask has to be
         // read as unsigned.
         EXPECT_EQ(c.cullingMask, 0xffffffffu);
     }},
    {"VirtualCamera",
     R"({"priority": 20, "body": {"cameraDistance": 12, "xDamping": 0, "yDamping": 0.5, "zDamping": 2,
         "screenX": 0.4, "screenY": 0.6, "trackedObjectOffset": [0, 1, 0]}, "lookAtOffset": [0, 2, 0],
         "aimDamping": 0.3, "lookAtWeight": 0.25, "follow": "Target", "lookAt": "Cam"})",
     [](const Built& b) {
         auto& v = Get<VirtualCamera>(b.root);
         EXPECT_EQ(v.priority, 20);
         EXPECT_FLOAT_EQ(v.body.cameraDistance, 12.f);
         // Three separate fields, xDamping, yDamping and zDamping, come back as one vector in that
         // order.
         ExpectVec(v.body.Damping(), {0.f, 0.5f, 2.f});
         EXPECT_FLOAT_EQ(v.body.screenX, 0.4f);
         EXPECT_FLOAT_EQ(v.body.screenY, 0.6f);
         ExpectVec(v.body.trackedObjectOffset, {0, 1, 0});
         ExpectVec(v.lookAtOffset, {0, 2, 0});
         EXPECT_FLOAT_EQ(v.aimDamping, 0.3f);
         EXPECT_FLOAT_EQ(v.lookAtWeight, 0.25f);
         // Transform references work by object name too. Target carries no components of its own
         // in the text, and its transform is still found.
         EXPECT_EQ(v.Follow(), &b.target.GetTransform());
         EXPECT_EQ(v.LookAt(), &b.cam.GetTransform());
     }},
    {"CameraBrain", "{}", [](const Built& b) { EXPECT_TRUE(b.root.GetComponent<CameraBrain>()); }},
    {"Rigidbody",
     R"({"mass": 2, "drag": 0.1, "angularDrag": 0.2, "useGravity": false, "isKinematic": true,
         "detectCollisions": false, "collisionDetectionMode": "ContinuousSpeculative", "maxAngularVelocity": 7})",
     [](const Built& b) {
         auto& r = Get<Rigidbody>(b.root);
         EXPECT_FLOAT_EQ(r.mass, 2.f);
         EXPECT_FLOAT_EQ(r.drag, 0.1f);
         EXPECT_FLOAT_EQ(r.angularDrag, 0.2f);
         EXPECT_FALSE(r.useGravity);
         EXPECT_TRUE(r.isKinematic);
         EXPECT_FALSE(r.detectCollisions);
         // Enum fields are written by name, and the spelling in the text has to match the
         // enumerator.
         EXPECT_EQ(r.collisionDetectionMode, CollisionDetectionMode::ContinuousSpeculative);
         EXPECT_FLOAT_EQ(r.maxAngularVelocity, 7.f);
     }},
    {"BoxCollider",
     R"({"center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true, "friction": 0.2, "bounciness": 0.5})",
     [](const Built& b) {
         auto& c = Get<BoxCollider>(b.root);
         // The centre and size are lists of x, y and z, local to the object that carries the
         // collider.
         ExpectVec(c.center, {0, 1, 0});
         ExpectVec(c.size, {2, 3, 4});
         EXPECT_TRUE(c.isTrigger);
         EXPECT_FLOAT_EQ(c.friction, 0.2f);
         EXPECT_FLOAT_EQ(c.bounciness, 0.5f);
     }},
    {"SphereCollider", R"({"radius": 1.5, "center": [1, 0, 0]})",
     [](const Built& b) {
         auto& c = Get<SphereCollider>(b.root);
         EXPECT_FLOAT_EQ(c.radius, 1.5f);
         ExpectVec(c.center, {1, 0, 0});
     }},
    {"CapsuleCollider", R"({"radius": 0.3, "height": 1.8, "direction": "Z", "isTrigger": true})",
     [](const Built& b) {
         auto& c = Get<CapsuleCollider>(b.root);
         EXPECT_FLOAT_EQ(c.radius, 0.3f);
         EXPECT_FLOAT_EQ(c.height, 1.8f);
         // The axis is an enum as well, written as a single letter.
         EXPECT_EQ(c.direction, CapsuleDirection::Z);
         EXPECT_TRUE(c.isTrigger);
     }},
    {"SplinePath",
     R"({"type": "Linear", "samplesPerSegment": 4,
         "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 10], "size": 2, "normal": [1, 0, 0]}]})",
     [](const Built& b) {
         auto& p = Get<SplinePath>(b.root);
         EXPECT_EQ(p.type, SplineType::Linear);
         EXPECT_EQ(p.samplesPerSegment, 4);
         // Stops here on a wrong count, because the lines below read the second point.
         ASSERT_EQ(p.PointCount(), 2);
         EXPECT_FLOAT_EQ(p.GetPoint(1).size, 2.f);
         ExpectVec(p.GetPoint(1).normal, {1, 0, 0});
         // The path is linear from z = 0 to z = 10, so the length is 10; the tolerance leaves room
         // for adding up samples.
         EXPECT_NEAR(p.LocalLength(), 10.f, 1e-3f);
     }},
    {"SplineFollower",
     R"({"path": "Path", "percent": 0.5, "followSpeed": 3, "follow": false, "applyRotation": false,
         "offset": [0, 1, 0], "endBehaviour": "Loop"})",
     [](const Built& b) {
         auto& f = Get<SplineFollower>(b.root);
         EXPECT_EQ(f.GetPath(), b.path.GetComponent<SplinePath>());
         // Despite its name the field is a fraction from 0 to 1, so 0.5 is the middle of the path.
         EXPECT_FLOAT_EQ(f.GetPercent(), 0.5f);
         EXPECT_FLOAT_EQ(f.followSpeed, 3.f);
         EXPECT_FALSE(f.follow);
         EXPECT_FALSE(f.applyRotation);
         ExpectVec(f.offset, {0, 1, 0});
         EXPECT_EQ(f.endBehaviour, EndBehaviour::Loop);
         // Placed on the authored path, although the path's points are read after the follower's fields.
         ExpectVec(b.root.GetTransform().Position(), {0, 1, 5});
     }},
    {"ExtrudedPathMesh", R"({"path": "Path", "width": 3, "thickness": 0.5, "uvTileLength": 2})",
     [](const Built& b) {
         auto& m = Get<ExtrudedPathMesh>(b.root);
         EXPECT_EQ(m.GetPath(), b.path.GetComponent<SplinePath>());
         EXPECT_FLOAT_EQ(m.width, 3.f);
         EXPECT_FLOAT_EQ(m.thickness, 0.5f);
         EXPECT_FLOAT_EQ(m.uvTileLength, 2.f);
         // The mesh has to be there as soon as the object is made, since the test does not tick
         // the engine first.
         EXPECT_FALSE(m.Mesh().indices.empty());
     }},
    {"Animator",
     R"({"controller": "anim/Shopper", "speed": 2, "writeDefaults": false, "useUnscaledTime": true})",
     [](const Built& b) {
         auto& a = Get<Animator>(b.root);
         // The lines below go through the controller, so a null one ends the check here.
         ASSERT_TRUE(a.Controller());
         EXPECT_EQ(a.Controller()->name, "Shopper");
         // The animator is in its starting state before any tick.
         EXPECT_EQ(a.CurrentStateName(), "Idle");
         EXPECT_FLOAT_EQ(a.speed, 2.f);
         EXPECT_FALSE(a.writeDefaults);
         EXPECT_TRUE(a.useUnscaledTime);
     }},
    {"BlendShapes", R"({"weights": [50, 10], "shapeNames": ["Smile", "Blink"]})",
     [](const Built& b) {
         auto& s = Get<BlendShapes>(b.root);
         ASSERT_EQ(s.BlendShapeCount(), 2);
         EXPECT_EQ(s.BlendShapeName(1), "Blink");
         // Weights and names are two lists matched by index: 50 belongs to Smile and 10 to Blink.
         // The weights come first in the text, so they have to hold until the names are known.
         EXPECT_FLOAT_EQ(s.GetBlendShapeWeight("Smile"), 50.f);
         EXPECT_FLOAT_EQ(s.GetBlendShapeWeight("Blink"), 10.f);
     }},
    {"AudioSource",
     R"({"clip": "audio/Beep", "outputAudioMixerGroup": "audio/Sound", "volume": 0.5, "pitch": 1.5, "loop": true,
         "mute": true, "playOnAwake": false, "spatialBlend": 1, "rolloffMode": "Custom", "minDistance": 2,
         "maxDistance": 50, "customRolloffCurve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]},
         "dopplerLevel": 0, "spread": 90, "priority": 10, "panStereo": -1, "reverbZoneMix": 0.5})",
     [](const Built& b) {
         auto& s = Get<AudioSource>(b.root);
         ASSERT_TRUE(s.clip);
         EXPECT_EQ(s.clip->FrameCount(), 800);
         ASSERT_TRUE(s.outputAudioMixerGroup);
         // The key audio/Sound finds the asset, while Name() gives the group's own name, so the
         // two need not agree.
         EXPECT_EQ(s.outputAudioMixerGroup->Name(), "Effects");
         EXPECT_FLOAT_EQ(s.volume, 0.5f);
         EXPECT_FLOAT_EQ(s.pitch, 1.5f);
         EXPECT_TRUE(s.loop);
         EXPECT_TRUE(s.mute);
         EXPECT_FALSE(s.playOnAwake);
         EXPECT_FLOAT_EQ(s.spatialBlend, 1.f);
         EXPECT_EQ(s.rolloffMode, AudioRolloffMode::Custom);
         EXPECT_FLOAT_EQ(s.minDistance, 2.f);
         EXPECT_FLOAT_EQ(s.maxDistance, 50.f);
         ASSERT_EQ(s.customRolloffCurve.keys.size(), 2u);
         // The curve falls from 1 at time 0 to 0 at time 0.5, so halfway, at 0.25, it gives 0.5.
         EXPECT_FLOAT_EQ(s.customRolloffCurve.Evaluate(0.25f), 0.5f);
         EXPECT_FLOAT_EQ(s.dopplerLevel, 0.f);
         EXPECT_FLOAT_EQ(s.spread, 90.f);
         EXPECT_EQ(s.priority, 10);
         EXPECT_FLOAT_EQ(s.panStereo, -1.f);
         EXPECT_FLOAT_EQ(s.reverbZoneMix, 0.5f);
     }},
    {"AudioListener", "{}", [](const Built& b) { EXPECT_TRUE(b.root.GetComponent<AudioListener>()); }},
    {"PoolPrewarm", R"({"entries": [{"template": "ui/Hud", "count": 2}]})",
     [](const Built& b) {
         auto& p = Get<PoolPrewarm>(b.root);
         ASSERT_EQ(p.entries.size(), 1u);
         // The entry's source is used as a pointer below, so it has to have resolved.
         ASSERT_TRUE(p.entries[0].source);
         EXPECT_EQ(p.entries[0].source->Key(), "ui/Hud");
         // Both copies are parked in the engine's pool without a Spawn or a tick.
         EXPECT_EQ(ObjectPool::Of(p.GetEngine()).InactiveCount(*p.entries[0].source), 2) << "made when it woke";
     }},
};

// Adds a template builder to the registry fixture, whose engine, component registry and error list
// the tests share within one test.
class ComponentFields : public RegistryFixture {
protected:
    // The tested component first, on "Subject", then the objects its references may name.
    const ContentTemplate* Make(const std::string& key, const std::string& type, const std::string& fields) {
        // The type and fields are pasted in as they are, so the fields must be the text of a JSON
        // object. Subject has to stay the first child with one component: the error tests expect
        // paths starting with /children/0/components/0. It also comes before the objects it names,
        // so each reference points forward to something read later.
        return TemplateFromText(key, R"({"name": "Holder", "children": [
              {"name": "Subject", "components": [{"type": ")" +
                                         type + R"(", "fields": )" + fields + R"(}]},
              {"name": "Cam", "components": [{"type": "Camera"}]},
              {"name": "Path", "components": [{"type": "SplinePath", "fields": {"type": "Linear",
                  "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 10]}]}}]},
              {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
              {"name": "Target"}]})");
    }
};

// Runs the whole table in one engine, with one instance alive at a time.
TEST_F(ComponentFields, EveryTypeIsMadeFromContentWithItsFields) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        // Clears what an earlier row left, so that a failure prints only its own errors.
        errors.Clear();
        // The type is part of the key, which gives each row a template of its own.
        const ContentTemplate* t = Make(std::string("Case") + c.type, c.type, c.fields);
        ASSERT_TRUE(t) << errors.ToString();
        SceneObject& holder = engine.Instantiate(*t);
        Transform& rt = holder.GetTransform();
        // The results of Find are used unchecked, so these names have to match those in Make.
        Built built{rt.Find("Subject")->GetSceneObject(), rt.Find("Cam")->GetSceneObject(),
                    rt.Find("Path")->GetSceneObject(), rt.Find("Fill")->GetSceneObject(),
                    rt.Find("Target")->GetSceneObject()};
        c.check(built);
        // Destroyed at once, because this loop does not tick the engine. Otherwise a row's
        // objects, such as a second Camera or AudioListener, would still be there for the next
        // one.
        engine.DestroyImmediate(holder);
    }
}

// Guards the table itself: registering a component without adding a row fails here and names the
// type.
TEST_F(ComponentFields, TheTableCoversEveryRegisteredComponent) {
    std::set<std::string> tested;
    for (const Case& c : kCases) {
        tested.insert(c.type);
    }
    for (int i = 0; i < components.Count(); ++i) {
        const ContentType& type = components.At(i);
        // The registry also holds content types of other kinds, which need no row.
        if (type.Kind() == ContentKind::Component) {
            EXPECT_TRUE(tested.count(type.Name())) << type.Name() << " has no case";
        }
    }
}

TEST_F(ComponentFields, LeftOutFieldsKeepTheClassDefaults) {
    const ContentTemplate* t = Make("Defaults", "Slider", "{}");
    ASSERT_TRUE(t) << errors.ToString();
    // Slider has defaults that are easy to tell apart: a number that is not zero, a flag that is
    // true and a reference that is empty.
    auto& s = Get<Slider>(engine.Instantiate(*t).GetTransform().Find("Subject")->GetSceneObject());
    EXPECT_FLOAT_EQ(s.maxValue, 1.f);
    EXPECT_TRUE(s.interactable);
    EXPECT_FALSE(s.fillRect);
}

// Covers each way a value can be wrong: an unknown enum name, a wrong JSON type, a number out of
// range, a reference to the wrong kind of object or asset, a list that is too short and a misspelt
// field.
TEST_F(ComponentFields, BadValuesAreReportedWithFilePathAndExpectation) {
    struct Bad {
        const char* type;
        const char* fields;
        // The path is compared in full, but the message only in part.
        const char* path;
        const char* message;
    } bad[] = {
        {"Image", R"({"type": "Stretched"})", "/children/0/components/0/fields/type",
         "expected one of Simple, Sliced, Tiled, Filled, got 'Stretched'"},
        {"Camera", R"({"lens": {"projection": "Fisheye"}})",
         "/children/0/components/0/fields/lens/projection",
         "expected one of Perspective, Orthographic, got 'Fisheye'"},
        {"Canvas", R"({"renderMode": 2})", "/children/0/components/0/fields/renderMode",
         "the name of a RenderMode"},
        {"Rigidbody", R"({"collisionDetectionMode": "Fast"})",
         "/children/0/components/0/fields/collisionDetectionMode",
         "expected one of Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative, got 'Fast'"},
        {"CanvasGroup", R"({"alpha": 2})", "/children/0/components/0/fields/alpha",
         "expected a value from 0 to 1, got 2"},
        {"Rigidbody", R"({"mass": 0})", "/children/0/components/0/fields/mass", "expected a positive number"},
        {"Camera", R"({"cullingMask": 1.5})", "/children/0/components/0/fields/cullingMask",
         "expected a whole number"},
        {"Canvas", R"({"worldCamera": "Fill"})", "/children/0/components/0/fields/worldCamera",
         "has no component that is a Camera"},
        {"Animator", R"({"controller": "audio/Beep"})", "/children/0/components/0/fields/controller",
         "is a AudioClipAsset, expected a AnimatorControllerAsset"},
        {"RectTransform", R"({"anchorMin": [0]})", "/children/0/components/0/fields/anchorMin", "expected"},
        {"Text", R"({"fontsize": 3})", "/children/0/components/0/fields/fontsize",
         "unknown field 'fontsize' of Text"},
    };
    int i = 0;
    for (const Bad& b : bad) {
        SCOPED_TRACE(std::string(b.type) + " " + b.fields);
        errors.Clear();
        // A key of its own for each row, which also gives the file name expected in the error: row
        // 0 is Bad0 and templates/Bad0.json.
        std::string key = "Bad" + std::to_string(i++);
        // No template comes back, so even a reference without the right component, such as
        // worldCamera naming Fill, is refused before anything is instantiated here.
        EXPECT_FALSE(Make(key, b.type, b.fields));
        // Exactly one error: a bad value must not bring others after it. Stopping here also
        // protects the reads of errors[0] below.
        ASSERT_EQ(errors.Count(), 1) << errors.ToString();
        EXPECT_EQ(errors[0].file, "templates/" + key + ".json");
        EXPECT_EQ(errors[0].path, b.path);
        EXPECT_NE(errors[0].message.find(b.message), std::string::npos) << errors[0].message;
    }
}

TEST_F(ComponentFields, AnUnknownTypeNamesItself) {
    EXPECT_FALSE(Make("Unknown", "Imagee", "{}"));
    ASSERT_EQ(errors.Count(), 1) << errors.ToString();
    // The path ends in type, so it points at the misspelt name and not at the component as a
    // whole.
    EXPECT_EQ(errors[0].path, "/children/0/components/0/type");
    EXPECT_NE(errors[0].message.find("unknown component type 'Imagee'"), std::string::npos)
        << errors[0].message;
}

} // namespace
} // namespace RegistryTest
