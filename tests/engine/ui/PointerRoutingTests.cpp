/*
 * Checks which object receives a pointer event and in what order the events arrive. Listeners are
 * attached to elements and write into one journal that the fixture owns, so the order across
 * several objects can be compared as a single list. A test presses, moves and releases at screen
 * points and then takes the journal, which also empties it for the next step. The object that took
 * the press also gets the release and the drag, wherever the pointer has gone since.
 */
#include "UiTestSupport.h"

#include "engine/camera/Camera.h"

#include <stdexcept>

using namespace UiTests;

namespace {

// Writes every pointer event it hears into a shared journal, as "Label.Event".
class Listener : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The journal is kept by reference and shared between listeners, so it must stay alive for as
    // long as events can arrive.
    Listener(std::vector<std::string>& journal, std::string label) : journal(journal), label(std::move(label)) {}
    void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("Click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }

    std::vector<std::string>& journal;
    std::string label;
    // One entry for each event this listener heard, in the same order as its own journal lines.
    std::vector<Vec2> deltas;

private:
    void Note(const char* what, const PointerEventData& d) {
        journal.push_back(label + "." + what);
        deltas.push_back(d.delta);
    }
};

// Only hears presses, and fails while doing so.
class Thrower : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("press failed"); }
};

using Journal = std::vector<std::string>;

class Routing : public UiFixture {
protected:
    Journal journal;
    // Any component will do as the element, because the listener is added to the object that
    // component belongs to.
    Listener& ListenOn(Component& element, const std::string& label) {
        return element.GetSceneObject().AddComponent<Listener>(journal, label);
    }
    // Hands over the events so far and leaves an empty journal, so a later check sees just what
    // happened after this one.
    Journal Take() { return std::exchange(journal, {}); }
    static constexpr Vec2 Centre{540, 960};
};

} // namespace

TEST_F(Routing, TopMostTargetWinsAndANonRaycastImageIsSkipped) {
    Image& back = ImageAt("Back", Root(), {0, 0}, {400, 400});
    Image& front = ImageAt("Front", Root(), {0, 0}, {200, 200}); // later sibling: drawn on top
    Image& decoration = ImageAt("Sparkle", Root(), {0, 0}, {100, 100});
    decoration.raycastTarget = false;
    ListenOn(back, "Back");
    ListenOn(front, "Front");
    // The decoration listens as well, so a hit on it by mistake would show up in the journal.
    ListenOn(decoration, "Sparkle");

    Press(Centre);
    Release(Centre);
    EXPECT_EQ(Take(), (Journal{"Front.Down", "Front.Up", "Front.Click"}));

    Press({540 + 150, 960}); // outside the front image, inside the back one
    Release({540 + 150, 960});
    EXPECT_EQ(Take(), (Journal{"Back.Down", "Back.Up", "Back.Click"}));

    Press({10, 10}); // nothing there
    Release({10, 10});
    EXPECT_TRUE(Take().empty());
}

// The screen image fills the whole display, so the sorting orders decide: 10 beats 0 at first,
// then 20 beats 10.
TEST_F(Routing, HigherSortingOrderWinsOverHierarchyOrder) {
    SceneObject& popupCanvas = engine.CreateObject("PopUpCanvas");
    popupCanvas.AddComponent<Canvas>().sortingOrder = 10;
    ListenOn(ImageAt("PopUp", popupCanvas.GetTransform(), {0, 0}, {200, 200}), "PopUp");
    ListenOn(ImageAt("Screen", Root(), {0, 0}, {1080, 1920}), "Screen");
    canvas->sortingOrder = 0;
    Press(Centre);
    EXPECT_EQ(Take(), (Journal{"PopUp.Down"}));
    canvas->sortingOrder = 20;
    // The release still goes to the pop-up, which took the press. It gets no click, because the
    // screen image is now the one under the pointer.
    Release(Centre);
    Press(Centre);
    EXPECT_EQ(Take(), (Journal{"PopUp.Up", "Screen.Down"}));
}

