#include "FrameworkFixture.h"
#include "engine/core/Random.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Base64.h"
#include "engine/storage/Checksum.h"
#include "engine/storage/TableSerializer.h"
#include "game/framework/AppSystem.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>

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

    // The array is static because the returned span only points at it. The key strings are what
    // the file stores, so changing one would cut existing saves off from their value.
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
    // These values differ from most of the member initialisers, so a test can tell that defaults
    // were applied. Level 1 also serves the tests as the sign that nothing was loaded.
    void SetDefaults() override {
        level = 1;
        music = true;
        volume = 0.5f;
        coins = 10.0;
        played = 0;
        name = "guest";
    }
    void PostLoad() override { ++postLoads; }
    // Stays 0 on a first run, where there is nothing to load, and becomes 1 after a start that
    // loads.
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
    // What the data folder holds whose name starts with prefix, by name.
    std::vector<std::filesystem::path> Kept(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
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
    // Starting alone must write nothing; the explicit Write() below makes both copies.
    EXPECT_FALSE(Save().HasSave());
    EXPECT_TRUE(Save().Write());
    EXPECT_TRUE(Save().HasSave());
    EXPECT_TRUE(Save().HasBackup());
}

TEST_F(SaveSystemTest, EveryFieldKindSurvivesARestart) {
    Boot();
    ProgressSystem& p = Progress();
    // Each value differs from its default, so a field that was not restored would show. The
    // integer needs more than 32 bits, the fractions are exact in binary, and the name has
    // characters outside ASCII.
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
        // Set after the start, so it governs the next write and not the read already done. The
        // second round starts on the binary save of the first and rewrites it as JSON.
        Brindle::GetSystem<App::AppSystem>()->appSettings.saveFormat = format;
        Progress().level = 3;
        engine->SetApplicationPaused(true);
        Boot();
        EXPECT_EQ(Progress().level, 3);
    }
}

TEST_F(SaveSystemTest, CorruptFileFallsBackToTheBackup) {
    PlayToLevelSeven();
    // Cut off in the middle, so it cannot be parsed. The backup written by the pause is untouched
    // and still holds level 7.
    Overwrite("{\"Brindle.Test.Level\": 7, trunc");
    Engine::LogCapture capture;
    Boot();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Reading error: "));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Reading save data from PrefStore..."));
    EXPECT_EQ(Progress().level, 7);
}

// A backup that cannot be used must leave the game on its first-run path, never stop it.
TEST_F(SaveSystemTest, UnusableBackupIsTreatedAsNoBackup) {
    // Each pair is the stored backup text and a part of the warning it must cause.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not base64 at all!", "not Base64"},
        {Engine::Base64::Encode("\x93\x01\x02"), "backup"}, // decodes, but a list and not a table
        {Engine::Base64::Encode("{\"a\":"), "backup"},      // truncated
    };
    for (const auto& [text, problem] : cases) {
        // This start only provides an open preference store. No save file is written in this test,
        // so the backup is the only copy the second start can find.
        Boot();
        preferences->SetString(BackupKey(), text);
        // The next Boot() drops this store and opens a new one on the same file, so the text must
        // be on disk by then.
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
    // Belongs to this launch's storage; the next Boot() builds a new one, which writes normally
    // again.
    storage->SetWriter([](const std::filesystem::path& path, std::string_view bytes, std::string& error) {
        Engine::WriteFaults faults;
        // The write breaks off after three bytes, and the atomic write must then leave the
        // previous file as it was.
        faults.failAfterBytes = 3;
        return Engine::WriteFileAtomic(path, bytes, error, faults);
    });
    Progress().level = 8;
    Engine::LogCapture capture;
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Writing error: "));
    EXPECT_EQ(FileBytes(), before);
    std::string backup;
    // The backup decodes to the same kind of bytes as the file holds, so the two can be compared
    // directly.
    ASSERT_TRUE(Engine::Base64::Decode(preferences->GetString(BackupKey()), backup));
    EXPECT_NE(backup, before);

    // The old file is still there, but the backup is newer: the next start takes the backup, and
    // its first write puts the newest state back into both.
    capture.Clear();
    Boot();
    EXPECT_EQ(Progress().level, 8);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Reading save data from PrefStore..."));
    engine->SetApplicationPaused(true);
    ASSERT_TRUE(Engine::Base64::Decode(preferences->GetString(BackupKey()), backup));
    EXPECT_EQ(backup, FileBytes());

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
    const int loadsBefore = p.postLoads;
    Engine::LogCapture capture;
    engine->SetApplicationPaused(false);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Log, "Loading from local..."));
    EXPECT_EQ(p.level, 4);
    EXPECT_EQ(p.postLoads, loadsBefore + 1);
    EXPECT_TRUE(Save().IsPeriodicSaveRunning());
}

