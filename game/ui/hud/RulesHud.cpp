/*
 * Keeps the bag counter, the no-bags warning and the girls' health pips in step with the level.
 * Event handlers only switch the whole display or assign and free pip rows; LateUpdate then reads
 * the current bag count and health and moves everything over its character. The rows are a fixed
 * set gathered in Awake, each holding one girl at most. Hiding the display keeps those
 * assignments, so a resumed level picks up where it stopped.
 */
#include "game/ui/hud/RulesHud.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/cameras/CameraSystem.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/characters/shopper/CharacterExtensionPoints.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/gameplay/girls/Girl.h"
#include "game/utilities/StringExtentions.h"

#include <algorithm>

namespace BrindleGames::Hud {

using EventSystem::EventManager;
using GamePlay::DesignElements::Girls::BaseGirl;

// Takes the direct children that have a RectTransform, in child order; that order decides which
// pips stay lit as the count falls.
void HealthPipRow::Collect() {
    collected = true;
    Engine::Transform& own = GetTransform();
    for (int i = 0; i < own.ChildCount(); ++i) {
        if (auto* pip = own.GetChild(i).GetSceneObject().GetComponent<Engine::RectTransform>()) {
            pips.push_back(pip);
        }
    }
}

void HealthPipRow::Show(int count) {
    // Collecting must come before the clamp: until then Capacity() is 0 and every count would
    // become 0.
    if (!collected) {
        Collect();
    }
    count = std::clamp(count, 0, Capacity());
    if (!GetSceneObject().ActiveSelf()) {
        GetSceneObject().SetActive(true);
    }
    // Called every frame for a tracked girl, so an unchanged count stops here without touching the
    // layout.
    if (count == shown) {
        return;
    }
    for (int i = 0; i < Capacity(); ++i) {
        Engine::RectTransform& pip = *pips[static_cast<size_t>(i)];
        if (pip.GetSceneObject().ActiveSelf() != (i < count)) {
            pip.GetSceneObject().SetActive(i < count);
        }
        // Centres the lit pips on the row's origin. With spacing 44, three pips stand at -44, 0
        // and 44, and two at -22 and 22.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.f) * spacing;
        pip.SetAnchoredPosition(Engine::Vec2(x, pip.AnchoredPosition().y));
    }
    shown = count;
}

void HealthPipRow::Hide() {
    // Show clamps its count to 0 or more, so -1 never matches and the next Show lays the row out
    // again.
    shown = -1;
    if (GetSceneObject().ActiveSelf()) {
        GetSceneObject().SetActive(false);
    }
}

void RulesHud::Awake() {
    for (HealthPipRow* row : GetSceneObject().GetComponentsInChildren<HealthPipRow>(true)) {
        rows.push_back({row, {}});
        row->Hide();
    }
    SetActive(bagCounter.Get(), false);
    SetActive(noBagsWarning.Get(), false);
}

void RulesHud::OnEnable() {
    EventManager::RegisterHandler<&RulesHud::OnGamePlaying>(this);
    EventManager::RegisterHandler<&RulesHud::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&RulesHud::OnGirlDoneChasing>(this);
    EventManager::RegisterHandler<&RulesHud::OnGirlDismissed>(this);
}

void RulesHud::OnDisable() {
    EventManager::UnregisterHandler<&RulesHud::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&RulesHud::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&RulesHud::OnGirlDoneChasing>(this);
    EventManager::UnregisterHandler<&RulesHud::OnGirlDismissed>(this);
}

void RulesHud::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    // A new level brings a new shopper; a resumed one keeps hers and the girls' rows.
    shopper = nullptr;
    SetShowing(true);
}

void RulesHud::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    // Paused or over: a resumed level shows the same girls again.
    SetShowing(false);
}

void RulesHud::OnGirlDoneChasing(const GamePlay::DesignElements::Events::GirlDoneChasingEvent& e) {
    BaseGirl* girl = e.Girl();
    // A girl who already holds a row is ignored, so a repeated event can't give her two. When
    // every row is taken, the loop below finds none and she goes without pips.
    if (!girl || PipsOver(*girl) >= 0) {
        return;
    }
    for (Tracked& t : rows) {
        if (!t.girl) {
            t.girl = girl;
            return; // shown from the next late update, where she stands then
        }
    }
}

void RulesHud::OnGirlDismissed(const GamePlay::DesignElements::Events::GirlDismissedEvent& e) {
    for (Tracked& t : rows) {
        // The first test skips free rows, which would otherwise match an event that carries no
        // girl.
        if (t.girl && t.girl.Get() == e.Girl()) {
            Release(t);
        }
    }
}

void RulesHud::Release(Tracked& t) {
    t.girl = nullptr;
    t.row->Hide();
}

// Showing turns on only the counter; the warning and the pip rows come back from LateUpdate, once
// it knows the bag count and each girl's health.
void RulesHud::SetShowing(bool value) {
    showing = value;
    SetActive(bagCounter.Get(), value);
    if (!value) {
        SetActive(noBagsWarning.Get(), false);
        for (Tracked& t : rows) {
            t.row->Hide();
        }
    }
    // Forces the next LateUpdate to rewrite the label and the warning, and keeps that first count
    // from popping the counter as if a bag had been added.
    shownBagCount = -1;
    punchLeft = 0.f;
    if (bagCounter) {
        bagCounter->GetTransform().SetLocalScale(Engine::Vec3(1.f));
    }
}

