#include "FrameworkFixture.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Base64.h"
#include "game/framework/AppSystem.h"

#include <fstream>

namespace {

using namespace BrindleGames;
using BrindleGames::Save::SaveSystem;
using FrameworkTest::Steps;

// One saved field of every kind a system declares.
class ProgressSystem final : public BaseSystem<ProgressSystem> {
public:
    int level = 0;
    bool music = false;
    float volume = 0.f;
    double coins = 0.0;
    int64_t played = 0;
    std::string name;

    std::span<const Save::SavedField> SavedFields() const override {
        static const Save::SavedField fields[] = {
            Save::SavedAs<&ProgressSystem::level>("Brindle.Test.Level"),
            Save::SavedAs<&ProgressSystem::music>("Brindle.Test.Music"),
            Save::SavedAs<&ProgressSystem::volume>("Brindle.Test.Volume"),
            Save::SavedAs<&ProgressSystem::coins>("Brindle.Test.Coins"),
            Save::SavedAs<&ProgressSystem::played>("Brindle.Test.Played"),
            Save::SavedAs<&ProgressSystem::name>("Brindle.Test.Name"),
        };
        return fields;
    }
    void SetDefaults() override {
        level = 1;
        music = true;
        volume = 0.5f;
        coins = 10.0;
        played = 0;
        name = "guest";
    }
    void PostLoad() override { ++postLoads; }
    int postLoads = 0;
};

class SaveSystemTest : public FrameworkTest::ServiceFixture {
protected:
    ProgressSystem& Progress() { return *Brindle::GetSystem<ProgressSystem>(); }
    std::filesystem::path SaveFile() const { return folder.FilePath("Save.dat"); }
    void Overwrite(const std::string& bytes) { std::ofstream(SaveFile(), std::ios::binary) << bytes; }
    std::string FileBytes() {
        std::string bytes, error;
        Engine::ReadFile(SaveFile(), bytes, error);
        return bytes;
    }
    // A first launch that reaches level 7 and goes to the background.
    void PlayToLevelSeven() {
        Boot();
        Progress().level = 7;
        Progress().name = "ana";
        engine->SetApplicationPaused(true);
    }
};

TEST_F(SaveSystemTest, FirstRunKeepsDefaultsAndTheFirstWriteCreatesFileAndBackup) {
    Engine::LogCapture capture;
    Boot();
    ProgressSystem& p = Progress();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Log, "First run..."));
    EXPECT_TRUE(Save().IsFirstRun());
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.postLoads, 0);
    EXPECT_FALSE(Save().HasSave());
    EXPECT_TRUE(Save().Write());
    EXPECT_TRUE(Save().HasSave());
    EXPECT_TRUE(Save().HasBackup());
}

TEST_F(SaveSystemTest, EveryFieldKindSurvivesARestart) {
    Boot();
    ProgressSystem& p = Progress();
    p.level = 12;
    p.music = false;
    p.volume = 0.25f;
    p.coins = 1234.5;
    p.played = int64_t{1} << 40;
    p.name = "ünïcode";
    engine->SetApplicationPaused(true);

    Boot();
    ProgressSystem& q = Progress();
    EXPECT_EQ(q.level, 12);
    EXPECT_FALSE(q.music);
    EXPECT_FLOAT_EQ(q.volume, 0.25f);
    EXPECT_DOUBLE_EQ(q.coins, 1234.5);
    EXPECT_EQ(q.played, int64_t{1} << 40);
    EXPECT_EQ(q.name, "ünïcode");
    EXPECT_EQ(q.postLoads, 1);
    EXPECT_FALSE(Save().IsFirstRun());
}

TEST_F(SaveSystemTest, BothSaveFormatsReadBackAndAFormatChangeKeepsTheSave) {
    for (auto format : {Save::SaveFormat::Binary, Save::SaveFormat::JSON}) {
        Boot();
        Brindle::GetSystem<App::AppSystem>()->appSettings.saveFormat = format;
        Progress().level = 3;
        engine->SetApplicationPaused(true);
        Boot();
        EXPECT_EQ(Progress().level, 3);
    }
}

TEST_F(SaveSystemTest, CorruptFileFallsBackToTheBackup) {
    PlayToLevelSeven();
    Overwrite("{\"Brindle.Test.Level\": 7, trunc");
    Engine::LogCapture capture;
    Boot();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Reading error: "));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Reading save data from PrefStore..."));
    EXPECT_EQ(Progress().level, 7);
}

// A backup that cannot be used must leave the game on its first-run path, never stop it.
TEST_F(SaveSystemTest, UnusableBackupIsTreatedAsNoBackup) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not base64 at all!", "not Base64"},
        {Engine::Base64::Encode("\x93\x01\x02"), "backup"},  // decodes, but a list and not a table
        {Engine::Base64::Encode("{\"a\":"), "backup"},       // truncated
    };
    for (const auto& [text, problem] : cases) {
        Boot();
        preferences->SetString(BackupKey(), text);
        preferences->Flush();
        Engine::LogCapture capture;
        Boot();
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, problem)) << text;
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Log, "First run...")) << text;
        EXPECT_EQ(Progress().level, 1);
    }
}