// A group that does not block lets the press through to the image behind it, and so does an
// inactive window. With blocking on, the button inside the window takes it.
TEST_F(Routing, BlockedRaycastsFallThroughToWhatIsBelow) {
    ListenOn(ImageAt("Game", Root(), {0, 0}, {1080, 1920}), "Game");
    RectTransform& window = Element("Window", Root(), {0, 0}, {600, 600});
    auto& group = window.GetSceneObject().AddComponent<CanvasGroup>();
    ListenOn(ImageAt("Button", window.GetTransform(), {0, 0}, {200, 200}), "Button");

    group.blocksRaycasts = false;
    Press(Centre);
    Release(Centre);
    EXPECT_EQ(Take(), (Journal{"Game.Down", "Game.Up", "Game.Click"}));

    group.blocksRaycasts = true;
    Press(Centre);
    Release(Centre);
    EXPECT_EQ(Take(), (Journal{"Button.Down", "Button.Up", "Button.Click"}));

    window.GetSceneObject().SetActive(false);
    Press(Centre);
    EXPECT_EQ(Take(), (Journal{"Game.Down"}));
}

TEST_F(Routing, EventsGoToTheNearestHandlerAmongParents) {
    RectTransform& surface = Element("InputSurface", Root(), {0, 0}, {1080, 1920});
    ListenOn(surface, "Surface");
    // The surface has nothing to hit by itself. This child takes the raycast but has no handlers,
    // so the events climb to its parent.
    ImageAt("Graphic", surface.GetTransform(), {0, 0}, {1080, 1920});
    Press(Centre);
    Release(Centre);
    EXPECT_EQ(Take(), (Journal{"Surface.Down", "Surface.Up", "Surface.Click"}));
}

// A press followed by one move of the given length. At a pixel ratio of 1 a move of 10 pixels
// already counts as a drag and 9 does not; at a ratio of 2 the limit is higher, so 15 pixels is
// still a click.
struct ThresholdCase {
    const char* name;
    float pixelRatio;
    float moveBy;
    bool drags;
};

