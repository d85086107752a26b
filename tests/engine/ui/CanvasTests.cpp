#include "UiTestSupport.h"

#include "engine/ui/SafeAreaPanel.h"

using namespace UiTests;

namespace {

struct GroupSetting {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

struct GroupCase {
    const char* name;
    GroupSetting outer, inner;
    CanvasGroupState expected;
};

class Groups : public UiFixture, public testing::WithParamInterface<GroupCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, Groups,
    testing::Values(GroupCase{"AlphasMultiply", {0.5f}, {0.4f}, {0.2f, true, true}},
                    GroupCase{"OuterNotInteractableWins", {1, false}, {1, true}, {1, false, true}},
                    GroupCase{"InnerNotBlockingWins", {1, true, true}, {1, true, false}, {1, true, false}},
                    GroupCase{"OuterNotBlockingWins", {0.5f, true, false}, {1, true, true}, {0.5f, true, false}},
                    GroupCase{"IgnoreParentGroupsCutsTheChain", {0.1f, false, false}, {0.8f, true, true, true},
                              {0.8f, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

void Apply(CanvasGroup& g, const GroupSetting& s) {
    g.alpha = s.alpha;
    g.interactable = s.interactable;
    g.blocksRaycasts = s.blocksRaycasts;
    g.ignoreParentGroups = s.ignoreParentGroups;
}

} // namespace

TEST_P(Groups, EffectiveValuesCombineDownTheTree) {
    RectTransform& window = Element("Window", Root(), {0, 0}, {500, 500});
    RectTransform& panel = Element("Panel", window.GetTransform(), {0, 0}, {300, 300});
    RectTransform& label = Element("Label", panel.GetTransform(), {0, 0}, {100, 50});
    Apply(window.GetSceneObject().AddComponent<CanvasGroup>(), GetParam().outer);
    Apply(panel.GetSceneObject().AddComponent<CanvasGroup>(), GetParam().inner);

    CanvasGroupState state = EffectiveCanvasGroup(label.GetSceneObject());
    EXPECT_FLOAT_EQ(state.alpha, GetParam().expected.alpha);
    EXPECT_EQ(state.interactable, GetParam().expected.interactable);
    EXPECT_EQ(state.blocksRaycasts, GetParam().expected.blocksRaycasts);
}

TEST_F(UiFixture, DisabledCanvasGroupsDoNotCount) {
    RectTransform& window = Element("Window", Root(), {0, 0}, {500, 500});
    auto& group = window.GetSceneObject().AddComponent<CanvasGroup>();
    group.alpha = 0.f;
    group.blocksRaycasts = false;
    group.SetEnabled(false);
    CanvasGroupState state = EffectiveCanvasGroup(window.GetSceneObject());
    EXPECT_FLOAT_EQ(state.alpha, 1.f);
    EXPECT_TRUE(state.blocksRaycasts);
}

TEST_F(UiFixture, SafeAreaPanelFitsTheSafeAreaAndFollowsItsChanges) {
    engine.GetScreen().safeArea = {0, 100, 1080, 1700}; // a notch at the top, a bar at the bottom
    SceneObject& panelObject = engine.CreateObject("SafeArea", &Root());
    panelObject.AddComponent<RectTransform>();
    panelObject.AddComponent<SafeAreaPanel>();
    auto* rect = panelObject.GetComponent<RectTransform>();
    RectTransform& popup = Element("PopUp", panelObject.GetTransform(), {0, 0}, {200, 200});
    popup.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    popup.SetPivot({0.5f, 1.f});
    popup.SetAnchoredPosition({0, 0});

    auto corners = rect->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0.f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100.f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1080.f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1800.f, 1e-3f);
    EXPECT_NEAR(popup.GetWorldCorners()[1].y, 1800.f, 1e-3f);

    engine.GetScreen().safeArea = {0, 0, 1080, 1920};
    engine.Tick(0.016f);
    EXPECT_NEAR(rect->GetWorldCorners()[2].y, 1920.f, 1e-3f);
    EXPECT_NEAR(popup.GetWorldCorners()[1].y, 1920.f, 1e-3f); // children move with the panel
}
