// The headless audio device: plays nothing, but keeps every voice's position moving with the
// frame time so that sounds end when they should, and records what was started for tests.
// Headless runs play thousands of levels through it, so the record is bounded: the last
// RecordCapacity starts in a ring plus a count per clip, all storage taken on the first start.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class SilentAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;
        bool paused = false;
        bool finished = false;
    };
    struct Record {
        std::shared_ptr<const AudioClip> clip; // keeps clipName alive
        std::string_view clipName;
        double time = 0.0; // backend clock when it started
        VoiceSettings settings;
    };
    // More than a whole level plays, so a test reading one level back sees every start.
    static constexpr size_t RecordCapacity = 4096;
    static constexpr size_t VoiceCapacity = 64;

    // The kept records, oldest first.
    class PlayLog {
    public:
        class Iterator {
        public:
            Iterator(const PlayLog* log, size_t i) : log(log), i(i) {}
            const Record& operator*() const { return (*log)[i]; }
            const Record* operator->() const { return &(*log)[i]; }
            Iterator& operator++() {
                ++i;
                return *this;
            }
            bool operator==(const Iterator& o) const { return i == o.i; }

        private:
            const PlayLog* log;
            size_t i;
        };
        explicit PlayLog(const SilentAudioBackend& owner) : owner(owner) {}
        size_t size() const { return owner.records.size(); }
        bool empty() const { return owner.records.empty(); }
        const Record& operator[](size_t i) const {
            const size_t n = owner.records.size();
            // Once full, the oldest record is the one the next start overwrites.
            return owner.records[n < RecordCapacity ? i : (owner.next + i) % n];
        }
        const Record& back() const { return (*this)[size() - 1]; }
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, size()}; }

    private:
        const SilentAudioBackend& owner;
    };

    bool Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
               const VoiceSettings& settings) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void Apply(VoiceId id, const VoiceSettings& settings) override;
    bool IsFinished(VoiceId id) const override;
    double Position(VoiceId id) const override;
    void Advance(double seconds) override;

    // The voice as the device last heard of it, or null once stopped. Valid until the next start or stop.
    const Voice* Find(VoiceId id) const;
    int VoiceCount() const { return static_cast<int>(voices.size()); }
    PlayLog Played() const { return PlayLog(*this); }
    // Every start since the device was made, and those of one clip, however many the ring lost.
    long long PlayCount() const { return playCount; }
    long long PlayCount(std::string_view clipName) const;
    double Clock() const { return clock; }

private:
    Voice* FindVoice(VoiceId id);

    std::vector<std::pair<VoiceId, Voice>> voices;
    std::vector<Record> records;
    size_t next = 0; // the slot the next start writes once the ring is full
    std::map<std::string, long long, std::less<>> playsByClip;
    long long playCount = 0;
    double clock = 0.0;
};

} // namespace Engine