// The desktop and headless platforms keep the game running in the background: what it did there
// is neither read over on coming back nor lost by quitting from there, on a first run or not.
TEST_F(SaveSystemTest, WhatChangesInTheBackgroundIsKept) {
    const struct {
        const char* label;
        bool firstRun;
        bool quitInTheBackground;
    } cases[] = {
        {"resume", false, false},
        {"resume on a first run", true, false},
        {"quit in the background", false, true},
        {"quit in the background on a first run", true, true},
    };
    for (const auto& c : cases) {
        Shutdown();
        std::filesystem::remove(SaveFile());
        std::filesystem::remove(folder.FilePath("prefs.json"));
        if (!c.firstRun) {
            PlayToLevelSeven();
        }
        Boot();
        Progress().level = 4;
        engine->SetApplicationPaused(true);
        Progress().level = 99; // a level played while in the background
        if (c.quitInTheBackground) {
            engine->Quit();
        } else {
            engine->SetApplicationPaused(false);
            EXPECT_EQ(Progress().level, 99) << c.label;
            EXPECT_TRUE(Save().IsPeriodicSaveRunning()) << c.label;
        }
        // The next launch (the fixture takes the save system out before it stops this one).
        Boot();
        EXPECT_EQ(Progress().level, 99) << c.label;
    }
}

TEST_F(SaveSystemTest, AQuitThatChangedNothingSinceThePauseWritesNothingMore) {
    Boot();
    Progress().level = 4;
    int writes = 0;
    storage->onSaved = [&writes](const Engine::Record&) { ++writes; };
    engine->Quit();
    EXPECT_EQ(writes, 1);
}

TEST_F(SaveSystemTest, PeriodicSaveEveryNinetySecondsOfScaledTimeOnlyWhenOn) {
    for (bool on : {true, false}) {
        // Both rounds must begin without a file, or the second would see the one left by the
        // first.
        std::filesystem::remove(SaveFile());
        Boot(true, on);
        Progress().level = 5;
        // 89 ticks of one second stay just under the interval. The 90th reaches it, and the extra
        // 0.1 seconds gives the timer a further frame to fire in.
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
    // The values go straight into the table. ProgressSystem has not been requested in this launch,
    // so no fields of its own replace them before Write().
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
    // The rejected text leaves the default of 1 in place, while the valid coins value beside it is
    // still loaded.
    EXPECT_EQ(p.level, 1);
    EXPECT_DOUBLE_EQ(p.coins, 55.0);
    // Keys of a newer build stay in the table.
    EXPECT_NE(Save().Find("Brindle.Future.Thing"), nullptr);
}

TEST_F(SaveSystemTest, KeyedAccessChecksKeysAndTypes) {
    Boot();
    Engine::LogCapture capture;
    SaveSystem& save = Save();
    // An empty key yields the caller's fallback, here 3, along with a warning.
    EXPECT_EQ(save.Get<int>("", 3), 3);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Key is null or empty. Returning default value"));
    save.Set<double>("", 1.0);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Key is null or empty"));
    save.Set<double>("Brindle.Currency.Coin", 2.5);
    // A default fills a missing key only, so the stored 2.5 stays.
    save.SetDefault<double>("Brindle.Currency.Coin", 9.0);
    EXPECT_DOUBLE_EQ(save.Get<double>("Brindle.Currency.Coin", 0.0), 2.5);
    // A stored double is not converted to int: asking for the wrong type throws, whereas a missing
    // key returns the fallback.
    EXPECT_THROW(save.Get<int>("Brindle.Currency.Coin", 0), std::runtime_error);
    EXPECT_EQ(save.Get<int>("Brindle.Missing", 4), 4);
}

TEST_F(SaveSystemTest, NullObjectsAreReportedWithTheClassName) {
    Boot();
    Engine::LogCapture capture;
    // A null pointer must end in a warning, not a crash. With no object to ask, the name has to
    // come from the template argument, and the message shows it in capitals.
    Save().Save<ProgressSystem>(nullptr);
    Save().Load<ProgressSystem>(nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Saving error: "));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "PROGRESSSYSTEM is null."));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Loading error: "));
}