void RulesHud::SetActive(Engine::RectTransform* rect, bool value) {
    if (rect && rect->GetSceneObject().ActiveSelf() != value) {
        rect->GetSceneObject().SetActive(value);
    }
}

// Keeps the shopper it found until she is gone or inactive, then searches again; the result can
// still be null.
GamePlay::Characters::BaseCharacter* RulesHud::Shopper() {
    if (!shopper || !shopper->GetSceneObject().ActiveInHierarchy()) {
        shopper = GetEngine().FindFirstOfType<GamePlay::Characters::BaseCharacter>();
    }
    return shopper.Get();
}

void RulesHud::PlaceAt(Engine::RectTransform& rect, Engine::Vec3 world, Engine::Vec2 offset) {
    auto* cameras = Brindle::GetSystem<Cameras::CameraSystem>();
    if (!cameras) {
        return;
    }
    const Engine::Vec3 ui = cameras->FromMainWorldPointToUIWorldPoint(world);
    // The position is set first and the anchored position read back afterwards, so that the offset
    // is added in canvas units to the new spot. Adding it before would lose it.
    rect.GetTransform().SetPosition(Engine::Vec3(ui.x, ui.y, 0.f));
    Engine::Vec3 anchored = rect.AnchoredPosition3D();
    rect.SetAnchoredPosition3D(Engine::Vec3(anchored.x + offset.x, anchored.y + offset.y, 0.f));
}

void RulesHud::LateUpdate() {
    if (!showing) {
        return;
    }
    if (GamePlay::Characters::BaseCharacter* she = Shopper()) {
        const Engine::Vec3 feet = she->GetTransform().Position();
        const auto* bags = she->DummyBagController();
        const int count = bags ? bags->DummyBagCount() : 0;
        if (count != shownBagCount) {
            // Only a rise from a known count pops the counter; a lost bag or the first reading
            // just changes the label.
            if (shownBagCount >= 0 && count > shownBagCount) {
                punchLeft = counterPunchSeconds;
            }
            shownBagCount = count;
            if (bagCountText) {
                bagCountText->SetText(Utilities::Extentions::StringExtentions::ReplaceAll(
                    bagCountFormat, "{}", std::to_string(count)));
            }
            SetActive(noBagsWarning.Get(), count == 0);
        }
        if (bagCounter) {
            PlaceAt(*bagCounter, feet, counterOffset);
            if (punchLeft > 0.f) {
                punchLeft = std::max(0.f, punchLeft - GetEngine().GetTime().deltaTime);
                // t runs from 1 down to 0 as the time runs out. With a punch of 1.25 over 0.2
                // seconds, 0.1 seconds left gives t = 0.5 and a scale of 1.125; at 0 the scale is
                // exactly 1.
                const float t = counterPunchSeconds > 0.f ? punchLeft / counterPunchSeconds : 0.f;
                bagCounter->GetTransform().SetLocalScale(Engine::Vec3(1.f + (counterPunch - 1.f) * t));
            }
        }
        if (noBagsWarning && count == 0) {
            PlaceAt(*noBagsWarning, feet, warningOffset);
        }
    }
    for (Tracked& t : rows) {
        if (!t.girl) {
            continue;
        }
        BaseGirl* girl = t.girl.Get();
        // Only while she walks beside him: one sent off, or taken back to the pool for the next
        // level, is released here whether or not anyone said so.
        if (!girl->GetSceneObject().ActiveInHierarchy() || !girl->HealthController() ||
            !girl->MovementController() || !girl->MovementController()->IsChasingDone()) {
            Release(t);
            continue;
        }
        const int health = girl->HealthController()->CurrentHealth();
        // A girl without hits left gives up her row at once, before any dismissal event; the row
        // is then free for another girl.
        if (health <= 0) {
            Release(t);
            continue;
        }
        // Show runs every frame, which also brings the row back after SetShowing(false) hid it.
        t.row->Show(health);
        if (auto* rect = t.row->GetSceneObject().GetComponent<Engine::RectTransform>()) {
            PlaceAt(*rect, girl->HeadTransform().Position() + pipWorldOffset, pipOffset);
        }
    }
}

bool RulesHud::IsWarningShown() const {
    return noBagsWarning && noBagsWarning->GetSceneObject().ActiveInHierarchy();
}

// Separates a girl with no row (-1) from one whose row is assigned but not lit yet (0);
// OnGirlDoneChasing relies on this to spot duplicates.
int RulesHud::PipsOver(const BaseGirl& girl) const {
    for (const Tracked& t : rows) {
        if (t.girl && t.girl.Get() == &girl) {
            return std::max(0, t.row->Shown());
        }
    }
    return -1;
}

int RulesHud::RowsInUse() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const Tracked& t) { return !!t.girl; }));
}

const std::string& RulesHud::BagCountLabel() const {
    // Static, so the returned reference stays valid when there is no label.
    static const std::string none;
    return bagCountText ? bagCountText->text : none;
}

} // namespace BrindleGames::Hud