TEST_F(SaveSystemTest, FailedWriteKeepsTheOldFileAndStillUpdatesTheBackup) {
    PlayToLevelSeven();
    const std::string before = FileBytes();
    Boot();
    storage->SetWriter([](const std::filesystem::path& path, std::string_view bytes, std::string& error) {
        Engine::WriteFaults faults;
        faults.failAfterBytes = 3;
        return Engine::WriteFileAtomic(path, bytes, error, faults);
    });
    Progress().level = 8;
    Engine::LogCapture capture;
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Writing error: "));
    EXPECT_EQ(FileBytes(), before);
    std::string backup;
    ASSERT_TRUE(Engine::Base64::Decode(preferences->GetString(BackupKey()), backup));
    EXPECT_NE(backup, before);

    // Without its file the next start still has the newest state, from the backup.
    std::filesystem::remove(SaveFile());
    Boot();
    EXPECT_EQ(Progress().level, 8);
}

TEST_F(SaveSystemTest, PauseWritesAndResumeReloadsEverySystem) {
    PlayToLevelSeven();
    Boot();
    ProgressSystem& p = Progress();
    p.level = 4;
    engine->SetApplicationPaused(true);
    p.level = 99; // changed while in the background, never saved
    Engine::LogCapture capture;
    engine->SetApplicationPaused(false);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Log, "Loading from local..."));
    EXPECT_EQ(p.level, 4);
    EXPECT_TRUE(Save().IsPeriodicSaveRunning());
}

TEST_F(SaveSystemTest, ResumeOnAFirstRunLoadsNothingUntilTheNextLaunch) {
    Boot();
    ProgressSystem& p = Progress();
    p.level = 4;
    engine->SetApplicationPaused(true);
    p.level = 99;
    engine->SetApplicationPaused(false);
    EXPECT_EQ(p.level, 99);
    Boot();
    EXPECT_EQ(Progress().level, 4);
}

TEST_F(SaveSystemTest, PeriodicSaveEveryNinetySecondsOfScaledTimeOnlyWhenOn) {
    for (bool on : {true, false}) {
        std::filesystem::remove(SaveFile());
        Boot(true, on);
        Progress().level = 5;
        for (int i = 0; i < 89; ++i) {
            engine->Tick(1.f);
        }
        EXPECT_FALSE(Save().HasSave());
        engine->Tick(1.f);
        engine->Tick(0.1f);
        EXPECT_EQ(Save().HasSave(), on);
        EXPECT_EQ(Save().IsPeriodicSaveRunning(), on);
    }
}

TEST_F(SaveSystemTest, WrongTypedAndUnknownValuesAreIgnoredAndTheRestLoads) {
    Boot();
    Save().SetValue("Brindle.Test.Level", Engine::Value("seven"));
    Save().SetValue("Brindle.Test.Coins", Engine::Value(55.0));
    Save().SetValue("Brindle.Test.Volume", Engine::Value(int64_t{1} << 40)); // not a float either
    Save().SetValue("Brindle.Future.Thing", Engine::Value(Engine::List{1, 2}));
    ASSERT_TRUE(Save().Write());
    Engine::LogCapture capture;
    Boot();
    ProgressSystem& p = Progress();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "ignored 'Brindle.Test.Level'"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "ignored 'Brindle.Test.Volume'"));
    EXPECT_EQ(p.level, 1);
    EXPECT_DOUBLE_EQ(p.coins, 55.0);
    // Keys of a newer build stay in the table.
    EXPECT_NE(Save().Find("Brindle.Future.Thing"), nullptr);
}

TEST_F(SaveSystemTest, KeyedAccessChecksKeysAndTypes) {
    Boot();
    Engine::LogCapture capture;
    SaveSystem& save = Save();
    EXPECT_EQ(save.Get<int>("", 3), 3);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Key is null or empty. Returning default value"));
    save.Set<double>("", 1.0);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Key is null or empty"));
    save.Set<double>("Brindle.Currency.Coin", 2.5);
    save.SetDefault<double>("Brindle.Currency.Coin", 9.0);
    EXPECT_DOUBLE_EQ(save.Get<double>("Brindle.Currency.Coin", 0.0), 2.5);
    EXPECT_THROW(save.Get<int>("Brindle.Currency.Coin", 0), std::runtime_error);
    EXPECT_EQ(save.Get<int>("Brindle.Missing", 4), 4);
}

TEST_F(SaveSystemTest, NullObjectsAreReportedWithTheClassName) {
    Boot();
    Engine::LogCapture capture;
    Save().Save<ProgressSystem>(nullptr);
    Save().Load<ProgressSystem>(nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Saving error: " ));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "PROGRESSSYSTEM is null."));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Loading error: "));
}

} // namespace
