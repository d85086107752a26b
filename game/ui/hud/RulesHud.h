// The rules a player must see while she walks: how many bags the shopper carries (a counter under
// her feet), a warning when she carries none and so cannot hide from his next turn, and the hits
// left on every girl walking with the guy (pips over her head, gone once she leaves). Everything
// drawn is authored in the canvas's template; the labels change only when their number does.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
class Text;
}

namespace BrindleGames::GamePlay::Characters {
class BaseCharacter;
}
namespace BrindleGames::GamePlay::DesignElements::Girls {
class BaseGirl;
}

namespace BrindleGames::Hud {

// A row of pips over one girl's head: one pip (a child object) per hit she can still take, the
// shown ones centred over her.
class HealthPipRow final : public Engine::Component {
public:
    float spacing = 44.f; // editor-set: canvas units between pip centres

    // Shows the first `count` pips (at most the row's own); the rest go out.
    void Show(int count);
    void Hide();
    int Shown() const { return shown; }
    int Capacity() const { return static_cast<int>(pips.size()); }
    bool IsShown() const { return shown >= 0; }

private:
    void Collect();
    std::vector<Engine::RectTransform*> pips;
    bool collected = false;
    int shown = -1; // -1: the row is off
};

class RulesHud final : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::RectTransform> bagCounter;
    Engine::Ref<Engine::Text> bagCountText;
    // "{}" stands for the number of bags she carries.
    std::string bagCountFormat = "{}";
    Engine::Ref<Engine::RectTransform> noBagsWarning;
    // Where the counter and the warning stand: canvas units from her feet on the screen.
    Engine::Vec2 counterOffset{0.f, -80.f};
    Engine::Vec2 warningOffset{0.f, -170.f};
    // Where a girl's pips stand: world units above her head, then canvas units on the screen.
    Engine::Vec3 pipWorldOffset{0.f, 0.35f, 0.f};
    Engine::Vec2 pipOffset{0.f, 0.f};
    // A bag more pops the counter to this scale, easing back over the time.
    float counterPunch = 1.25f;
    float counterPunchSeconds = 0.2f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnGirlDoneChasing(const GamePlay::DesignElements::Events::GirlDoneChasingEvent& e);
    void OnGirlDismissed(const GamePlay::DesignElements::Events::GirlDismissedEvent& e);

    bool IsShowing() const { return showing; }
    // The count the counter shows now (-1 before it first shows one).
    int ShownBagCount() const { return shownBagCount; }
    bool IsWarningShown() const;
    // The pips shown over a girl, or -1 when she has no row.
    int PipsOver(const GamePlay::DesignElements::Girls::BaseGirl& girl) const;
    int RowsInUse() const;
    const std::string& BagCountLabel() const;
    // The counter's pop for a bag more is under way.
    bool IsPunching() const { return punchLeft > 0.f; }

private:
    struct Tracked {
        HealthPipRow* row = nullptr;
        Engine::Ref<GamePlay::DesignElements::Girls::BaseGirl> girl;
    };
    void SetShowing(bool value);
    void Release(Tracked& t);
    GamePlay::Characters::BaseCharacter* Shopper();
    void PlaceAt(Engine::RectTransform& rect, Engine::Vec3 world, Engine::Vec2 offset);
    void SetActive(Engine::RectTransform* rect, bool value);

    std::vector<Tracked> rows;
    Engine::Ref<GamePlay::Characters::BaseCharacter> shopper;
    bool showing = false;
    int shownBagCount = -1;
    float punchLeft = 0.f;
};

} // namespace BrindleGames::Hud