// What a stored copy of the save holds, for the tables below.
enum class Stored { Missing, Old, New, Legacy, Damaged, DamagedElsewhere, OlderWriter };

const char* StoredName(Stored s) {
    switch (s) {
    case Stored::Missing:
        return "missing";
    case Stored::Old:
        return "old";
    case Stored::New:
        return "new";
    case Stored::Legacy:
        return "legacy";
    case Stored::Damaged:
        return "damaged";
    case Stored::DamagedElsewhere:
        return "damaged elsewhere";
    case Stored::OlderWriter:
        return "written by the release before the checksum";
    }
    return "?";
}

class SaveCopiesTest : public SaveSystemTest, public ::testing::WithParamInterface<Save::SaveFormat> {
protected:
    static constexpr int OldLevel = 4;
    static constexpr int NewLevel = 5;
    static constexpr int LegacyLevel = 3;
    static constexpr int OlderWriterLevel = 6;

    void SetUp() override {
        // The bytes the game writes, at level 4 by the first write and level 5 by the second.
        Boot();
        Format();
        Progress().level = OldLevel;
        Save().SaveAll();
        ASSERT_TRUE(Save().Write());
        oldBytes = FileBytes();
        Progress().level = NewLevel;
        Save().SaveAll();
        ASSERT_TRUE(Save().Write());
        newBytes = FileBytes();
        // A save from before generations and checksums: the bare table.
        legacyBytes = Engine::SerializeTable(
            Engine::Value(Engine::Record{{"Brindle.Test.Level", LegacyLevel}}), Serialization());
        // One changed letter in a key: still a well-formed table, but not the one written.
        damagedBytes = newBytes;
        const std::size_t at = damagedBytes.find("Brindle.Test.Level");
        damagedBytes[at + std::string_view("Brindle.Test.Leve").size()] = 'k';
        // Damage comes to each copy on its own, elsewhere.
        damagedElsewhereBytes = newBytes;
        damagedElsewhereBytes[damagedElsewhereBytes.find("Brindle.Test.Name") + 14] = 'N';
        // The release before the checksum, run over the new save: it reads the whole table, the
        // generation and the checksum as two more keys it does not know, lets the systems store
        // their fields into it where they stand, and writes all of it back, the same bytes to the
        // file and to the backup. The checksum it carries is the one of the table it read.
        Engine::Value olderRead;
        std::string error;
        ASSERT_TRUE(Engine::DeserializeTable(newBytes, Serialization(), olderRead, error)) << error;
        ASSERT_NE(olderRead.IfRecord()->Find(SaveSystem::ChecksumKey), nullptr);
        olderRead.IfRecord()->Set("Brindle.Test.Level", Engine::Value(OlderWriterLevel));
        olderWriterBytes = Engine::SerializeTable(olderRead, Serialization());
        Shutdown();
        std::filesystem::remove(SaveFile());
        std::filesystem::remove(folder.FilePath("prefs.json"));
    }

    // Needed after every Boot(), because each engine has a new settings system.
    void Format() { Brindle::GetSystem<App::AppSystem>()->appSettings.saveFormat = GetParam(); }
    Engine::SerializationFormat Serialization() const {
        return GetParam() == Save::SaveFormat::JSON ? Engine::SerializationFormat::Json
                                                    : Engine::SerializationFormat::Binary;
    }

    std::string BytesOf(Stored s) const {
        switch (s) {
        case Stored::Old:
            return oldBytes;
        case Stored::New:
            return newBytes;
        case Stored::Legacy:
            return legacyBytes;
        case Stored::Damaged:
            return damagedBytes;
        case Stored::DamagedElsewhere:
            return damagedElsewhereBytes;
        case Stored::OlderWriter:
            return olderWriterBytes;
        case Stored::Missing:
            break;
        }
        return {};
    }

    // Puts the two copies in place as a crash or a failed write may have left them.
    void Store(Stored file, Stored backup) {
        for (const std::filesystem::path& kept : Kept("Save.dat")) {
            std::filesystem::remove(kept);
        }
        std::filesystem::remove(folder.FilePath("prefs.json"));
        if (file != Stored::Missing) {
            Overwrite(BytesOf(file));
        }
        if (backup != Stored::Missing) {
            Engine::PreferenceStore prefs(folder.FilePath("prefs.json"));
            prefs.SetString(BackupKey(), Engine::Base64::Encode(BytesOf(backup)));
            prefs.Flush();
        }
    }

