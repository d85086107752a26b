/*
 * Adds sound, music, camera shake and the win effect to gameplay by listening to its events. While
 * the component is enabled, each event reaches a handler that plays the sound named in the
 * matching field; a kick also shakes the camera and a win also places an effect at the shopper.
 * The gameplay code needs no knowledge of these cues. Systems are looked up at the moment of use,
 * and a cue whose system is absent is skipped without an error.
 */
#include "game/ui/GameplayCues.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/audio/MusicSystem.h"
#include "game/audio/SoundSystem.h"
#include "game/characters/cameras/CameraSystem.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/flow/GamePlayPoolSystem.h"
#include "game/flow/WinFXPoolController.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/ui/feedback/Confetti.h"

namespace BrindleGames::Feedback {

using EventSystem::EventManager;
namespace DesignEvents = GamePlay::DesignElements::Events;
namespace CharacterEvents = GamePlay::Characters::Events;

// Every handler registered here has its counterpart in OnDisable. Keep the two lists equal: one
// left registered would go on receiving events while the component is disabled, and registering it
// again on the next enable would come on top of that.
void GameplayCues::OnEnable() {
    EventManager::RegisterHandler<&GameplayCues::OnGamePlaying>(this);
    EventManager::RegisterHandler<&GameplayCues::OnBagCollected>(this);
    EventManager::RegisterHandler<&GameplayCues::OnThrowStarted>(this);
    EventManager::RegisterHandler<&GameplayCues::OnThrown>(this);
    EventManager::RegisterHandler<&GameplayCues::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&GameplayCues::OnGameFailed>(this);
    EventManager::RegisterHandler<&GameplayCues::OnStairBagDropped>(this);
    EventManager::RegisterHandler<&GameplayCues::OnKick>(this);
    EventManager::RegisterHandler<&GameplayCues::OnGameWon>(this);
}

void GameplayCues::OnDisable() {
    EventManager::UnregisterHandler<&GameplayCues::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnBagCollected>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnThrowStarted>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnThrown>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnGameFailed>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnStairBagDropped>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnKick>(this);
    EventManager::UnregisterHandler<&GameplayCues::OnGameWon>(this);
}

// The common path of all the one-shot sounds. An empty name means the cue is silent, so a sound
// can be switched off in the content without touching the code.
void GameplayCues::Play(const std::string& sound) {
    if (sound.empty()) {
        return;
    }
    if (auto* sounds = Brindle::GetSystem<AudioSystems::Sounds::SoundSystem>()) {
        sounds->PlayUI(nullptr, sound, AudioSystems::Sounds::SoundType::None);
    }
}

// The same piece already playing goes on: the music runs on from level to level.
void GameplayCues::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    // With no piece named, whatever is playing is left alone rather than stopped.
    if (music.empty()) {
        return;
    }
    if (auto* musics = Brindle::GetSystem<AudioSystems::Musics::MusicSystem>()) {
        musics->Play(music, AudioSystems::Musics::MusicType::None);
    }
}

// Plays once for each collected bag, as the event comes per bag.
void GameplayCues::OnBagCollected(const DesignEvents::ShoppingBagCollectedEvent&) {
    Play(pickupSound);
}
// Marks the start of the throw; the hit has its own sound in OnThrown, when the bag arrives.
void GameplayCues::OnThrowStarted(const DesignEvents::DummyShoppingBagThrowStartedEvent&) {
    Play(throwSound);
}
// The event comes when a thrown bag reaches the girl it was thrown at: every hit, the one that
// sends her away included (her dismissal comes a frame earlier and has no sound of its own, so that hit is
// not heard twice).
void GameplayCues::OnThrown(const DesignEvents::DummyShoppingBagThrownEvent&) {
    Play(hitSound);
}
void GameplayCues::OnSuspectStarted(const GamePlay::Managers::Events::SuspectStartedEvent&) {
    Play(warningSound);
}
// Only adds the sound: the music is not stopped here.
void GameplayCues::OnGameFailed(const GameStates::GameFailedEvent&) {
    Play(caughtSound);
}
void GameplayCues::OnStairBagDropped(const CharacterEvents::CharacterStairBagDroppedEvent&) {
    Play(stairSound);
}

