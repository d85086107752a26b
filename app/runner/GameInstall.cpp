#include "app/runner/GameInstall.h"

#include "engine/haptics/HapticPattern.h"
#include "engine/services/Analytics.h"
#include "engine/storage/TableSerializer.h"
#include "game/GameContent.h"
#include "game/GameInstall.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveStorage.h"
#include "game/framework/events/LevelEvents.h"
#include "game/publishing/FrameworkSystem.h"

namespace Runner {

namespace {

// Every Send on the bus becomes a line of the session's event trace.
class SessionTraceSink final : public BrindleGames::EventSystem::EventTraceSink {
public:
    explicit SessionTraceSink(Session& s) : session(s) {}
    // Writes one event line for each record, then up to two state lines: one if the event's name
    // is in the table, one if the event is a level load. GamePausedEvent, for example, also logs
    // gameState with GamePausedState.
    void OnSend(const BrindleGames::EventSystem::EventTraceRecord& record) override {
        session.RecordEvent(record.eventName, record.event.PayloadSummary());
        // Each game state announces itself when it starts; the state log keeps those and the level loads.
        static constexpr std::pair<std::string_view, std::string_view> stateEvents[] = {
            {"GameInitialEvent", "GameInitialState"}, {"GameReadyEvent", "GameReadyState"},
            {"GamePlayingEvent", "GamePlayingState"}, {"GamePausedEvent", "GamePausedState"},
            {"GameWonEvent", "GameWonState"},         {"GameFailedEvent", "GameFailedState"},
        };
        for (auto [event, state] : stateEvents) {
            if (record.eventName == event) {
                session.RecordState("gameState", {{"state", state}});
            }
        }
        // The level's details need the typed event, not just its name. Level data that is missing
        // or is no BaseLevel still gives a levelLoaded line, with an empty key and id.
        if (auto* loaded = dynamic_cast<const BrindleGames::Levels::LevelLoadedEvent*>(&record.event)) {
            auto* level = dynamic_cast<const BrindleGames::Levels::BaseLevel*>(loaded->LevelData());
            session.RecordState("levelLoaded", {{"level", level ? level->Key() : std::string()},
                                                {"id", level ? level->ID() : std::string()}});
        }
    }

private:
    Session& session;
};

// A headless run plays the part of a phone that can vibrate: every pattern goes to the state log.
class TracedHaptics final : public Engine::HapticsBackend {
public:
    explicit TracedHaptics(Session& s) : session(s) {}
    bool IsSupported() const override { return true; }
    void Vibrate(Engine::HapticType type, std::span<const int> patternMs) override {
        // The span is copied into a vector, so that the logged JSON owns its numbers after the
        // call returns.
        session.RecordState("haptic", {{"type", Engine::HapticTypeName(type)},
                                       {"pattern", std::vector<int>(patternMs.begin(), patternMs.end())}});
    }

private:
    Session& session;
};

// Goes through JSON text, as the serializer writes text and the log takes a JSON value. A table
// that cannot be serialized becomes an object with an error field, so the save still leaves a line
// in the log.
nlohmann::json TableToJson(const Engine::Record& table) {
    std::string text;
    std::string problem;
    if (!Engine::SerializeTable(Engine::Value(table), Engine::SerializationFormat::Json, text, problem)) {
        return {{"error", problem}};
    }
    // With exceptions switched off, text that does not parse gives a discarded value instead of
    // throwing into the game's save.
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace

bool InstallGame(Session& session, std::string& error) {
    (void)error;
    Engine::Engine& engine = session.GetEngine();
    BrindleGames::GameInstallOptions options;
    options.modules.hapticsBackend = std::make_unique<TracedHaptics>(session);
    options.editorMode = session.GetOptions().editorMode;
    auto installed = std::make_shared<BrindleGames::InstalledGame>(
        BrindleGames::InstallGame(engine, session.Data(), std::move(options)));
    session.Keep(installed);
    BrindleGames::RegisterGameContent(session.Components(), session.Assets());

    // Saves, analytics reports and bus events all land in the session's logs.
    if (auto* storage = engine.GetModule<BrindleGames::Save::SaveStorage>()) {
        storage->onSaved = [&session](const Engine::Record& table) { session.RecordState("save", TableToJson(table)); };
    }
    auto sink = std::make_shared<SessionTraceSink>(session);
    session.Keep(sink);
    BrindleGames::EventSystem::EventManager::SetTraceSink(sink.get());
    session.OnShutdown([] { BrindleGames::EventSystem::EventManager::SetTraceSink(nullptr); });
    // The game loads its first level within a second of starting. One that has its level system and
    // has loaded no level after several seconds of play stayed on the boot screen (a level controller
    // missing below the level system, say): the player could do nothing, and the run says so.
    session.AddRunCheck([](Session& s) -> std::string {
        constexpr double bootSeconds = 5.0;
        const double played = s.GetEngine().GetTime().time;
        if (played < bootSeconds || s.Trace().Find("LevelLoadedEvent") >= 0 ||
            !s.GetEngine().FindFirstOfType<BrindleGames::Levels::LevelSystem>()) {
            return {};
        }
        return "the game did not get past the boot screen: no level was loaded in " +
               std::to_string(static_cast<int>(played)) + " s of play";
    });
    // The publishing bridge opens its analytics while the boot scene starts.
    session.AddAfterBoot([](Session& s) {
        auto* bridge = s.GetEngine().FindFirstOfType<BrindleGames::Publishing::FrameworkSystem>();
        if (Engine::Analytics* analytics = bridge ? bridge->GetAnalytics() : nullptr) {
            analytics->AddObserver([&s](const Engine::AnalyticsReport& report) {
                s.RecordState("analytics", nlohmann::json::parse(Engine::ToJsonLine(report), nullptr, false));
            });
        }
    });
    return true;
}

bool StartOnLevel(Session& session, const std::string& levelId, std::string& error) {
    (void)session;
    // Found, not made: a boot scene without a level system has no levels to start on.
    auto* levels = static_cast<BrindleGames::Levels::LevelSystem*>(
        BrindleGames::Brindle::Find(typeid(BrindleGames::Levels::LevelSystem)));
    const BrindleGames::Levels::AllLevels* catalogue = levels ? levels->GetAllLevels() : nullptr;
    if (!catalogue) {
        error = "--level " + levelId + ": the boot scene has no level catalogue";
        return false;
    }
    bool inProgression = false;
    for (size_t i = 1; i < catalogue->Levels.size(); ++i) {
        inProgression |= catalogue->Levels[i] && catalogue->Levels[i]->ID() == levelId;
    }
    if (!inProgression) {
        error = catalogue->Key() + ".json: no entry of the progression has the id '" + levelId + "'";
        return false;
    }
    levels->SetCurrentLevelNumberViaID(levelId);
    return true;
}

} // namespace Runner
