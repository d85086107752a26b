/*
 * Calls take one of two paths: to the device once Open has made it, or before that to the waiting
 * map, which holds the latest wish for each voice. The constructor publishes the object through a
 * file-wide pointer and hooks the page's listeners, whose first event comes back through
 * BagDashOpenAudio into Open. Open replays the map into the new device and empties it.
 */
#include "app/web/GestureAudioBackend.h"

#include <emscripten.h>

namespace WebApp {

namespace {

// The newest backend built, or null once that one is destroyed, so a late gesture finds nothing to
// open.
GestureAudioBackend* listening = nullptr;

// clang-format off
// touchend, pointerup, click and keydown are the events that let a page start its sound (touchstart
// is not). Capturing on the window sees them before the canvas does.
EM_JS(void, BagDashListenForGesture, (), {
    var names = ['touchend', 'pointerup', 'click', 'keydown'];
    var first = function () {
        // All four go at the first event, since a single tap can raise several of them.
        names.forEach(function (name) { window.removeEventListener(name, first, true); });
        _BagDashOpenAudio();
    };
    names.forEach(function (name) { window.addEventListener(name, first, true); });
});
// clang-format on

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void BagDashOpenAudio() {
    if (listening) {
        listening->Open();
    }
}

GestureAudioBackend::GestureAudioBackend() {
    listening = this;
    BagDashListenForGesture();
}

GestureAudioBackend::~GestureAudioBackend() {
    // A newer backend may have taken the pointer over, and must keep it.
    if (listening == this) {
        listening = nullptr;
    }
}

void GestureAudioBackend::Open() {
    if (device) {
        return;
    }
    device = std::make_unique<Engine::OpenAlAudioBackend>();
    // The pause is kept apart from the settings, so it is applied after the start, and only to a
    // voice the device accepted.
    for (auto& [id, voice] : waiting) {
        if (device->Start(id, voice.clip, voice.settings) && voice.paused) {
            device->SetPaused(id, true);
        }
    }
    waiting.clear();
}

bool GestureAudioBackend::Start(Engine::VoiceId id, const std::shared_ptr<const Engine::AudioClip>& clip,
                                const Engine::VoiceSettings& settings) {
    if (device) {
        return device->Start(id, clip, settings);
    }
    if (!clip) {
        return false;
    }
    // Starting an id again replaces its entry and forgets an earlier pause.
    waiting[id] = Waiting{clip, settings, false};
    return true;
}

void GestureAudioBackend::Stop(Engine::VoiceId id) {
    if (device) {
        device->Stop(id);
    } else {
        waiting.erase(id);
    }
}

void GestureAudioBackend::SetPaused(Engine::VoiceId id, bool paused) {
    if (device) {
        device->SetPaused(id, paused);
    } else if (auto it = waiting.find(id); it != waiting.end()) {
        it->second.paused = paused;
    }
}

void GestureAudioBackend::Apply(Engine::VoiceId id, const Engine::VoiceSettings& settings) {
    if (device) {
        device->Apply(id, settings);
    } else if (auto it = waiting.find(id); it != waiting.end()) {
        it->second.settings = settings;
    }
}

bool GestureAudioBackend::IsFinished(Engine::VoiceId id) const {
    if (device) {
        return device->IsFinished(id);
    }
    // Unknown voices are finished, as on the device; a waiting one has not begun.
    return waiting.find(id) == waiting.end();
}

double GestureAudioBackend::Position(Engine::VoiceId id) const {
    return device ? device->Position(id) : 0.0;
}

// Time before the device exists is not counted: 10 seconds of waiting do not move a voice on.
void GestureAudioBackend::Advance(double seconds) {
    if (device) {
        device->Advance(seconds);
    }
}

} // namespace WebApp
