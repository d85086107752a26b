// Plays the preset haptic patterns through the engine's haptics, only where the device supports them
// and the player has switched vibration on (off on a fresh install); holds that setting.
#pragma once

#include "engine/haptics/HapticPattern.h"
#include "game/framework/BaseSystem.h"

namespace BrindleGames::Vibration {

class VibrationSystem final : public BaseSystem<VibrationSystem> {
public:
    // Game time of the last haptic let through TriggerHaptic; shared by every instance so that the
    // limit holds across scenes.
    static inline double lastHapticTime = 0.0;
    // Apart by more than this many seconds of game time, or TriggerHaptic drops the request.
    static constexpr double MinHapticInterval = 0.05;

    bool IsVibrationEnabled() const { return isVibrationEnabled; }
    bool IsSupported() const { return isSupported; }

    void SetDefaults() override;
    void Initialize() override;
    std::span<const Save::SavedField> SavedFields() const override;

    bool IsHapticsSupported() const;

    void TriggerSelection() { TriggerHapticIfEnabled(Engine::HapticType::Selection); }
    void TriggerSuccess() { TriggerHapticIfEnabled(Engine::HapticType::Success); }
    void TriggerWarning() { TriggerHapticIfEnabled(Engine::HapticType::Warning); }
    void TriggerFailure() { TriggerHapticIfEnabled(Engine::HapticType::Failure); }
    void TriggerLight() { TriggerHapticIfEnabled(Engine::HapticType::LightImpact); }
    void TriggerMedium() { TriggerHapticIfEnabled(Engine::HapticType::MediumImpact); }
    void TriggerHeavy() { TriggerHapticIfEnabled(Engine::HapticType::HeavyImpact); }

    // The rate-limited form, for callers that may fire every frame.
    void TriggerHaptic(Engine::HapticType type);
    // Switching on confirms with one medium buzz; switching off gives none.
    bool ChangeVibrationStatus();

private:
    void TriggerHapticIfEnabled(Engine::HapticType type);

    bool isVibrationEnabled = true;
    bool isSupported = false;
};

} // namespace BrindleGames::Vibration
