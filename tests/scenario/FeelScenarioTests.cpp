// How the game teaches and answers the player, played through the headless runner: the first
// turn of the guy on a teaching level slows time and prompts her to let go.
#include "app/bot/LevelBot.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundSystem.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/ui/GameplayCues.h"
#include "game/ui/feedback/Confetti.h"
#include "game/ui/popups/PopUpSystem.h"
#include "game/ui/popups/SettingsPopUp.h"
#include "game/ui/tutorials/TapHandTutorial.h"
#include "game/ui/tutorials/TurnTutorial.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace Runner;
namespace fs = std::filesystem;
using BrindleGames::Tutorial::TapHandTutorial;
using BrindleGames::Tutorial::TurnTutorial;

namespace {

// The game's content playing one short level: two bags in her hands, the guy turns after 1.5 s.
class TeachingLevel {
public:
    explicit TeachingLevel(float firstTurn = 1.5f, int length = 60) {
        root = fs::temp_directory_path() / ("bagdash-feel-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(BAGDASH_CONTENT_DIR, root, fs::copy_options::recursive);
        std::ofstream(root / "levels/Teach.json")
            << R"({"type": "LevelData", "fields": {"levelControllerType": "DefaultLevelController", "id": "Teach",
              "characterData": {"percent": 0.04, "initialDummyShoppingBagCount": 2},
              "platformData": [{"length": )" +
                   std::to_string(length) +
                   R"(, "width": 6.0, "shoppingBagData": [], "trashData": [], "girlData": []}],
              "suspectData": {"minFirstSuspectPeriod": )" +
                   std::to_string(firstTurn) + R"(, "maxFirstSuspectPeriod": )" + std::to_string(firstTurn) +
                   R"(},
              "levelEndData": {"stepCount": 2}}})";
        std::ofstream(root / "levels/catalogue.json")
            << R"({"type": "AllLevels", "fields": {"Levels": ["levels/Teach", "levels/Teach"]}})";
    }
    ~TeachingLevel() { fs::remove_all(root); }
    std::string Path() const { return root.string(); }

private:
    fs::path root;
};

class TeachingScenario : public testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.contentDir = level.Path();
        o.frameTime = 1.f / 30.f;
        s = std::make_unique<Session>(o);
        s->SetInstaller(InstallGame);
        std::string error;
        ASSERT_TRUE(s->Boot(error)) << error;
        turn = s->GetEngine().FindFirstOfType<TurnTutorial>();
        ASSERT_NE(turn, nullptr) << "the boot scene teaches the turn";
    }

    // Steps until the event is in the trace (true) or the frames run out.
    bool StepUntil(const std::string& event, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (s->Trace().Find(event) >= 0) {
                return true;
            }
            s->Step();
        }
        return s->Trace().Find(event) >= 0;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            s->Step();
        }
    }
    void PressAndHold() {
        while (s->GetEngine().GetTime().time < 1.0) {
            s->Step();
        }
        s->Platform().Press(Engine::Vec2(540.f, 1100.f));
    }
    float TimeScale() { return s->GetEngine().GetTime().timeScale; }
    // The prompt on screen and its text, or "" when none shows.
    std::string Prompt() {
        for (TapHandTutorial* tap : s->GetEngine().FindAllOfType<TapHandTutorial>()) {
            if ((tap->IsVisible() || tap->IsAppearing()) && !tap->IsDisappearing() && tap->text) {
                return tap->text->text;
            }
        }
        return "";
    }

    TeachingLevel level;
    std::unique_ptr<Session> s;
    TurnTutorial* turn = nullptr;
};