    std::string BackupBytes() {
        std::string bytes;
        EXPECT_TRUE(Engine::Base64::Decode(preferences->GetString(BackupKey()), bytes));
        return bytes;
    }

    // Any warning but the one about the format: the format is set only after the start-up read.
    static bool Warned(const Engine::LogCapture& capture) {
        return std::any_of(capture.Entries().begin(), capture.Entries().end(), [](const auto& e) {
            return e.level == Engine::LogLevel::Warning &&
                   e.message.find("other save format") == std::string::npos;
        });
    }

    std::string oldBytes, newBytes, legacyBytes, damagedBytes, damagedElsewhereBytes, olderWriterBytes;
};

// The newer of file and backup is loaded, a damaged copy is never taken (nor silently replaced),
// and the first write afterwards leaves both copies equal and holding what was loaded.
TEST_P(SaveCopiesTest, TheNewestUsableCopyIsLoadedAndBothHoldItAfterTheNextWrite) {
    const struct {
        Stored file, backup;
        int loaded; // 1: nothing usable, the defaults of a first run
        bool warned;
    } cases[] = {
        {Stored::New, Stored::Old, NewLevel, false},
        {Stored::Old, Stored::New, NewLevel, true}, // the file write failed, the backup did not
        {Stored::New, Stored::New, NewLevel, false},
        {Stored::New, Stored::Missing, NewLevel, false},
        {Stored::Missing, Stored::New, NewLevel, true},
        {Stored::Damaged, Stored::Old, OldLevel, true},
        {Stored::Damaged, Stored::Missing, 1, true},
        {Stored::New, Stored::Damaged, NewLevel, true},
        {Stored::Damaged, Stored::DamagedElsewhere, 1, true},
        {Stored::Legacy, Stored::Missing, LegacyLevel, false},
        {Stored::Legacy, Stored::Legacy, LegacyLevel, false},
        {Stored::Missing, Stored::Legacy, LegacyLevel, true},
        {Stored::Legacy, Stored::Old, OldLevel, true},
        {Stored::Old, Stored::Legacy, OldLevel, false},
        {Stored::Missing, Stored::Missing, 1, false},
        // Only the two copies together tell the release before the checksum from damage.
        {Stored::OlderWriter, Stored::OlderWriter, OlderWriterLevel, true},
        {Stored::OlderWriter, Stored::Missing, 1, true},
        {Stored::Missing, Stored::OlderWriter, 1, true},
        {Stored::OlderWriter, Stored::Old, OldLevel, true},
        {Stored::New, Stored::OlderWriter, NewLevel, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("file ") + StoredName(c.file) + ", backup " + StoredName(c.backup));
        Store(c.file, c.backup);
        Engine::LogCapture capture;
        Boot();
        Format();
        EXPECT_EQ(Progress().level, c.loaded);
        EXPECT_EQ(Save().IsFirstRun(), c.loaded == 1);
        EXPECT_EQ(Warned(capture), c.warned);
        const bool olderPair = c.file == Stored::OlderWriter && c.backup == Stored::OlderWriter;
        const bool fileDamaged = c.file == Stored::Damaged || (c.file == Stored::OlderWriter && !olderPair);
        const bool backupDamaged = c.backup == Stored::Damaged || c.backup == Stored::DamagedElsewhere ||
                                   (c.backup == Stored::OlderWriter && !olderPair);
        EXPECT_EQ(capture.Contains(Engine::LogLevel::Warning, "damaged"), fileDamaged || backupDamaged);
        EXPECT_EQ(capture.Contains(Engine::LogLevel::Warning, "written by an older release"), olderPair);

        engine->SetApplicationPaused(true);
        EXPECT_EQ(FileBytes(), BackupBytes());
        std::filesystem::remove(SaveFile());
        Boot();
        Format();
        EXPECT_EQ(Progress().level, c.loaded) << "the backup holds what was loaded";
        engine->SetApplicationPaused(true);
        Boot();
        Format();
        EXPECT_EQ(Progress().level, c.loaded) << "the file holds what was loaded";

        // A damaged copy is kept beside the new one.
        EXPECT_EQ(std::filesystem::exists(folder.FilePath("Save.dat.corrupt.1")), fileDamaged);
        if (fileDamaged) {
            std::string kept, error;
            ASSERT_TRUE(Engine::ReadFile(folder.FilePath("Save.dat.corrupt.1"), kept, error)) << error;
            EXPECT_EQ(kept, BytesOf(c.file));
        }
        EXPECT_EQ(std::filesystem::exists(folder.FilePath("Save.dat.backup.corrupt.1")), backupDamaged);
    }
}

