/*
 * Gates haptic requests on two flags: isSupported, read from the haptics module in Initialize, and
 * the saved isVibrationEnabled. TriggerHaptic adds a time limit before it reaches
 * TriggerHapticIfEnabled, while the other triggers go there directly.
 */
#include "game/audio/VibrationSystem.h"

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/VibrationEvents.h"

namespace BrindleGames::Vibration {

namespace {
Engine::Haptics& HapticsOf(Engine::Engine& engine) { return engine.GetOrAddModule<Engine::Haptics>(); }
} // namespace

void VibrationSystem::SetDefaults() {
    BaseSystem<VibrationSystem>::SetDefaults();
    // Replaces the member initializer's value, which is true.
    isVibrationEnabled = false;
}

void VibrationSystem::Initialize() {
    BaseSystem<VibrationSystem>::Initialize();
    isSupported = IsHapticsSupported();
}

std::span<const Save::SavedField> VibrationSystem::SavedFields() const {
    static const Save::SavedField fields[] = {
        Save::SavedAs<&VibrationSystem::isVibrationEnabled>("Brindle.Vibration.IsVibrationEnabled"),
    };
    return fields;
}

bool VibrationSystem::IsHapticsSupported() const { return HapticsOf(GetEngine()).IsSupported(); }

void VibrationSystem::TriggerHapticIfEnabled(Engine::HapticType type) {
    if (isSupported && isVibrationEnabled) {
        HapticsOf(GetEngine()).Play(type);
    }
}

void VibrationSystem::TriggerHaptic(Engine::HapticType type) {
    if (!isVibrationEnabled) {
        return;
    }
    const double now = GetEngine().GetTime().time;
    // With the last haptic at 10.00, a request at 10.03 is dropped and one at 10.06 passes; a
    // dropped request does not move the time on.
    if (now - lastHapticTime > MinHapticInterval) {
        TriggerHapticIfEnabled(type);
        lastHapticTime = now;
    }
}

bool VibrationSystem::ChangeVibrationStatus() {
    // Flipped before the trigger call, so the buzz is judged by the new setting. That buzz neither
    // obeys nor updates the time limit.
    isVibrationEnabled = !isVibrationEnabled;
    EventSystem::EventManager::Send(VibrationChangeEvent::Create(isVibrationEnabled));
    TriggerHapticIfEnabled(Engine::HapticType::MediumImpact);
    return isVibrationEnabled;
}

} // namespace BrindleGames::Vibration