TEST_F(TeachingScenario, HisFirstTurnSlowsTimeUntilSheLetsGoAndThePromptStaysUntilHeLooksAway) {
    PressAndHold();
    ASSERT_TRUE(StepUntil("SuspectStartedEvent", 300));
    Steps(3);
    EXPECT_FLOAT_EQ(TimeScale(), turn->slowTimeScale);
    EXPECT_EQ(Prompt(), turn->letGoText);

    s->Platform().Release();
    Steps(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f) << "letting go gives normal speed back";
    EXPECT_EQ(Prompt(), turn->waitText);

    ASSERT_TRUE(StepUntil("SuspectFinishedUnsuccesfullyEvent", 300)) << "hidden, she is not caught";
    Steps(2);
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(s->Trace().Find("GameFailedEvent"), -1);

    // Taught on the first turns of a level only: the turn after those plays at full speed.
    turn->turnsToTeach = 1;
    s->Platform().Press(Engine::Vec2(540.f, 1100.f));
    const int firstTurn = s->Trace().Find("SuspectStartedEvent");
    for (int i = 0; i < 400 && s->Trace().Find("SuspectStartedEvent", firstTurn + 1) < 0; ++i) {
        s->Step();
    }
    ASSERT_GE(s->Trace().Find("SuspectStartedEvent", firstTurn + 1), 0);
    Steps(3);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(TeachingScenario, HoldingThroughTheTurnIsCaughtAndTimeRunsAtFullSpeedAfterwards) {
    PressAndHold();
    ASSERT_TRUE(StepUntil("GameFailedEvent", 600));
    Steps(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(Prompt(), "");
}

// The settings pop-up opened while the turn slows the game: letting go meanwhile must not start
// the game again under the pop-up, and closing it must give full speed back, not the slow-down.
TEST_F(TeachingScenario, SettingsOpenedDuringTheSlowDownStopTheGameUntilClosed) {
    using BrindleGames::Windows::PopUp::PopUpSystem;
    using BrindleGames::Windows::PopUp::SettingsPopUp;
    PressAndHold();
    ASSERT_TRUE(StepUntil("SuspectStartedEvent", 300));
    Steps(3);
    ASSERT_FLOAT_EQ(TimeScale(), turn->slowTimeScale);
    auto* popUps = BrindleGames::Brindle::GetSystem<PopUpSystem>();
    ASSERT_NE(popUps, nullptr);
    SettingsPopUp* settings = popUps->ForceGet<SettingsPopUp>();
    ASSERT_NE(settings, nullptr);
    BrindleGames::Windows::IWindowExtentions::Show(settings);
    Steps(20);
    EXPECT_FLOAT_EQ(TimeScale(), 0.f);
    s->Platform().Release();
    Steps(5);
    EXPECT_FLOAT_EQ(TimeScale(), 0.f) << "the game stays stopped while the pop-up is open";
    settings->OnBackgroundTap();
    Steps(5);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f) << "she let go: no slow-down is left to come back";
}

// The prompt is a hand tutorial, but not the level's gate: its appearing must not be announced as
// the gate opening (which would open input again, say after the level has closed it).
TEST_F(TeachingScenario, ThePromptAnnouncesItselfAndNotTheGateOpening) {
    PressAndHold();
    ASSERT_TRUE(StepUntil("SuspectStartedEvent", 300));
    const int turnStarted = s->Trace().Find("SuspectStartedEvent");
    ASSERT_TRUE(StepUntil("TutorialPromptAppearingCompletedEvent", 30));
    EXPECT_FALSE(Prompt().empty());
    EXPECT_EQ(s->Trace().Find("TutorialAppearingCompletedEvent", turnStarted), -1);
}

TEST_F(TeachingScenario, LevelsBeyondTheTeachingOnesDoNotSlowDown) {
    turn->levelNumbers = {};
    PressAndHold();
    ASSERT_TRUE(StepUntil("SuspectStartedEvent", 300));
    Steps(3);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(Prompt(), "");
}

// How far the nearest drawn box is from a point: every shape measured as the box that holds it
// (the extruded floor under her is left out: the camera is always well above it).
float Clearance(Session& s, const Engine::Vec3& point) {
    float nearest = 1e9f;
    for (Engine::MeshRenderer* r : s.GetEngine().FindAllOfType<Engine::MeshRenderer>()) {
        if (r->shape.kind == Engine::ShapeKind::PathMesh || !r->IsActiveAndEnabled()) {
            continue;
        }
        const Engine::Transform& t = r->GetTransform();
        const Engine::Vec3 local = t.InverseTransformPoint(point) - r->offset;
        const Engine::Vec3 outside = glm::max(glm::abs(local) - r->shape.size * 0.5f, Engine::Vec3(0.f));
        nearest = std::min(nearest, glm::length(outside * t.LossyScale()));
    }
    return nearest;
}

// The street stays steady while she steers from one edge of her band to the other: the camera
// barely turns, and no wall comes closer than its near plane.
TEST(CameraScenario, SteeringAcrossTheBandKeepsTheStreetSteady) {
    TeachingLevel level(60.f);
    Options o;
    o.contentDir = level.Path();
    o.frameTime = 1.f / 30.f;
    Session s(o);
    s.SetInstaller(InstallGame);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    while (s.GetEngine().GetTime().time < 1.0) {
        s.Step();
    }
    Engine::Vec2 finger(540.f, 900.f);
    s.Platform().Press(finger);
    float maxYaw = 0.f;
    float nearest = 1e9f;
    // Right edge, left edge, back to the middle; each sweep over a second.
    for (float to : {1070.f, 10.f, 540.f}) {
        const float from = finger.x;
        for (int i = 1; i <= 30; ++i) {
            finger.x = from + (to - from) * static_cast<float>(i) / 30.f;
            s.Platform().Move(finger);
            s.Step();
        }
        for (int i = 0; i < 45; ++i) {
            s.Step();
            Engine::Camera* camera = Engine::Camera::FindWithTag(s.GetEngine(), "MAINCamera");
            ASSERT_NE(camera, nullptr);
            const Engine::Vec3 forward = camera->GetTransform().Rotation() * Engine::Axis::Forward;
            const float yaw = std::abs(std::atan2(forward.x, forward.z)) * 57.29578f;
            maxYaw = std::max(maxYaw, yaw);
            nearest = std::min(nearest, Clearance(s, camera->GetTransform().Position()));
        }
    }
    EXPECT_LT(maxYaw, 10.f);
    Engine::Camera* camera = Engine::Camera::FindWithTag(s.GetEngine(), "MAINCamera");
    EXPECT_GT(nearest, camera->lens.nearClipPlane);
}

// The top of the stairs: the kick shakes the camera and ends where the rig wants it; the win
// bursts the confetti from the in-game pool, which the next level's load sweeps away.
TEST(CuesScenario, TheKickShakesTheCameraAndTheWinBurstsConfetti) {
    TeachingLevel level(60.f, 14);
    Options o;
    o.contentDir = level.Path();
    o.frameTime = 1.f / 30.f;
    Session s(o);
    s.SetInstaller(InstallGame);
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    while (s.GetEngine().GetTime().time < 1.0) {
        s.Step();
    }
    s.Platform().Press(Engine::Vec2(540.f, 900.f));
    auto* brain =
        Engine::Camera::FindWithTag(s.GetEngine(), "MAINCamera")->GetComponent<Engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    float largestOffset = 0.f;
    for (int i = 0; i < 900 && s.Trace().Find("GameWonEvent") < 0; ++i) {
        s.Step();
        largestOffset = std::max(largestOffset, glm::length(brain->positionOffset));
        if (s.Trace().Find("CharacterReachedLevelEndTopEvent") < 0) {
            EXPECT_EQ(brain->positionOffset, Engine::Vec3(0.f)) << "no shake before the kick";
        }
    }
    ASSERT_GE(s.Trace().Find("CharacterReachedLevelEndTopEvent"), 0);
    ASSERT_GE(s.Trace().Find("GameWonEvent"), 0);
    EXPECT_GT(largestOffset, 0.05f);
    for (int i = 0; i < 30; ++i) {
        s.Step();
    }
    EXPECT_EQ(brain->positionOffset, Engine::Vec3(0.f));
    auto bursts = s.GetEngine().FindAllOfType<BrindleGames::Feedback::Confetti>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_GT(bursts[0]->Age(), 0.f);
}

// A level played by the bot in a fresh session, with what the silent device was asked to play.
struct HeardPlay {
    HeardPlay(const std::string& levelId, Bot::PlayStyle style) {
        Options o;
        o.contentDir = BAGDASH_CONTENT_DIR;
        o.frameTime = 1.f / 30.f;
        Session s(o);
        s.SetInstaller(InstallGame);
        s.AddAfterBoot([levelId](Session&) {
            if (auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()) {
                levels->SetCurrentLevelNumberViaID(levelId);
            }
        });
        std::string error;
        if (!s.Boot(error)) {
            ADD_FAILURE() << error;
            return;
        }
        auto* device = dynamic_cast<Engine::SilentAudioBackend*>(
            &s.GetEngine().GetOrAddModule<Engine::AudioSystem>().Backend());
        auto* cues = s.GetEngine().FindFirstOfType<BrindleGames::Feedback::GameplayCues>();
        auto* sounds = BrindleGames::Brindle::GetSystem<BrindleGames::AudioSystems::Sounds::SoundSystem>();
        if (!device || !cues || !sounds) {
            ADD_FAILURE() << "the game has no silent device, cues or sound system";
            return;
        }
        run = Bot::LevelBot(s, style).PlayLevel();
        for (const TraceEntry& e : s.Trace().Events()) {
            throwsStarted += e.event == "DummyShoppingBagThrowStartedEvent" ? 1 : 0;
        }
        EXPECT_EQ(static_cast<long long>(device->Played().size()), device->PlayCount())
            << "the level started more sounds than the device keeps a record of";
        // Each cue by the clip the sound system finds for it.
        for (const std::string* cue :
             {&cues->pickupSound, &cues->throwSound, &cues->hitSound, &cues->warningSound, &cues->caughtSound,
              &cues->stairSound, &cues->kickSound, &cues->winSound}) {
            std::string clip;
            for (const auto* sound : sounds->uiSounds) {
                if (sound && sound->Name() == *cue && sound->Clip()) {
                    clip = sound->Clip()->name;
                }
            }
            EXPECT_FALSE(clip.empty()) << "no sound named " << *cue;
            for (const auto& record : device->Played()) {
                if (!clip.empty() && record.clipName == clip) {
                    heard[*cue].push_back(record.time);
                }
            }
        }
    }
    int Count(const std::string& cue) const {
        auto it = heard.find(cue);
        return it == heard.end() ? 0 : static_cast<int>(it->second.size());
    }

    Bot::LevelRun run;
    int throwsStarted = 0;
    std::map<std::string, std::vector<double>> heard; // device clock of each play, by cue
};

// Every moment of a real play of levels 1 and 3 is heard, each at its moment: won (pickups, a throw as she
// throws and a hit as it lands, his turns, the stairs, the kick, the win) and lost (his turn, the catch).
TEST(CuesScenario, AWonAndALostLevelSoundEveryMoment) {
    const BrindleGames::Feedback::GameplayCues cues;
    for (const char* level : {"Level1", "Level3"}) {
        SCOPED_TRACE(level);
        const HeardPlay won(level, Bot::PlayStyle::Skilled);
        ASSERT_EQ(won.run.levelId, level);
        ASSERT_EQ(won.run.ending, Bot::Ending::TopReached);
        ASSERT_GE(won.run.throws, 1) << "the level has a girl to throw at";
        EXPECT_EQ(won.throwsStarted, won.run.throws) << "every throw starts, and lands, once";
        const HeardPlay lost(level, Bot::PlayStyle::Careless);
        ASSERT_EQ(lost.run.ending, Bot::Ending::Caught);
        const struct {
            const HeardPlay& play;
            const std::string& cue;
            int expected;
        } table[] = {
            {won, cues.pickupSound, won.run.bagsCollected},
            {won, cues.throwSound, won.throwsStarted},
            {won, cues.hitSound, won.run.throws},
            {won, cues.warningSound, won.run.suspicions},
            {won, cues.stairSound, won.run.stairsClimbed},
            {won, cues.kickSound, 1},
            {won, cues.winSound, 1},
            {won, cues.caughtSound, 0},
            {lost, cues.warningSound, lost.run.suspicions},
            {lost, cues.caughtSound, 1},
            {lost, cues.winSound, 0},
        };
        for (const auto& row : table) {
            EXPECT_EQ(row.play.Count(row.cue), row.expected)
                << row.cue << " in the " << (&row.play == &won ? "won" : "lost") << " play";
        }
        // The bag is in the air for a good part of a second between the two.
        ASSERT_GE(won.Count(cues.throwSound), 1);
        ASSERT_GE(won.Count(cues.hitSound), 1);
        EXPECT_LT(won.heard.at(cues.throwSound).front() + 0.2, won.heard.at(cues.hitSound).front());
    }
}

} // namespace