// Any one byte of the file replaced by another, or one bit flipped: either the save still reads as written
// (the change did not touch its contents) or it is found damaged and the backup is used, with a warning.
TEST_P(SaveCopiesTest, ARandomlyChangedByteNeverChangesProgressSilently) {
    // The fixed seed makes every run try the same changes, so a failure can be repeated.
    Engine::Random random(17);
    int fellBack = 0;
    for (int trial = 0; trial < 150; ++trial) {
        std::string bytes = newBytes;
        // The upper bound is exclusive, which keeps the index inside the string; below, 8 covers
        // the bits of a byte and 256 all its values.
        const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())));
        // Half the trials flip one bit, the others put any other byte in its place.
        char replacement = static_cast<char>(bytes[at] ^ (1 << random.Range(0, 8)));
        if (trial % 2 == 1) {
            // Draws again until the byte differs. Flipping a bit always changes it, so no trial
            // leaves the file intact.
            do {
                replacement = static_cast<char>(random.Range(0, 256));
            } while (replacement == bytes[at]);
        }
        bytes[at] = replacement;
        // Leaves the old save as backup and no file, and then the changed bytes become the file. A
        // fallback therefore shows as level 4 and an accepted file as level 5.
        Store(Stored::Missing, Stored::Old);
        Overwrite(bytes);
        Engine::LogCapture capture;
        Boot();
        Format();
        const bool warned = Warned(capture);
        SCOPED_TRACE("byte " + std::to_string(at));
        if (warned) {
            ++fellBack;
            EXPECT_EQ(Progress().level, OldLevel);
        } else {
            EXPECT_EQ(Progress().level, NewLevel);
            // SetUp saved without changing the name, so an accepted file must still give the
            // default "guest".
            EXPECT_EQ(Progress().name, "guest");
        }
    }
    // Guards against a test that proves nothing: more than 100 of the 150 changes must really have
    // been detected.
    EXPECT_GT(fellBack, 100);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, SaveCopiesTest,
                         ::testing::Values(Save::SaveFormat::JSON, Save::SaveFormat::Binary),
                         [](const auto& info) {
                             return info.param == Save::SaveFormat::JSON ? "Json" : "Binary";
                         });

// Whatever stands in the data folder under the save's name, the game starts, and saves what it can.
TEST_F(SaveSystemTest, SomethingOtherThanAFileNamedSaveDatNeitherHangsNorStopsTheGame) {
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never
    // reaches an end, so a plain read of either would hang the start.
    const struct {
        const char* label;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }},
        {"a link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a FIFO, and one for the preferences too",
         [this](const auto& p) {
             // ASSERT_EQ needs a function returning void, and on failure it leaves only this
             // lambda, not the test.
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
             ASSERT_EQ(::mkfifo(folder.FilePath("prefs.json").c_str(), 0600), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A plain remove would fail on the non-empty folder. For the link, this deletes the link
        // itself and not the device it points to.
        std::filesystem::remove_all(SaveFile());
        std::filesystem::remove(folder.FilePath("prefs.json"));
        std::filesystem::remove(folder.FilePath("prefs.json.corrupt"));
        c.make(SaveFile());
        Boot();
        EXPECT_TRUE(Save().IsFirstRun());
        // Differs from the default 1, so the level after the restart shows that at least one of
        // the two copies could be written and read.
        Progress().level = 6;
        engine->SetApplicationPaused(true);
        Boot();
        EXPECT_EQ(Progress().level, 6)
            << "from the file where it could replace the odd entry, else from the backup";
    }
}

// One value JSON cannot hold must not cost the player the rest of the save.
TEST_F(SaveSystemTest, ANonFiniteDoubleIsLeftOutWithAWarningAndTheRestIsSaved) {
    Boot();
    Progress().level = 9;
    // Goes directly into the save table, next to the fields the pause will collect from the
    // systems.
    Save().Set<double>("Brindle.Currency.Coin", std::numeric_limits<double>::quiet_NaN());
    Engine::LogCapture capture;
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Brindle.Currency.Coin"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Log, "Saving data to local..."));
    // Drops the expected warning about the NaN, so that the count at the end covers the second
    // start alone.
    capture.Clear();
    Boot();
    EXPECT_EQ(Progress().level, 9);
    EXPECT_EQ(Save().Find("Brindle.Currency.Coin"), nullptr);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0) << "the file is whole";
}

