#include "game/audio/MixerGroup.h"

namespace BrindleGames::AudioSystems {

std::shared_ptr<Engine::AudioMixerGroup> MixerGroup::Group() const {
    if (!_group) {
        // A parent that would close a loop is refused by the engine; the group then stands alone.
        _group = std::make_shared<Engine::AudioMixerGroup>(name.empty() ? Key() : name, gain);
        if (parent && parent != this) {
            _group->SetParent(parent->Group());
        }
    }
    return _group;
}

} // namespace BrindleGames::AudioSystems
