/*
 * Checks whole-file writes, reads and the clearing of leftover temporary files against a real
 * folder, so that rename, flush and permission behaviour come from the file system itself. The
 * fixture opens a temporary folder and names one target in it; the write tests then call
 * WriteFileAtomic, often with a WriteFaults value that breaks off the write at a chosen step.
 * After a failure they look at three things together: the returned error, the bytes under the
 * target's name and the list of names in the folder. The list is what reveals a forgotten
 * temporary file, which the target's contents alone would not show.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/storage/DataFolder.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The limit counts bytes accepted before the failure, so 0 fails before anything is written. The
// other faults keep their defaults, which ties a failing test to one cause.
WriteFaults FailAfter(std::size_t bytes) {
    WriteFaults faults;
    faults.failAfterBytes = bytes;
    return faults;
}
WriteFaults FailSync() {
    WriteFaults faults;
    faults.failSync = true;
    return faults;
}
// Differs from FailAfter in how the write goes wrong: here the disk accepts no further bytes, and
// the expected message is "took no more bytes after" the count. A write loop that merely retried
// would spin here.
WriteFaults StallAfter(std::size_t bytes) {
    WriteFaults faults;
    faults.stallAfterBytes = bytes;
    return faults;
}

class AtomicFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // folder that could not be created.
    void SetUp() override { ASSERT_TRUE(folder.IsReady()) << folder.Error(); }

    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives entries in no specified order; sorting makes the list
        // comparable with ElementsAre.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Contents(const std::filesystem::path& path) const {
        std::string bytes;
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. On a failed read the caller compares an empty string.
        EXPECT_TRUE(ReadFile(path, bytes, error)) << error;
        return bytes;
    }

    DataFolder folder = DataFolder::CreateTemporary("atomic-file-test");
    // Initialised from folder, so it must stay declared after it: members are built in declaration
    // order.
    std::filesystem::path target = folder.FilePath("save.bin");
};

TEST_F(AtomicFileTest, WritesAndReadsBackAnyBytes) {
    // The explicit length 5 keeps the zero bytes; built from the literal alone, the string would
    // stop at the first one and be empty. The inputs go to the same target in turn, so the later
    // rounds also cover replacing an existing file.
    const std::string inputs[] = {"", "hello", std::string("\0\xff\n\r\0", 5), std::string(100000, 'x')};
    for (const std::string& bytes : inputs) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(target, bytes, error)) << error;
        EXPECT_EQ(Contents(target), bytes);
    }
    EXPECT_THAT(FolderContents(), ElementsAre("save.bin"));
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(target, "the old save", error)) << error;
    // 39 bytes long, which gives the limits below: 39 / 2 = 19, the count in the expected message,
    // and 39 - 1 = 38, one byte short of success.
    const std::string replacement = "a much longer new save that never lands";

    const struct {
        const char* label;
        WriteFaults faults;
        std::string expectedError;
    } cases[] = {
        {"nothing written", FailAfter(0), "simulated write failure after 0 bytes"},
        {"half written", FailAfter(replacement.size() / 2), "simulated write failure after 19 bytes"},
        {"all but one byte", FailAfter(replacement.size() - 1), "simulated write failure"},
        {"flush fails", FailSync(), "simulated failure to flush"},
        {"the disk stops taking bytes", StallAfter(7), "took no more bytes after 7"},
        {"the disk takes nothing", StallAfter(0), "took no more bytes after 0"},
    };
    // The cases share one old file, so a case that damaged it would also fail those after it.
    // Clearing error keeps a message from the previous case from satisfying the checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        error.clear();
        EXPECT_FALSE(WriteFileAtomic(target, replacement, error, c.faults));
        EXPECT_THAT(error, HasSubstr("cannot write '" + target.string() + "'"));
        EXPECT_THAT(error, HasSubstr(c.expectedError));
        EXPECT_EQ(Contents(target), "the old save");
        EXPECT_THAT(FolderContents(), ElementsAre("save.bin"));
    }
}

TEST_F(AtomicFileTest, AFailedFirstWriteLeavesNothingBehind) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, "new", error, FailAfter(1)));
    EXPECT_THAT(FolderContents(), IsEmpty());
}

TEST_F(AtomicFileTest, AFaultPastTheEndIsNeverReached) {
    std::string error;
    // The limit equals the length: "four" is 4 bytes, so no byte is left to trigger the failure.
    // Together with the 38-of-39 case above, this pins the boundary from both sides.
    EXPECT_TRUE(WriteFileAtomic(target, "four", error, FailAfter(4))) << error;
    EXPECT_EQ(Contents(target), "four");
}

TEST_F(AtomicFileTest, ReportsWhenTheTargetCannotBeReplaced) {
    // Turns save.bin itself into a folder with something in it, which a file can't be renamed
    // over. The bytes can be written, so the failure comes at the last step and reads "cannot
    // replace", not "cannot write".
    std::filesystem::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, "bytes", error));
    EXPECT_THAT(error, HasSubstr("cannot replace '" + target.string() + "'"));
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_THAT(FolderContents(), ElementsAre("save.bin"));
}

TEST_F(AtomicFileTest, ReportsAMissingFolder) {
    const auto path = folder.FilePath("no-such-folder") / "save.bin";
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "bytes", error));
    EXPECT_THAT(error, HasSubstr(path.string()));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
}

TEST_F(AtomicFileTest, ReadsTellAMissingFileFromAFailure) {
    std::string bytes = "untouched";
    std::string error;
    // TryReadFile treats absence as an ordinary answer and leaves error empty, while ReadFile
    // below turns the same absence into a failure with a message.
    EXPECT_EQ(TryReadFile(target, bytes, error), ReadResult::NotFound);
    EXPECT_THAT(error, IsEmpty());
    EXPECT_FALSE(ReadFile(target, bytes, error));
    EXPECT_THAT(error, HasSubstr("cannot read '" + target.string() + "': no such file"));

    error.clear();
    EXPECT_EQ(TryReadFile(folder.Path(), bytes, error), ReadResult::Failed);
    EXPECT_THAT(error, HasSubstr("not a regular file"));
    EXPECT_EQ(bytes, "untouched");
}

// A file this process may not read is not a damaged one: the caller must be able to tell.
TEST_F(AtomicFileTest, AFileThatMayNotBeReadIsToldFromOtherFailures) {
    // Root reads any file whatever its mode, but not this one (write-only to everybody).
    const std::filesystem::path writeOnly = "/proc/sys/vm/drop_caches";
    if (!std::filesystem::exists(writeOnly)) {
        GTEST_SKIP() << "no " << writeOnly << " here";
    }
    std::string bytes = "untouched";
    std::string error;
    // Denied is kept apart from Failed so that a caller can leave a file alone that may be intact.
    // ReadFile, with its plain bool, tells them apart by message alone.
    EXPECT_EQ(TryReadFile(writeOnly, bytes, error), ReadResult::Denied);
    EXPECT_THAT(error, HasSubstr("cannot read '" + writeOnly.string() + "'"));
    EXPECT_THAT(error, HasSubstr("Permission denied"));
    EXPECT_EQ(bytes, "untouched");
    EXPECT_FALSE(ReadFile(writeOnly, bytes, error));
}

// Whatever sits in the data folder under a file's name, reading it must come back at once.
TEST_F(AtomicFileTest, ReadingWhatIsNotARegularFileFailsWithoutBlocking) {
    const std::filesystem::path fifo = folder.FilePath("fifo");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // blocking open would hang the test instead of failing it. The links check that the decision
    // rests on what a link leads to.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path link = folder.FilePath("link-to-fifo");
    std::filesystem::create_symlink(fifo, link);
    const std::filesystem::path device = folder.FilePath("link-to-device");
    std::filesystem::create_symlink("/dev/null", device);
    for (const auto& path : {fifo, link, device, folder.Path()}) {
        SCOPED_TRACE(path.string());
        std::string bytes = "untouched";
        std::string error;
        EXPECT_EQ(TryReadFile(path, bytes, error), ReadResult::Failed);
        EXPECT_THAT(error, HasSubstr("not a regular file"));
        EXPECT_EQ(bytes, "untouched");
    }
}

TEST_F(AtomicFileTest, AFailedFolderFlushIsReportedAsAFailure) {
    std::string error;
    WriteFaults faults;
    faults.failFolderSync = true;
    // A false result here is about durability: the test fixes the message but does not check which
    // bytes stand under the target's name.
    EXPECT_FALSE(WriteFileAtomic(target, "new", error, faults));
    EXPECT_THAT(error, HasSubstr("durable"));
    EXPECT_THAT(error, HasSubstr(target.string()));
}

TEST_F(AtomicFileTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
    // A name matches when something precedes ".tmp-" and exactly six letters or digits follow. So
    // "abc" (3) and "abcdefg" (7) stay, as do ".tmp-abcdef" with nothing in front and "ab.def"
    // with a dot among its six characters. The first two entries match, hence the count of 2
    // below.
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"Save.dat.tmp-a1B2c3", true},  {"Preferences.json.tmp-XXXXXX", true}, {"Save.dat", false},
        {"Save.dat.tmp-abc", false},    {"Save.dat.tmp-abcdefg", false},       {".tmp-abcdef", false},
        {"Save.dat.tmp-ab.def", false},
    };
    for (const auto& f : files) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(folder.FilePath(f.name), "x", error)) << error;
    }
    std::filesystem::create_directory(folder.FilePath("folder.tmp-abcdef"));
    // The name matches but the entry is a link, and a dangling one, since target is not written in
    // this test. That is why the check below uses is_symlink: exists would follow the link and
    // answer false.
    std::filesystem::create_symlink(target, folder.FilePath("link.tmp-abcdef"));
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder.Path()), 2);
    for (const auto& f : files) {
        EXPECT_EQ(std::filesystem::exists(folder.FilePath(f.name)), !f.removed) << f.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.FilePath("folder.tmp-abcdef")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.FilePath("link.tmp-abcdef")));
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder.FilePath("missing")), 0);
}

} // namespace
} // namespace Engine