// Nor may a string that is not UTF-8: it is written with its bad bytes replaced, file and backup.
TEST_F(SaveSystemTest, AStringThatIsNotUtf8IsSavedWithItsBadBytesReplaced) {
    Boot();
    Progress().level = 8;
    Save().Set<std::string>("Brindle.Player.Name", std::string("Ann\xff", 4));
    Engine::LogCapture capture;
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Brindle.Player.Name"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Log, "Saving data to local..."));
    EXPECT_TRUE(preferences->HasKey(BackupKey()));
    capture.Clear();
    Boot();
    EXPECT_EQ(Progress().level, 8);
    EXPECT_EQ(Save().Get<std::string>("Brindle.Player.Name", ""), "Ann\xef\xbf\xbd");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0) << "the file is whole";
}

// The settings system, started by the first read for the save format, must not read again.
TEST_F(SaveSystemTest, EachStartReadsTheSaveOnce) {
    // Opened before the start, because the messages to be counted are logged while it runs.
    Engine::LogCapture first;
    Boot();
    EXPECT_EQ(std::count_if(first.Entries().begin(), first.Entries().end(),
                            [](const auto& e) { return e.message == "First run..."; }),
              1);
    Progress().level = 6;
    // With a save in place, the second start takes the loading path, whose message must also
    // appear exactly once.
    engine->SetApplicationPaused(true);
    Engine::LogCapture second;
    Boot();
    EXPECT_EQ(std::count_if(second.Entries().begin(), second.Entries().end(),
                            [](const auto& e) { return e.message == "Loading from local..."; }),
              1);
    EXPECT_EQ(Progress().level, 6);
}

// A save that is whole but may not be read (its permissions) is not damaged: it is named in an
// error, left where it is, and nothing is saved over it, neither the file nor the backup, until a
// later start can read it again; meanwhile the backup, when there is one, gives the progress.
TEST_F(SaveSystemTest, ASaveThatMayNotBeReadIsKeptAndNeverWrittenOver) {
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with its backup" : "without a backup");
        std::filesystem::remove(folder.FilePath("prefs.json"));
        saveReader = {};
        PlayToLevelSeven();
        if (!withBackup) {
            Shutdown();
            std::filesystem::remove(folder.FilePath("prefs.json"));
        }
        const std::string file = FileBytes();
        const std::filesystem::path path = SaveFile();
        saveReader = [path](const std::filesystem::path& p, std::string& bytes, std::string& error) {
            if (p == path) {
                error = "cannot read '" + p.string() + "': Permission denied";
                return Engine::ReadResult::Denied;
            }
            return Engine::TryReadFile(p, bytes, error);
        };
        Engine::LogCapture capture;
        Boot();
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Reading error: cannot read '" + path.string() +
                                                                  "': Permission denied"));
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "nothing is saved over it"));
        EXPECT_FALSE(capture.Contains(Engine::LogLevel::Warning, "damaged"));
        EXPECT_TRUE(Save().IsSaveUnreadable());
        EXPECT_EQ(Progress().level, withBackup ? 7 : 1);
        const std::string backup = preferences->GetString(BackupKey());

        // On a first run nothing changes before the background, so that coming back reads again.
        Progress().level = withBackup ? 9 : 1;
        capture.Clear();
        engine->SetApplicationPaused(true);
        EXPECT_FALSE(Save().Write());
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Writing error: nothing saved"));
        EXPECT_EQ(FileBytes(), file);
        EXPECT_EQ(preferences->GetString(BackupKey()), backup);
        EXPECT_EQ(Kept("Save.dat"), std::vector<std::filesystem::path>{path}) << "nothing moved aside";

        // Readable again while in the background: what this run holds (the backup's progress, or a
        // first run's defaults, which load nothing until the next start) is never saved over it.
        storage->SetReader({});
        engine->SetApplicationPaused(false);
        engine->SetApplicationPaused(true);
        EXPECT_EQ(FileBytes(), file);

        // Readable again: all of it is there.
        saveReader = {};
        Boot();
        EXPECT_FALSE(Save().IsSaveUnreadable());
        EXPECT_EQ(Progress().level, 7);
    }
}

