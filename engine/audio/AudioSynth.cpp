/*
 * Reads a JSON description of a tone, checks it strictly and renders it to mono samples.
 * ParseSynthDescription fills a SynthDescription, and Notes expands that into one description per
 * note, or a single one for a plain sweep. FramesOf decides each note's length, both when the
 * buffer is sized and when Render fills it, so the two must keep using the same function.
 * SynthesizeClip renders at once, while SynthesizeClipLater hands the same work to the clip as a
 * callback.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::json;

constexpr double Pi = 3.14159265358979323846;

// Holds a reference to the caller's error string, so that checks can be chained with || and the
// first one to fail leaves its message there.
struct Reader {
    std::string& error;

    // The result is always false, which lets callers report and leave in one return statement.
    bool Fail(const std::string& key, const std::string& what) {
        error = "synth " + key + ": " + what;
        return false;
    }

    bool OnlyKeys(const Json& object, const std::string& prefix, std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            // A misspelt optional key would otherwise go unnoticed and leave its default in force.
            for (const char* k : known) {
                found = found || it.key() == k;
            }
            if (!found) {
                return Fail(prefix + it.key(), "unknown key");
            }
        }
        return true;
    }

    // An optional number within [low, high] (or (low, high] when lowOpen).
    bool Number(const Json& object, const char* key, const std::string& prefix, double low, double high,
                bool lowOpen, float& out) {
        // An absent key leaves out as it was, so the caller must put the default there first.
        auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        const std::string range = std::string(lowOpen ? "(" : "[") + Format(low) + ", " + Format(high) + "]";
        if (!it->is_number()) {
            return Fail(prefix + key, "expected a number in " + range);
        }
        double v = it->get<double>();
        // With lowOpen the lower bound itself is refused: a duration of 0 fails, while a volume of
        // 0 passes.
        if (!std::isfinite(v) || v > high || v < low || (lowOpen && v == low)) {
            return Fail(prefix + key, "expected a number in " + range + ", got " + it->dump());
        }
        out = static_cast<float>(v);
        return true;
    }

    // std::to_string writes six decimals, so 20000.000000 is cut to "20000." and then to "20000",
    // and 0.000000 ends as "0".
    static std::string Format(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') {
            s.pop_back();
        }
        return s;
    }
};

// Correction that rounds off a jump from -1 to 1 at phase 0, where t is the phase in 0..1 and dt
// the phase step per sample. Just after the jump it climbs from -1 to 0, just before it from 0 to
// 1, and elsewhere it is 0. With dt 0.01 and t 0.005, t becomes 0.5 and the result is -0.25.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

} // namespace

bool ParseSynthDescription(const Json& source, SynthDescription& out, std::string& error) {
    Reader r{error};
    if (!source.is_object()) {
        error = "synth: expected an object";
        return false;
    }
    if (!r.OnlyKeys(source, "",
                    {"name", "waveform", "frequency", "endFrequency", "duration", "volume", "envelope",
                     "sampleRate", "seed", "notes"})) {
        return false;
    }
    // Values are gathered in a local description, so a failure at any later key cannot leave the
    // caller's one half filled.
    SynthDescription d;
    if (auto it = source.find("name"); it != source.end()) {
        if (!it->is_string()) {
            return r.Fail("name", "expected a string");
        }
        d.name = it->get<std::string>();
    }
    auto wave = source.find("waveform");
    if (wave == source.end() || !wave->is_string()) {
        return r.Fail("waveform", "expected one of \"sine\", \"triangle\", \"square\", \"noise\"");
    }
    const std::string& w = wave->get_ref<const std::string&>();
    if (w == "sine") {
        d.waveform = SynthWaveform::Sine;
    } else if (w == "triangle") {
        d.waveform = SynthWaveform::Triangle;
    } else if (w == "square") {
        d.waveform = SynthWaveform::Square;
    } else if (w == "noise") {
        d.waveform = SynthWaveform::Noise;
    } else {
        return r.Fail("waveform",
                      "expected one of \"sine\", \"triangle\", \"square\", \"noise\", got \"" + w + "\"");
    }
    if (auto it = source.find("notes"); it != source.end()) {
        if (!it->is_array() || it->empty() || it->size() > MaxSynthNotes) {
            return r.Fail("notes", "expected a list of 1 to " + std::to_string(MaxSynthNotes) + " notes");
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& note = (*it)[i];
            const std::string prefix = "notes[" + std::to_string(i) + "].";
            if (!note.is_object() || !note.contains("frequency") || !note.contains("duration")) {
                return r.Fail("notes[" + std::to_string(i) + "]",
                              "expected an object with frequency and duration");
            }
            SynthNote n;
            if (!r.OnlyKeys(note, prefix, {"frequency", "endFrequency", "duration", "volume"}) ||
                !r.Number(note, "frequency", prefix, 0, 20000, true, n.frequency)) {
                return false;
            }
            // Set before the optional key is read, so a note of 523 Hz without endFrequency holds
            // its pitch instead of sweeping to the 440 Hz default.
            n.endFrequency = n.frequency;
            if (!r.Number(note, "endFrequency", prefix, 0, 20000, true, n.endFrequency) ||
                !r.Number(note, "duration", prefix, 0, 10, true, n.duration) ||
                !r.Number(note, "volume", prefix, 0, 1, false, n.volume)) {
                return false;
            }
            d.notes.push_back(n);
        }
    }
    // The top-level values are checked even when notes are given and will replace them in
    // rendering.
    if (!r.Number(source, "frequency", "", 0, 20000, true, d.frequency)) {
        return false;
    }
    d.endFrequency = d.frequency;
    if (!r.Number(source, "endFrequency", "", 0, 20000, true, d.endFrequency) ||
        !r.Number(source, "duration", "", 0, 10, true, d.duration) ||
        !r.Number(source, "volume", "", 0, 1, false, d.volume)) {
        return false;
    }
    if (auto it = source.find("envelope"); it != source.end()) {
        if (!it->is_object()) {
            return r.Fail("envelope", "expected an object with attack, decay, sustain and release");
        }
        if (!r.OnlyKeys(*it, "envelope.", {"attack", "decay", "sustain", "release"}) ||
            !r.Number(*it, "attack", "envelope.", 0, 10, false, d.envelope.attack) ||
            !r.Number(*it, "decay", "envelope.", 0, 10, false, d.envelope.decay) ||
            !r.Number(*it, "sustain", "envelope.", 0, 1, false, d.envelope.sustain) ||
            !r.Number(*it, "release", "envelope.", 0, 10, false, d.envelope.release)) {
            return false;
        }
    }
    if (auto it = source.find("sampleRate"); it != source.end()) {
        // A value written as 44100.0 is refused too, because the JSON library stores it as a
        // floating-point number. The range is tested as 64-bit before narrowing to int.
        if (!it->is_number_integer() || it->get<int64_t>() < 8000 || it->get<int64_t>() > 192000) {
            return r.Fail("sampleRate", "expected a whole number in [8000, 192000]");
        }
        d.sampleRate = it->get<int>();
    }
    if (auto it = source.find("seed"); it != source.end()) {
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 0xFFFFFFFFll) {
            return r.Fail("seed", "expected a whole number in [0, 4294967295]");
        }
        d.seed = static_cast<uint32_t>(it->get<int64_t>());
    }
    out = std::move(d);
    return true;
}

namespace {

// The description of each note of a tune, or the description itself for a single sweep.
std::vector<SynthDescription> Notes(const SynthDescription& d) {
    if (d.notes.empty()) {
        return {d};
    }
    std::vector<SynthDescription> out;
    for (const SynthNote& note : d.notes) {
        // The copy brings along the waveform, envelope, sample rate and seed, so noise notes each
        // restart the same random sequence.
        SynthDescription one = d;
        one.notes.clear();
        one.frequency = note.frequency;
        one.endFrequency = note.endFrequency;
        one.duration = note.duration;
        // A description volume of 0.5 and a note volume of 0.8 give 0.4. A rest still takes up its
        // frames, filled with zeros.
        one.volume = d.volume * std::clamp(note.volume, 0.f, 1.f);
        out.push_back(std::move(one));
    }
    return out;
}

// Rounds rather than truncates: 0.12 is stored slightly low as a float, and at 44100 Hz truncation
// would give 5291 frames instead of 5292.
size_t FramesOf(const SynthDescription& d) {
    return static_cast<size_t>(
        std::llround(std::max(d.duration, 0.f) * static_cast<double>(std::max(d.sampleRate, 1))));
}

// Fills FramesOf(d) samples from out (one sweep, no notes).
void Render(const SynthDescription& d, float* out) {
    const double rate = std::max(d.sampleRate, 1);
    const double duration = std::max(d.duration, 0.f);
    const size_t frames = FramesOf(d);
    // Past this point duration is above 0, which the division in the sweep factor relies on.
    if (frames == 0) {
        return;
    }

    double attack = std::max(d.envelope.attack, 0.f);
    double decay = std::max(d.envelope.decay, 0.f);
    double release = std::max(d.envelope.release, 0.f);
    const double sustain = std::clamp(static_cast<double>(d.envelope.sustain), 0.0, 1.0);
    const double shaped = attack + decay + release;
    // Shrinks the three stages to fill the sound exactly, leaving no sustained part. Attack 0.1,
    // decay 0.1 and release 0.2 in a sound of 0.2 seconds give k = 0.5, hence 0.05, 0.05 and 0.1.
    if (shaped > duration) {
        const double k = duration / shaped;
        attack *= k;
        decay *= k;
        release *= k;
    }
    // Level at t seconds. The strict comparisons skip an attack or decay of zero length, so
    // neither is divided by; release needs its own test. Halfway through a decay to sustain 0.5
    // the level is 0.75, and the release falls from sustain to 0.
    auto envelope = [&](double t) {
        if (t < attack) {
            return t / attack;
        }
        if (t < attack + decay) {
            return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        }
        if (t < duration - release) {
            return sustain;
        }
        return release > 0 ? sustain * std::max(0.0, duration - t) / release : sustain;
    };

    // The floor keeps the frequency ratio finite and above 0 when a description built in code
    // holds a zero or negative frequency.
    const double f0 = std::max(d.frequency, 1e-3f);
    const double f1 = std::max(d.endFrequency, 1e-3f);
    const double volume = std::clamp(static_cast<double>(d.volume), 0.0, 1.0);
    double phase = 0.0;
    // The shift and xor steps below would stay at 0 for ever from a state of 0, so a zero seed is
    // replaced.
    uint32_t noise = d.seed ? d.seed : 0x9E3779B9u;
    double filtered = 0.0;
    // The exponential sweep as one factor per sample instead of a power per sample.
    const double sweep = std::pow(f1 / f0, 1.0 / (duration * rate));
    // Equal times give equal ratios: a sweep from 660 to 990 Hz is near 808 Hz at its middle, not
    // 825.
    double f = f0;
    for (size_t i = 0; i < frames; ++i, f *= sweep) {
        const double t = static_cast<double>(i) / rate;
        // Half a cycle per sample is the highest frequency the sample rate can carry. The cap also
        // keeps the two correction ranges in PolyBlep from overlapping.
        const double step = std::min(f / rate, 0.5);
        double wave = 0.0;
        switch (d.waveform) {
        case SynthWaveform::Sine:
            wave = std::sin(2.0 * Pi * phase);
            break;
        case SynthWaveform::Triangle:
            // Runs from -1 at phase 0 through 0 at a quarter to 1 at a half, then back down.
            wave = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case SynthWaveform::Square: {
            // Band-limited edges: a naive square aliases into a harsh buzz.
            const auto p = static_cast<float>(phase);
            const auto dt = static_cast<float>(step);
            float q = p < 0.5f ? 1.f : -1.f;
            q += PolyBlep(p, dt);
            // The falling edge lies half a cycle on, so the phase is shifted by 0.5 and the
            // correction subtracted. At either edge the sum is 0, midway between the two levels.
            q -= PolyBlep(std::fmod(p + 0.5f, 1.f), dt);
            wave = q;
            break;
        }
        case SynthWaveform::Noise: {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // The state is never 0, so this maps it from just above -1 up to 1.
            const double white = static_cast<double>(noise) / 2147483647.5 - 1.0;
            // The frequency is the cut-off of a one-pole low-pass, which softens the hiss.
            const double a = 1.0 - std::exp(-2.0 * Pi * f / rate);
            // Moves a share a of the way towards the new value, so the result stays within -1..1.
            // A cut-off of 7000 Hz at 44100 Hz gives a of about 0.63; a lower one follows more
            // slowly and sounds duller.
            filtered += a * (white - filtered);
            wave = filtered;
            break;
        }
        }
        phase += step;
        // Wrapping to 0..1 is what the triangle and square formulas expect, and it stops precision
        // fading as the phase grows.
        phase -= std::floor(phase);
        // The wave is clamped before scaling, which keeps the sample within the volume on both
        // sides.
        const double sample = std::clamp(wave, -1.0, 1.0) * envelope(t) * volume;
        out[i] = static_cast<float>(std::clamp(sample, -1.0, 1.0));
    }
}

// Writes notes end to end without resizing, so out must already hold TotalFrames(notes) samples.
// Phase, noise and envelope start anew for each note.
void RenderAll(const std::vector<SynthDescription>& notes, std::vector<float>& out) {
    size_t at = 0;
    for (const SynthDescription& note : notes) {
        Render(note, out.data() + at);
        at += FramesOf(note);
    }
}

AudioClip EmptyClipFor(const SynthDescription& d) {
    AudioClip clip;
    clip.name = d.name;
    clip.channels = 1;
    clip.sampleRate = std::max(d.sampleRate, 1);
    return clip;
}

size_t TotalFrames(const std::vector<SynthDescription>& notes) {
    size_t frames = 0;
    for (const SynthDescription& note : notes) {
        frames += FramesOf(note);
    }
    return frames;
}

} // namespace

AudioClip SynthesizeClip(const SynthDescription& d) {
    AudioClip clip = EmptyClipFor(d);
    const std::vector<SynthDescription> notes = Notes(d);
    clip.samples.resize(TotalFrames(notes));
    RenderAll(notes, clip.samples);
    return clip;
}

AudioClip SynthesizeClipLater(const SynthDescription& d) {
    AudioClip clip = EmptyClipFor(d);
    std::vector<SynthDescription> notes = Notes(d);
    // Counted before the capture below moves the notes away.
    const auto frames = static_cast<int>(TotalFrames(notes));
    // The callback owns its notes, so it does not depend on d still existing when it runs. The
    // buffer it receives must already have the promised number of frames.
    clip.RenderLater(frames, [notes = std::move(notes)](std::vector<float>& out) { RenderAll(notes, out); });
    return clip;
}

} // namespace Engine
