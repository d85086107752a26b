#include "game/audio/MusicSystem.h"

#include "game/audio/BlankText.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/AudioEvents.h"

namespace BrindleGames::AudioSystems::Musics {

void MusicSystem::Initialize() {
    BaseSystem<MusicSystem>::Initialize();
    staticAudioSource = std::make_unique<StaticAudioSource<Music>>(AudioMixerGroup(), &GetTransform());
    for (const Music* music : musicList) {
        if (music) {
            music->Clip();
        }
    }
}

std::span<const Save::SavedField> MusicSystem::SavedFields() const {
    // Static because the returned span only points at the array, which must outlive this call.
    static const Save::SavedField fields[] = {
        Save::SavedAs<&MusicSystem::isMusicEnabled>("Brindle.Music.IsMusicEnabled"),
    };
    return fields;
}

std::shared_ptr<Engine::AudioMixerGroup> MusicSystem::AudioMixerGroup() const {
    return musicMixerGroup ? musicMixerGroup->Group() : nullptr;
}

Engine::AudioSource* MusicSystem::AudioSource() const {
    return staticAudioSource ? staticAudioSource->AudioSource() : nullptr;
}

const Music* MusicSystem::GetMusicData(std::string_view name, MusicType musicType) const {
    // A name that is not blank wins and the type is then ignored: an empty name with Music1
    // searches by type, while "Theme" with Music1 matches only a piece called "Theme".
    const bool byType = IsNullOrWhiteSpace(name);
    for (const Music* music : musicList) {
        if (music && (byType ? music->type == musicType : music->name == name)) {
            return music;
        }
    }
    return nullptr;
}

void MusicSystem::Play(std::string_view name, MusicType musicType) {
    const Music* music = GetMusicData(name, musicType);
    Engine::AudioSource* source = AudioSource();
    if (music) {
        // Kept while music is off too, so that switching it on plays what the game asked for.
        wanted = music;
    }
    if (!music || !isMusicEnabled || !source) {
        return;
    }
    if (music->Clip() != source->clip || !source->IsPlaying()) {
        PlayPiece(*music);
    }
}

void MusicSystem::PlayPiece(const Music& music) {
    staticAudioSource->Play(music, false);
    // A piece authored to loop plays on; the authored flag is what decides.
    if (Engine::AudioSource* source = AudioSource()) {
        source->loop = music.Loop();
    }
}

void MusicSystem::Pause() {
    Engine::AudioSource* source = AudioSource();
    if (source && source->IsPlaying()) {
        source->Pause();
    }
}

void MusicSystem::UnPause(std::string_view name, MusicType musicType) {
    Engine::AudioSource* source = AudioSource();
    if (!source || source->IsPlaying()) {
        return;
    }
    const Music* music = GetMusicData(name, musicType);
    // The clip is compared so that resuming one piece cannot wake another that was left paused on
    // the shared source.
    if (music && isMusicEnabled && music->Clip() == source->clip) {
        source->UnPause();
    }
}

void MusicSystem::Stop() {
    wanted = nullptr;
    if (Engine::AudioSource* source = AudioSource()) {
        source->Stop();
    }
}

// Music switched back on goes on with the piece the game last asked for: resumed where it was paused,
// or started when music was off when it was asked for. A piece that has ended stays ended.
void MusicSystem::Resume() {
    Engine::AudioSource* source = AudioSource();
    if (!wanted || !source || source->IsPlaying()) {
        return;
    }
    if (source->clip != wanted->Clip()) {
        PlayPiece(*wanted);
    } else if (source->IsPaused()) {
        source->UnPause();
    }
}

bool MusicSystem::ChangeMusicStatus() {
    isMusicEnabled = !isMusicEnabled;
    EventSystem::EventManager::Send(Sounds::MusicStatusChangedEvent::Create(isMusicEnabled));
    if (isMusicEnabled) {
        Resume();
    } else {
        Pause();
    }
    return isMusicEnabled;
}

} // namespace BrindleGames::AudioSystems::Musics
