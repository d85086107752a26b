#include "app/runner/GameInstall.h"

#include "engine/haptics/HapticPattern.h"
#include "engine/storage/TableSerializer.h"
#include "game/GameContent.h"
#include "game/GameModules.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveStorage.h"
#include "game/framework/SaveSystem.h"

namespace Runner {

namespace {

// Every Send on the bus becomes a line of the session's event trace.
class SessionTraceSink final : public BrindleGames::EventSystem::EventTraceSink {
public:
    explicit SessionTraceSink(Session& s) : session(s) {}
    void OnSend(const BrindleGames::EventSystem::EventTraceRecord& record) override {
        session.RecordEvent(record.eventName, record.event.PayloadSummary());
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
        session.RecordState("haptic", {{"type", Engine::HapticTypeName(type)},
                                       {"pattern", std::vector<int>(patternMs.begin(), patternMs.end())}});
    }

private:
    Session& session;
};

} // namespace

bool InstallGame(Session& session, std::string& error) {
    (void)error;
    // A process may run several sessions (tests): start the registry and the save system afresh.
    BrindleGames::Brindle::ResetForNewEngine();
    BrindleGames::Save::SaveSystem::ResetForNewEngine();
    BrindleGames::GameModuleOptions modules;
    modules.hapticsBackend = std::make_unique<TracedHaptics>(session);
    BrindleGames::InstallGameModules(session.GetEngine(), std::move(modules));
    BrindleGames::RegisterGameContent(session.Components(), session.Assets());

    // Saves go to the session's data folder; each one written lands in the state log.
    Engine::DataFolder& data = session.Data();
    auto preferences = std::make_shared<Engine::PreferenceStore>(
        data.FilePath("Preferences.json"), [](std::string_view m) { Engine::Debug::LogError(m); }, data.Writer());
    session.Keep(preferences);
    auto& storage = session.GetEngine().AdoptModule(std::make_unique<BrindleGames::Save::SaveStorage>(
        data.Path(), *preferences, BrindleGames::ProductName, data.Writer()));
    storage.onSaved = [&session](const Engine::Record& table) {
        std::string text;
        std::string problem;
        if (Engine::SerializeTable(Engine::Value(table), Engine::SerializationFormat::Json, text, problem)) {
            session.RecordState("save", nlohmann::json::parse(text, nullptr, false));
        }
    };

    auto sink = std::make_shared<SessionTraceSink>(session);
    session.Keep(sink);
    BrindleGames::EventSystem::EventManager::SetTraceSink(sink.get());
    session.OnShutdown([] { BrindleGames::EventSystem::EventManager::SetTraceSink(nullptr); });
    return true;
}

} // namespace Runner
