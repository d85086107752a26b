/*
 * Checks a typed key-value store kept in one JSON file, mostly by writing with one store and
 * reading the result back with a second one. A store reads its file when it is built, holds
 * changes in memory while it is dirty, and saves them on Flush or in its destructor. Much of the
 * file is about what happens when that first read fails: damaged contents are copied aside before
 * the first save, something that is not a file is moved aside, and a file that may not be read
 * blocks saving altogether. The fixture supplies the path, the collected log messages and, where a
 * test needs write failures, a replacement writer.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/storage/DataFolder.h"

#include <climits>
#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsReady()) << folder.Error(); }

    // The log callback holds this, so a store must not outlive the fixture. Stores opened in one
    // test share logged, which lets a test count messages across reopens. Calling Open() without
    // keeping the result builds a store that is destroyed, and so saved if dirty, at the end of
    // that statement.
    std::unique_ptr<PreferenceStore> Open(FileWriter writer = {}) {
        return std::make_unique<PreferenceStore>(
            file, [this](std::string_view message) { logged.emplace_back(message); }, std::move(writer));
    }

    // Goes past the store, so that a test decides the exact bytes found at the next Open().
    void WriteRaw(std::string_view bytes) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(file, bytes, error)) << error;
    }

    std::string ReadRaw(const std::filesystem::path& path) {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(ReadFile(path, bytes, error)) << error;
        return bytes;
    }

    DataFolder folder = DataFolder::CreateTemporary("preference-test");
    std::filesystem::path file = folder.FilePath("preferences.json");
    // The name the store itself must choose for the copy; the tests look for it here.
    std::filesystem::path backup = folder.FilePath("preferences.json.corrupt");
    std::vector<std::string> logged;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAFlushAndAReopen) {
    {
        auto store = Open();
        EXPECT_EQ(store->FileState(), PreferenceFileState::Missing);
        store->SetInt("Level", 12);
        store->SetInt("Min", INT_MIN);
        store->SetInt("Max", INT_MAX);
        // Widened to a double, 0.1f would print as 0.10000000149011612. The text check at the end
        // looks for 0.1 followed by a comma, so extra digits would be caught.
        store->SetFloat("Volume", 0.1f);
        store->SetFloat("Whole", 2.0f);
        // The smallest positive float, which would come back as zero if the text lost precision or
        // subnormal values were flushed.
        store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        // Two-byte UTF-8, quotes and a newline together, so both the encoding and JSON's escapes
        // have to survive the round trip.
        store->SetString("Skin", "caf\xc3\xa9 \"bag\"\n");
        store->SetString("", "empty key");
        EXPECT_TRUE(store->IsDirty());
        ASSERT_TRUE(store->Flush()) << store->LastError();
        EXPECT_FALSE(store->IsDirty());
    }
    // The first store is closed by now, so these values can come from nowhere but the file.
    auto store = Open();
    EXPECT_EQ(store->FileState(), PreferenceFileState::Loaded);
    EXPECT_EQ(store->GetInt("Level"), 12);
    EXPECT_EQ(store->GetInt("Min"), INT_MIN);
    EXPECT_EQ(store->GetInt("Max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store->GetFloat("Whole"), 2.0f);
    EXPECT_EQ(store->GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetString("Skin"), "caf\xc3\xa9 \"bag\"\n");
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_THAT(logged, IsEmpty());
    // Floats are written as floats, not as the doubles nearest them.
    EXPECT_THAT(ReadRaw(file), HasSubstr("\"Volume\": 0.1,"));
}

TEST_F(PreferenceStoreTest, KeysKeepTheirTypeAcrossAReopen) {
    {
        auto store = Open();
        store->SetInt("int", 2);
        // The file must keep the fraction, as in 2.0, because a bare 2 would come back as an int.
        // The type of a key lives in nothing but the way its number is written.
        store->SetFloat("float", 2.0f);
        store->SetString("string", "2");
    }
    auto store = Open();
    // A getter of the wrong type gives the caller's fallback and converts nothing: "int" holds 2,
    // yet GetFloat answers -1.0f, just as it does for a missing key.
    const struct {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    } cases[] = {
        {"int", 2, -1.0f, "none"},
        {"float", -1, 2.0f, "none"},
        {"string", -1, -1.0f, "2"},
        {"missing", -1, -1.0f, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "none"), c.asString);
    }
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    auto store = Open();
    store->SetInt("key", 5);
    // A key has one value whatever its type, so the int is gone and not hidden behind the string.
    store->SetString("key", "five");
    EXPECT_EQ(store->GetInt("key", -1), -1);
    EXPECT_EQ(store->GetString("key"), "five");
}

TEST_F(PreferenceStoreTest, DeletingKeys) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Flush());

    EXPECT_TRUE(store->DeleteKey("a"));
    // The second call finds nothing and says so; the result tells whether a key was removed.
    EXPECT_FALSE(store->DeleteKey("a"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_TRUE(store->IsDirty());
    ASSERT_TRUE(store->Flush());
    // Reads the file through a second store while the first is still open. The temporary changes
    // nothing, so its destructor has nothing to save and can't overwrite the first store's work.
    EXPECT_FALSE(Open()->HasKey("a"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(Open()->HasKey("b"));
}

TEST_F(PreferenceStoreTest, WritesOnlyWhenSomethingChanged) {
    {
        auto store = Open();
        // Flushing a clean store counts as success but creates no file, as the check after the
        // block confirms.
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->DeleteKey("absent"));
        EXPECT_FALSE(store->IsDirty());
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    Open()->SetInt("a", 1);
    auto store = Open();
    // Setting the value already stored is no change, so it leaves the store clean and costs no
    // write.
    store->SetInt("a", 1);
    EXPECT_FALSE(store->IsDirty());
}

TEST_F(PreferenceStoreTest, TheDestructorSavesUnflushedChanges) {
    // The temporary store dies at the end of this statement, so its destructor has saved before
    // the next line reads the file.
    Open()->SetString("name", "Shopper");
    EXPECT_EQ(Open()->GetString("name"), "Shopper");
}

TEST_F(PreferenceStoreTest, RefusesValuesTheFileCannotHold) {
    auto store = Open();
    // The setters run while the table is being built, from top to bottom, so by the loop the log
    // holds four refusals and LastError holds that of the last row. The byte 0xff can't occur in
    // UTF-8, and 0xc0 0x80 is an overlong form that UTF-8 forbids.
    const struct {
        const char* label;
        bool stored;
        std::string expectedError;
    } cases[] = {
        {"NaN", store->SetFloat("nan", std::nanf("")), "JSON cannot hold NaN"},
        {"infinity", store->SetFloat("inf", std::numeric_limits<float>::infinity()),
         "JSON cannot hold infinity"},
        {"bad key", store->SetInt("\xff", 1), "the key is not UTF-8"},
        {"bad string", store->SetString("s", "\xc0\x80"), "the string is not UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.stored) << c.label;
        EXPECT_THAT(logged, testing::Contains(HasSubstr(c.expectedError))) << c.label;
    }
    EXPECT_FALSE(store->HasKey("nan"));
    EXPECT_FALSE(store->HasKey("inf"));
    EXPECT_FALSE(store->HasKey("s"));
    // A refused value must not mark the store dirty, or the next flush would write a file for no
    // change.
    EXPECT_FALSE(store->IsDirty());
    EXPECT_THAT(store->LastError(), HasSubstr("the string is not UTF-8"));
}

TEST_F(PreferenceStoreTest, ReadsAHandWrittenFile) {
    // The way a number is written decides its type: 5.0 and 1e3 are floats. The fraction also
    // saves the last value, since 4000000000 alone is past INT_MAX (2147483647) and would count as
    // damage. As a float it rounds to 4000000000, and the literal in the check rounds the same
    // way.
    WriteRaw(R"({"i": -7, "f": 5.0, "e": 1e3, "s": "x", "u": 4000000000.5})");
    auto store = Open();
    EXPECT_EQ(store->FileState(), PreferenceFileState::Loaded);
    EXPECT_EQ(store->GetInt("i"), -7);
    EXPECT_EQ(store->GetFloat("f"), 5.0f);
    EXPECT_EQ(store->GetFloat("e"), 1000.0f);
    EXPECT_EQ(store->GetString("s"), "x");
    EXPECT_EQ(store->GetFloat("u"), 4000000000.5f);
}

// One kind of damage: the raw bytes and a part of the message they must lead to.
struct DamagedFile {
    const char* label;
    std::string bytes;
    std::string expectedProblem;
};

// Not all of these are broken JSON: a bool, a null, a list or a record as a value parses well but
// is nothing the store can hold. 99999999999999999999 exceeds even an unsigned 64-bit integer, so
// it can't be range-checked as one. 1e39 fits a double but not a float, whose largest value is
// about 3.4e38. The 100000 open brackets would exhaust the stack of a naively recursive parser;
// the expected message names the top-level list and not the missing end.
const DamagedFile damagedFiles[] = {
    {"empty", "", "unexpected end of input"},
    {"not JSON", "volume=3", "parse error"},
    {"truncated", R"({"a": 1)", "unexpected end of input"},
    {"binary junk", std::string("\x89PNG\0\xff", 6), "parse error"},
    {"top-level list", "[1, 2]", "the top level is a list, not an object"},
    {"top-level string", "\"prefs\"", "the top level is a string"},
    {"bool value", R"({"sound": true})", "the value of 'sound' is a bool"},
    {"null value", R"({"a": null})", "is a null"},
    {"nested record", R"({"a": {"b": 1}})", "the value of 'a' is a record"},
    {"list value", R"({"a": [1]})", "the value of 'a' is a list"},
    {"int too big", R"({"a": 3000000000})", "the value of 'a' (3000000000) is outside the int range"},
    {"int too small", R"({"a": -3000000000})", "outside the int range"},
    {"int past 64 bits", R"({"a": 99999999999999999999})", "outside the int range"},
    {"float too big", R"({"a": 1e39})", "number overflow"},
    {"duplicate key", R"({"a": 1, "a": 2})", "duplicate key 'a'"},
    {"deep nesting", std::string(100000, '['), "the top level is a list"},
};

TEST_F(PreferenceStoreTest, ADamagedFileIsReportedOnceAndLeftAlone) {
    for (const DamagedFile& damaged : damagedFiles) {
        SCOPED_TRACE(damaged.label);
        // logged is shared by the rounds, so it has to be emptied for the count of one below to
        // refer to this file.
        logged.clear();
        WriteRaw(damaged.bytes);
        {
            auto store = Open();
            EXPECT_EQ(store->FileState(), PreferenceFileState::Corrupt);
            // Even where a first "a" could be read, as in the duplicate-key row, nothing of a
            // damaged file is kept.
            EXPECT_FALSE(store->HasKey("a"));
            EXPECT_EQ(store->GetInt("a", -1), -1);
            ASSERT_THAT(logged, SizeIs(1));
            EXPECT_THAT(logged[0], HasSubstr("'" + file.string() + "' are damaged"));
            EXPECT_THAT(logged[0], HasSubstr(damaged.expectedProblem));
            // The parser's own message must be brought onto one line before it is logged.
            EXPECT_THAT(logged[0], testing::Not(HasSubstr("\n")));
            EXPECT_EQ(store->LastError(), logged[0]);
            // Nothing was set, so there is nothing to save and the flush succeeds without touching
            // the file.
            EXPECT_TRUE(store->Flush());
        }
        // Checked after the block, so that the destructor has also had its chance to write.
        EXPECT_EQ(ReadRaw(file), damaged.bytes);
        EXPECT_FALSE(std::filesystem::exists(backup));
    }
}

TEST_F(PreferenceStoreTest, TheFirstSaveAfterDamageKeepsACopyFirst) {
    const std::string damaged = R"({"Level": 3, "Coins": )";
    WriteRaw(damaged);
    {
        auto store = Open();
        store->SetInt("Level", 1);
        ASSERT_TRUE(store->Flush()) << store->LastError();
        // The copy holds the damaged bytes unchanged, including the Level 3 that the store did not
        // take over.
        EXPECT_EQ(ReadRaw(backup), damaged);
        // Once the copy is made it is not made again over a newer damaged file.
        std::filesystem::remove(backup);
        store->SetInt("Level", 2);
        ASSERT_TRUE(store->Flush()) << store->LastError();
        EXPECT_FALSE(std::filesystem::exists(backup));
    }
    auto store = Open();
    EXPECT_EQ(store->FileState(), PreferenceFileState::Loaded);
    EXPECT_EQ(store->GetInt("Level"), 2);
    // The count covers both opens: the first reported the damage, the second found a good file and
    // added nothing.
    EXPECT_THAT(logged, SizeIs(1));
}

TEST_F(PreferenceStoreTest, NoSaveReplacesADamagedFileWithoutItsCopy) {
    const std::string damaged = "{{{";
    WriteRaw(damaged);
    // Declared before store, because the writer refers to it and the store, still dirty at the end
    // of the test, may call the writer from its destructor.
    std::vector<std::filesystem::path> attempts;
    auto store = Open([&](const std::filesystem::path& path, std::string_view bytes, std::string& error) {
        attempts.push_back(path);
        // Fails any path but the preferences file, so a save that skipped the copy would get
        // through and be caught by the checks on attempts and on the file.
        if (path != file) {
            error = "cannot write '" + path.string() + "': disk full";
            return false;
        }
        return WriteFileAtomic(path, bytes, error);
    });
    store->SetInt("Level", 4);
    EXPECT_FALSE(store->Flush());
    EXPECT_THAT(store->LastError(), HasSubstr("cannot keep a copy of the damaged '" + file.string() + "'"));
    EXPECT_THAT(store->LastError(), HasSubstr("disk full"));
    // One attempt, on the copy: once that failed, the preferences file was not even tried.
    EXPECT_THAT(attempts, ElementsAre(backup));
    EXPECT_EQ(ReadRaw(file), damaged);
    EXPECT_TRUE(store->IsDirty());
}

TEST_F(PreferenceStoreTest, AFailedFlushKeepsTheOldFileAndTriesAgainLater) {
    {
        auto store = Open();
        store->SetInt("Level", 1);
    }
    const std::string saved = ReadRaw(file);
    int writes = 0;
    auto store = Open([&](const std::filesystem::path& path, std::string_view bytes, std::string& error) {
        WriteFaults faults;
        // Just the first write fails, after 3 bytes; from the second on there is no fault. The
        // counter must be declared before store, since the writer refers to it.
        faults.failAfterBytes = ++writes == 1 ? std::optional<std::size_t>(3) : std::nullopt;
        return WriteFileAtomic(path, bytes, error, faults);
    });
    store->SetInt("Level", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_THAT(store->LastError(), HasSubstr("preferences not saved: cannot write '" + file.string() + "'"));
    // One message for one failed flush, and the same text in the log as in LastError.
    EXPECT_THAT(logged, ElementsAre(store->LastError()));
    EXPECT_EQ(ReadRaw(file), saved);
    EXPECT_TRUE(store->IsDirty());

    // Nothing is set in between: the store stayed dirty after the failure, so flushing again is
    // enough to save Level 2.
    EXPECT_TRUE(store->Flush()) << store->LastError();
    EXPECT_EQ(Open()->GetInt("Level"), 2);
}

// Something that is not a file where the preferences belong is reported, moved aside whole on the
// next flush (so nothing is lost) and the preferences are saved from then on, for the whole session.
TEST_F(PreferenceStoreTest, AnUnreadableFileIsMovedAsideAndThePreferencesAreSavedAgain) {
    // Each row puts something at the preferences path and later recognises it at the backup path.
    // Looking for the inner folder, or for a FIFO, shows that the thing itself was moved and not
    // replaced by a copy of its contents.
    const struct {
        const char* label;
        std::function<void(const std::filesystem::path&)> make;
        std::function<bool(const std::filesystem::path&)> isKept;
    } cases[] = {
        {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); },
         [](const auto& p) { return std::filesystem::is_directory(p / "inside"); }},
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const auto& p) { return std::filesystem::is_fifo(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous round leaves saved preferences and a kept object behind; both must go, or
        // make would fail and the backup name would be taken.
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(backup);
        logged.clear();
        c.make(file);
        auto store = Open();
        EXPECT_EQ(store->FileState(), PreferenceFileState::Unreadable);
        ASSERT_THAT(logged, SizeIs(1));
        EXPECT_THAT(logged[0], HasSubstr("not a regular file"));
        store->SetInt("Level", 1);
        // This flush does two things in order: it moves the obstacle to the backup name, then
        // writes the file where it stood.
        EXPECT_TRUE(store->Flush()) << store->LastError();
        EXPECT_TRUE(c.isKept(backup));
        EXPECT_EQ(Open()->GetInt("Level"), 1);
        // A second save in the same session shows that the unreadable start no longer holds the
        // store back once the obstacle is gone.
        store->SetInt("Level", 2);
        EXPECT_TRUE(store->Flush()) << store->LastError();
        EXPECT_EQ(Open()->GetInt("Level"), 2);
    }
}

TEST_F(PreferenceStoreTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverReplaced) {
    std::filesystem::create_directories(file / "inside");
    // A folder that isn't empty can't be replaced by a rename, so the backup name is blocked and
    // the obstacle has to stay where it is.
    std::filesystem::create_directories(backup / "occupied");
    auto store = Open();
    store->SetInt("Level", 1);
    EXPECT_FALSE(store->Flush());
    EXPECT_THAT(store->LastError(), HasSubstr("so it is left as it is"));
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

// A file that may not be read (its permissions) holds, for all anyone knows, every preference and
// the save's backup: it is reported and left exactly as it is, and no flush replaces it.
TEST_F(PreferenceStoreTest, AFileThatMayNotBeReadIsNeverMovedAsideNorReplaced) {
    // Root reads any file whatever its mode, but not this one (write-only to everybody).
    const std::filesystem::path writeOnly = "/proc/sys/vm/drop_caches";
    if (!std::filesystem::exists(writeOnly)) {
        GTEST_SKIP() << "no " << writeOnly << " here";
    }
    // A link makes the preferences path lead to the write-only file. It also makes a wrong save
    // visible: a rename onto this path would replace the link, which the checks at the end would
    // notice.
    std::filesystem::create_symlink(writeOnly, file);
    auto store = Open();
    EXPECT_EQ(store->FileState(), PreferenceFileState::Unreadable);
    ASSERT_THAT(logged, SizeIs(1));
    EXPECT_THAT(logged[0], HasSubstr("Permission denied"));
    EXPECT_THAT(logged[0], HasSubstr("'" + file.string() + "' is left as it is"));
    store->SetInt("Level", 1);
    // Trying twice shows that the refusal lasts: a first failed flush must not clear the state and
    // let the next one through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(store->Flush());
        EXPECT_THAT(store->LastError(), HasSubstr("could not be read when the game started"));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::read_symlink(file), writeOnly);
    // symlink_status looks at the entry itself, so a link moved to the backup name would be found
    // whatever it points to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(backup)));
}

} // namespace
} // namespace Engine