// Each damage found is kept in a copy of its own, as many as the settings say; the oldest goes first
// (a single copy from an older release, "Save.dat.corrupt", counts as the oldest).
TEST_F(SaveSystemTest, SeveralDamagedCopiesAreKeptUpToTheBound) {
    Boot();
    engine->SetApplicationPaused(true);
    Shutdown();
    std::ofstream(folder.FilePath("Save.dat.corrupt"), std::ios::binary) << "kept by an older release";
    std::vector<std::string> damages;
    for (int round = 0; round < 5; ++round) {
        damages.push_back("{\"Brindle.Test.Level\": " + std::to_string(round) + ", trunc");
        Overwrite(damages.back());
        Boot();
        Brindle::GetSystem<App::AppSystem>()->appSettings.keptDamagedSaves = 3;
        engine->SetApplicationPaused(true);
    }
    // The same damage found twice is kept once.
    Overwrite(damages.back());
    Boot();
    Brindle::GetSystem<App::AppSystem>()->appSettings.keptDamagedSaves = 3;
    engine->SetApplicationPaused(true);

    const std::vector<std::filesystem::path> kept = Kept("Save.dat.corrupt");
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].filename().string(), "Save.dat.corrupt." + std::to_string(i + 3));
        std::string bytes, error;
        ASSERT_TRUE(Engine::ReadFile(kept[i], bytes, error)) << error;
        EXPECT_EQ(bytes, damages[i + 2]);
    }
}

// The save's own keys are checked whatever else is found: a generation and a checksum out of their
// ranges make the copy damaged (the backup, at level 4, is used), also for two copies that would
// otherwise pass as an older release's; the largest generation loads and saves without wrapping.
TEST_F(SaveSystemTest, TheSavesOwnKeysAreHeldToTheirRanges) {
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    // Stamped the way the game stamps a save, with the checksum optionally left stale.
    auto stamped = [](Engine::Value generation, std::optional<std::int64_t> checksum) {
        Engine::Record table{{"Brindle.Test.Level", 7}, {std::string(SaveSystem::GenerationKey), generation}};
        const std::string bytes = Engine::SerializeTable(Engine::Value(table), Engine::SerializationFormat::Json);
        table.Set(std::string(SaveSystem::ChecksumKey),
                  Engine::Value(checksum ? *checksum : static_cast<std::int64_t>(Engine::Crc32(bytes))));
        return Engine::SerializeTable(Engine::Value(table), Engine::SerializationFormat::Json);
    };
    const struct {
        const char* label;
        std::string bytes;
        bool twinBackup; // the backup holds the same bytes, as an older release would leave it
        int loaded;
    } cases[] = {
        {"the largest generation", stamped(Engine::Value(Largest), std::nullopt), false, 7},
        {"a negative generation", stamped(Engine::Value(std::int64_t{-1}), std::nullopt), false, 4},
        {"a generation that is text", stamped(Engine::Value("3"), std::nullopt), false, 4},
        {"a checksum past 32 bits", stamped(Engine::Value(std::int64_t{2}), std::int64_t{1} << 40), false, 4},
        {"twins with a negative generation", stamped(Engine::Value(std::int64_t{-1}), std::int64_t{12}), true, 1},
        {"twins with a checksum past 32 bits", stamped(Engine::Value(std::int64_t{2}), std::int64_t{1} << 40), true,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const std::filesystem::path& kept : Kept("Save.dat")) {
            std::filesystem::remove(kept);
        }
        std::filesystem::remove(folder.FilePath("prefs.json"));
        Boot();
        Progress().level = 4;
        engine->SetApplicationPaused(true);
        Shutdown();
        Overwrite(c.bytes);
        if (c.twinBackup) {
            Engine::PreferenceStore prefs(folder.FilePath("prefs.json"));
            prefs.SetString(BackupKey(), Engine::Base64::Encode(c.bytes));
        }
        Boot();
        EXPECT_EQ(Progress().level, c.loaded);
        Progress().level = 8;
        engine->SetApplicationPaused(true);
        Boot();
        EXPECT_EQ(Progress().level, 8);
        if (c.loaded == 7) {
            EXPECT_EQ(Save().Generation(), Largest);
        }
    }
}

} // namespace