// The sound and the shake are independent, so either can be left out in the content.
void GameplayCues::OnKick(const CharacterEvents::CharacterReachedLevelEndTopEvent&) {
    Play(kickSound);
    // A duration of 0 turns the shake off. The camera system is tested first, so a scene without
    // one still gets the kick sound.
    if (auto* cameras = Brindle::GetSystem<Cameras::CameraSystem>(); cameras && kickShakeDuration > 0.f) {
        cameras->Shake(nullptr, kickShakeDuration, kickShakeStrength, kickShakeVibrato, kickShakeRandomness,
                       true);
    }
}

// The sound plays even when the effect cannot be shown. The effect needs four things: the pool
// system, its win effect controller, a template on that controller and a shopper in the scene. If
// one is missing it is left out.
void GameplayCues::OnGameWon(const GameStates::GameWonEvent&) {
    Play(winSound);
    auto* pools = Brindle::GetSystem<GamePlay::Pools::GamePlayPoolSystem>();
    // Each lookup depends on the one before, so a missing pool system simply gives a null
    // controller for the test below.
    auto* winFx = pools ? pools->GetPoolManager<GamePlay::Pools::WinFXPoolController>() : nullptr;
    auto* shopper = GetEngine().FindFirstOfType<GamePlay::Characters::BaseCharacter>();
    if (winFx && winFx->winFXTemplate && shopper) {
        // The offset is added in world axes to the shopper's position at the moment of winning, so
        // the effect's place does not depend on which way the shopper faces.
        winFx->SetWinFx(shopper->GetTransform().Position() + winEffectOffset,
                        Engine::Quat(1.f, 0.f, 0.f, 0.f));
    }
}

// Registers the cue component and the confetti with the fields that content may set. Each Range
// belongs to the Field just before it, so a new field must not be put between the two.
void RegisterCuesContent(Engine::ComponentRegistry& components, Engine::AssetRegistry&) {
    components.Register<GameplayCues>("GameplayCues")
        .Field("pickupSound", &GameplayCues::pickupSound)
        .Field("throwSound", &GameplayCues::throwSound)
        .Field("hitSound", &GameplayCues::hitSound)
        .Field("warningSound", &GameplayCues::warningSound)
        .Field("caughtSound", &GameplayCues::caughtSound)
        .Field("stairSound", &GameplayCues::stairSound)
        .Field("kickSound", &GameplayCues::kickSound)
        .Field("winSound", &GameplayCues::winSound)
        .Field("music", &GameplayCues::music)
        .Field("kickShakeDuration", &GameplayCues::kickShakeDuration)
        .Range(0, 10)
        .Field("kickShakeStrength", &GameplayCues::kickShakeStrength)
        .Range(0, 10)
        .Field("kickShakeVibrato", &GameplayCues::kickShakeVibrato)
        .Range(1, 100)
        .Field("kickShakeRandomness", &GameplayCues::kickShakeRandomness)
        .Range(0, 180)
        .Field("winEffectOffset", &GameplayCues::winEffectOffset);
    // The lifetime range starts at 0.1, which keeps zero out of it, while the speeds, gravity and
    // spin are given no range.
    components.Register<Confetti>("Confetti")
        .Field("lifetime", &Confetti::lifetime)
        .Range(0.1, 30)
        .Field("upSpeedMin", &Confetti::upSpeedMin)
        .Field("upSpeedMax", &Confetti::upSpeedMax)
        .Field("outSpeed", &Confetti::outSpeed)
        .Field("gravity", &Confetti::gravity)
        .Field("spinDegreesPerSecond", &Confetti::spinDegreesPerSecond);
}

} // namespace BrindleGames::Feedback
