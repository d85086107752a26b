// Records the input script of the benchmark's level play: a small player bot holds the screen
// after the tutorial, steers towards the nearest bag ahead, lets go when the guy turns round and
// presses again when he turns back; every press, move and release it makes is written as a
// frame-stamped script action, and the event trace of the play beside it. Run it again only when
// the fixture level itself is meant to change; the trace is what the frame-cost work must keep.
//
//   record_level_play <content> <fixtures> [frames]
#include "bench/game/LevelPlay.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/gameplay/bags/ShoppingBag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

class Recorder {
public:
    explicit Recorder(Runner::Session& session) : s(session) {}

    void Play(long long frames) {
        const float width = static_cast<float>(s.GetOptions().width);
        const float height = static_cast<float>(s.GetOptions().height);
        for (long long frame = 0; frame < frames; ++frame) {
            if (!started && s.GetEngine().GetTime().time >= 2.0) {
                started = true;
                Press(Engine::Vec2(width * 0.5f, height * 0.6f));
            }
            if (started) {
                React();
                Steer(width);
            }
            if (!s.Step()) {
                break;
            }
        }
    }

    nlohmann::json Script() const { return {{"units", "pixels"}, {"events", actions}}; }

private:
    // What the platform is told now is input of the frame it starts next.
    long long NextFrame() const { return s.Platform().FrameCount() + 1; }

    void Press(Engine::Vec2 at) {
        pointer = at;
        s.Platform().Press(pointer);
        actions.push_back({{"frame", NextFrame()}, {"press", {pointer.x, pointer.y}}});
        pressed = true;
    }
    void Release() {
        s.Platform().Release();
        actions.push_back({{"frame", NextFrame()}, {"release", true}});
        pressed = false;
    }
    void Move() {
        s.Platform().Move(pointer);
        actions.push_back({{"frame", NextFrame()}, {"move", {pointer.x, pointer.y}}});
    }

    void React() {
        const auto& events = s.Trace().Events();
        for (; seen < events.size(); ++seen) {
            const std::string& e = events[seen].event;
            if (e == "SuspectStartedEvent" && pressed) {
                Release();
            } else if (e == "SuspectFinishedUnsuccesfullyEvent" && !pressed) {
                Press(pointer);
            }
        }
    }

    // Sideways drags move her by the drag's share of the screen width times her steering speed.
    void Steer(float width) {
        if (!pressed) {
            return;
        }
        using BrindleGames::GamePlay::Characters::BaseCharacter;
        using BrindleGames::GamePlay::DesignElements::ShoppingBags::ShoppingBag;
        auto* character = s.GetEngine().FindFirstOfType<BaseCharacter>();
        if (!character) {
            return;
        }
        const Engine::Vec3 at = character->GetTransform().Position();
        float targetX = at.x;
        float nearest = 1e9f;
        for (auto* bag : s.GetEngine().FindAllOfType<ShoppingBag>()) {
            const Engine::Vec3 p = bag->GetTransform().Position();
            const float ahead = p.z - at.z;
            if (ahead > 0.f && ahead < nearest) {
                nearest = ahead;
                targetX = p.x;
            }
        }
        constexpr float steeringSpeed = 6.f;
        float dx = std::clamp((targetX - at.x) / steeringSpeed * width, -width * 0.02f, width * 0.02f);
        if (std::fabs(dx) < 1.f) {
            return;
        }
        pointer.x = std::clamp(pointer.x + dx, 1.f, width - 1.f);
        if (pointer.x <= 1.f || pointer.x >= width - 1.f) {
            Release();
            Press(Engine::Vec2(width * 0.5f, pointer.y));
            return;
        }
        Move();
    }

    Runner::Session& s;
    nlohmann::json actions = nlohmann::json::array();
    Engine::Vec2 pointer{0.f};
    bool started = false;
    bool pressed = false;
    size_t seen = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: record_level_play <content> <fixtures> [frames]\n";
        return 1;
    }
    LevelPlay::Fixture fixture;
    fixture.repoContent = argv[1];
    fixture.fixtures = argv[2];
    const long long frames = argc > 3 ? std::atoll(argv[3]) : 1500;
    std::string error;
    LevelPlay::ContentCopy content(fixture, error);
    if (!content.Ok()) {
        std::cerr << error << '\n';
        return 1;
    }
    auto session = LevelPlay::Boot(content.Path(), "", error);
    if (!session) {
        std::cerr << error << '\n';
        return 1;
    }
    Recorder recorder(*session);
    recorder.Play(frames);
    std::ofstream(fixture.ScriptFile()) << recorder.Script().dump(1) << '\n';
    const std::string recorded = LevelPlay::TraceText(*session);
    session.reset();

    // The script must replay the same play, or the benchmark would measure something else.
    auto replay = LevelPlay::Boot(content.Path(), fixture.ScriptFile(), error);
    if (!replay) {
        std::cerr << error << '\n';
        return 1;
    }
    for (long long f = 0; f < frames && replay->Step(); ++f) {
    }
    const std::string replayed = LevelPlay::TraceText(*replay);
    if (replayed != recorded) {
        std::cerr << "the recorded script does not replay the bot's play\n";
        return 1;
    }
    std::ofstream(fixture.TraceFile(), std::ios::binary) << recorded;
    std::cout << fixture.ScriptFile() << ", " << fixture.TraceFile() << ": " << frames << " frames, "
              << replay->Trace().Events().size() << " events\n";
    return 0;
}