class DragThreshold : public Routing, public testing::WithParamInterface<ThresholdCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, DragThreshold,
                         testing::Values(ThresholdCase{"SmallMoveIsAClick", 1.f, 9.f, false},
                                         ThresholdCase{"AtTheThresholdIsADrag", 1.f, 10.f, true},
                                         ThresholdCase{"LongMoveIsADrag", 1.f, 40.f, true},
                                         ThresholdCase{"DenseScreenNeedsALongerMove", 2.f, 15.f, false},
                                         ThresholdCase{"DenseScreenDrag", 2.f, 25.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DragThreshold, DecidesBetweenClickAndDrag) {
    engine.GetScreen().pixelRatio = GetParam().pixelRatio;
    ListenOn(ImageAt("Surface", Root(), {0, 0}, {1080, 1920}), "S");
    // The factors 0.6 and 0.8 form a direction of length 1, so the pointer travels moveBy in
    // total. For 10 pixels that is 6 and 8 on the axes: the distance counts, not either axis
    // alone.
    Vec2 end = Centre + Vec2(GetParam().moveBy * 0.6f, GetParam().moveBy * 0.8f);
    Press(Centre);
    MoveTo(end);
    Release(end);
    // A drag replaces the click, and the release is reported before the end of the drag.
    Journal expected = GetParam().drags ? Journal{"S.Down", "S.BeginDrag", "S.Drag", "S.Up", "S.EndDrag"}
                                        : Journal{"S.Down", "S.Up", "S.Click"};
    EXPECT_EQ(Take(), expected);
}

TEST_F(Routing, DragStaysWithTheObjectThatBeganItAndDeltasAreSinceThePreviousEvent) {
    Image& handle = ImageAt("Handle", Root(), {0, 0}, {100, 100});
    Image& other = ImageAt("Other", Root(), {300, 0}, {100, 100});
    Listener& h = ListenOn(handle, "Handle");
    ListenOn(other, "Other");

    Press(Centre);
    // This one move passes the threshold and causes both BeginDrag and the first Drag.
    MoveTo(Centre + Vec2(20, 0));
    MoveTo(Centre + Vec2(300, 0)); // over the other image now
    Release(Centre + Vec2(310, 0));
    EXPECT_EQ(Take(), (Journal{"Handle.Down", "Handle.BeginDrag", "Handle.Drag", "Handle.Drag", "Handle.Up",
                               "Handle.EndDrag"}));
    ASSERT_EQ(h.deltas.size(), 6u);
    // Entries 1, 3 and 5 are BeginDrag, the second Drag and EndDrag. Their deltas come from the
    // steps 0 to 20, 20 to 300 and 300 to 310, not from the distance to the press.
    EXPECT_EQ(h.deltas[1], Vec2(20, 0));
    EXPECT_EQ(h.deltas[3], Vec2(280, 0));
    EXPECT_EQ(h.deltas[5], Vec2(10, 0));
}

// A click needs press and release on the same object. B hears nothing at all, since the release
// goes to the object that was pressed.
TEST_F(Routing, ReleasingOverAnotherObjectIsNoClick) {
    ListenOn(ImageAt("A", Root(), {-200, 0}, {100, 100}), "A");
    ListenOn(ImageAt("B", Root(), {200, 0}, {100, 100}), "B");
    // Jump without a move event in between, so no drag can begin.
    Press(Centre + Vec2(-200, 0));
    Release(Centre + Vec2(200, 0));
    EXPECT_EQ(Take(), (Journal{"A.Down", "A.Up"}));
}

TEST_F(Routing, PointersAreTrackedSeparatelyAndThePrimaryPositionIsReadable) {
    ListenOn(ImageAt("Left", Root(), {-300, 0}, {200, 200}), "Left");
    ListenOn(ImageAt("Right", Root(), {300, 0}, {200, 200}), "Right");
    Press(Centre + Vec2(-300, 0), 0);
    Press(Centre + Vec2(300, 0), 1);
    // Five pixels are below the drag threshold, so the right pointer still ends in a click.
    MoveTo(Centre + Vec2(300, 5), 1);
    EXPECT_EQ(ui.PointerPosition(), Centre + Vec2(-300, 0)); // the first finger stays primary
    Release(Centre + Vec2(-300, 0), 0);
    Release(Centre + Vec2(300, 5), 1);
    EXPECT_EQ(Take(), (Journal{"Left.Down", "Right.Down", "Left.Up", "Left.Click", "Right.Up", "Right.Click"}));

    MoveTo({12, 34}); // hovering mouse
    EXPECT_EQ(ui.PointerPosition(), Vec2(12, 34));
    // No event is sent here; the tick reads the position from the input state.
    engine.Input().primaryPosition = {70, 80}; // a platform that only reports the state
    engine.Tick(0.016f);
    EXPECT_EQ(ui.PointerPosition(), Vec2(70, 80));
}

TEST_F(Routing, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Image& surface = ImageAt("Surface", Root(), {0, 0}, {1080, 1920});
    // Added before the listener and on the same object, so the exception comes from a handler of
    // the very press that the listener must still hear.
    surface.GetSceneObject().AddComponent<Thrower>();
    ListenOn(surface, "S");
    LogCapture log;
    Press(Centre);
    EXPECT_EQ(Take(), (Journal{"S.Down"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "press failed"));
}

// In front of a camera the canvas no longer lies in screen pixels, so a hit has to be worked out
// through the camera. The image sits in the lower left corner: (100, 100) must hit it and (500,
// 500) must miss.
TEST_F(Routing, CameraCanvasReceivesPointersThroughItsCamera) {
    SceneObject& cameraObject = engine.CreateObject("UI Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.lens.orthographicSize = 10.f;
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(&camera);
    Image& corner = ImageAt("Corner", Root(), {0, 0}, {200, 200});
    RectTransform* rect = corner.GetRectTransform();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({0, 0});
    ListenOn(corner, "Corner");

    Press({100, 100});
    // Sent as pointer 1 because pointer 0 is still held down.
    Press({500, 500}, 1);
    EXPECT_EQ(Take(), (Journal{"Corner.Down"}));
}
