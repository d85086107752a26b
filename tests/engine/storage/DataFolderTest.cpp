/*
 * Checks how a data folder's path is chosen, and how the folder is created, locked, cleaned and
 * removed. The path tests pass a fake environment and touch no disk, while the others open real
 * folders inside a temporary one. Opening runs in a fixed order that the tests rely on: the path
 * is settled, the lock is taken, and only then are leftover temporary files cleared, so a refused
 * open leaves the running copy's files alone. The lock and the removal of a temporary folder both
 * hang on object lifetime, which is why many tests end an object early, by a scope, a reset or a
 * killed process, and then look at the disk.
 */
#include "engine/storage/DataFolder.h"

#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Engine {
namespace {

using ::testing::HasSubstr;

// The map is captured by value, so the returned function stays usable after the argument is gone.
// A name that is absent gives an empty string, which makes unset and empty variables look the same
// to the code under test.
DataFolder::EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables](std::string_view name) {
        auto found = variables.find(std::string(name));
        return found == variables.end() ? std::string() : found->second;
    };
}

TEST(DataFolderPath, DesktopFollowsTheXdgRules) {
    // An empty or relative XDG_DATA_HOME counts as unset and HOME takes over, so "data" with HOME
    // "/home/p" gives "/home/p/.local/share/BagDash" and not a path relative to the working
    // directory.
    const struct {
        const char* label;
        std::map<std::string, std::string> environment;
        std::string expected;
    } cases[] = {
        {"XDG_DATA_HOME wins", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/BagDash"},
        {"empty XDG_DATA_HOME", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/BagDash"},
        {"relative XDG_DATA_HOME",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/BagDash"},
        {"only HOME", {{"HOME", "/home/p"}}, "/home/p/.local/share/BagDash"},
    };
    for (const auto& c : cases) {
        std::filesystem::path path;
        std::string error;
        ASSERT_TRUE(DataFolder::DesktopPath("BagDash", FakeEnvironment(c.environment), path, error))
            << c.label;
        EXPECT_EQ(path, c.expected) << c.label;
    }
}

TEST(DataFolderPath, DesktopNeedsAnAbsoluteHome) {
    // With no usable XDG_DATA_HOME, HOME is the last resort, and a relative one is refused just
    // like a missing one.
    for (const auto& environment :
         {std::map<std::string, std::string>{}, std::map<std::string, std::string>{{"HOME", "relative"}}}) {
        std::filesystem::path path;
        std::string error;
        EXPECT_FALSE(DataFolder::DesktopPath("BagDash", FakeEnvironment(environment), path, error));
        EXPECT_THAT(error, HasSubstr("neither XDG_DATA_HOME nor HOME"));
    }
}

TEST(DataFolderPath, ProductMustBeOnePlainFolderName) {
    const auto environment = FakeEnvironment({{"HOME", "/home/p"}});
    // The product name becomes one path component, so separators and the two special names are
    // refused: ".." would lead out of the data home. The length 3 keeps the embedded zero; without
    // it the string would be the valid name "a".
    const std::string badNames[] = {"", ".", "..", "a/b", "a\\b", std::string("a\0b", 3)};
    for (const std::string& product : badNames) {
        std::filesystem::path path;
        std::string error;
        EXPECT_FALSE(DataFolder::DesktopPath(product, environment, path, error)) << product;
        EXPECT_FALSE(DataFolder::WebPath(product, path, error)) << product;
        EXPECT_THAT(error, HasSubstr("product name"));
    }
    std::filesystem::path path;
    std::string error;
    // Spaces and inner dots are fine; a dot is refused when it makes up the whole name.
    EXPECT_TRUE(DataFolder::DesktopPath("Bag Dash 2", environment, path, error)) << error;
    EXPECT_TRUE(DataFolder::DesktopPath("bag.dash", environment, path, error)) << error;
}

TEST(DataFolderPath, WebLivesUnderPersistent) {
    std::filesystem::path path;
    std::string error;
    ASSERT_TRUE(DataFolder::WebPath("BagDash", path, error)) << error;
    EXPECT_EQ(path, "/persistent/BagDash");
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.IsReady()) << scratch.Error(); }
    DataFolder scratch = DataFolder::CreateTemporary("data-folder-test");
};

TEST_F(DataFolderTest, ForProductCreatesTheMissingFolders) {
    // Three levels are missing above the product folder, so creating just the last component would
    // fail.
    const auto dataHome = scratch.Path() / "not" / "there" / "yet";
    const DataFolder folder =
        DataFolder::ForProduct("BagDash", FakeEnvironment({{"XDG_DATA_HOME", dataHome.string()}}));
    ASSERT_TRUE(folder.IsReady()) << folder.Error();
    EXPECT_EQ(folder.Path(), dataHome / "BagDash");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
    EXPECT_FALSE(folder.IsTemporary());
    EXPECT_EQ(folder.FilePath("preferences.json"), dataHome / "BagDash" / "preferences.json");
}

TEST_F(DataFolderTest, ReportsAFileStandingWhereTheFolderGoes) {
    std::string error;
    // A plain file takes the folder's name, so the path is valid and the failure comes from the
    // disk. The second open below fails earlier, on the name itself.
    ASSERT_TRUE(WriteFileAtomic(scratch.FilePath("BagDash"), "not a folder", error)) << error;
    const DataFolder folder =
        DataFolder::ForProduct("BagDash", FakeEnvironment({{"XDG_DATA_HOME", scratch.Path().string()}}));
    EXPECT_FALSE(folder.IsReady());
    EXPECT_THAT(folder.Error(), HasSubstr((scratch.Path() / "BagDash").string()));

    const DataFolder refused =
        DataFolder::ForProduct("..", FakeEnvironment({{"XDG_DATA_HOME", scratch.Path().string()}}));
    EXPECT_FALSE(refused.IsReady());
    EXPECT_THAT(refused.Error(), HasSubstr("product name"));
}

TEST_F(DataFolderTest, AtPathUsesTheGivenFolder) {
    const DataFolder folder = DataFolder::AtPath(scratch.Path() / "tool" / "data");
    ASSERT_TRUE(folder.IsReady()) << folder.Error();
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "tool" / "data"));
    // An empty path is refused instead of being taken as the current folder.
    EXPECT_FALSE(DataFolder::AtPath({}).IsReady());
}

// Writes killed half-way leave their temporary files; each start clears them away.
TEST_F(DataFolderTest, OpeningAFolderRemovesTheTemporaryFilesOfInterruptedWrites) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(scratch.FilePath("Save.dat"), "kept", error)) << error;
    ASSERT_TRUE(WriteFileAtomic(scratch.FilePath("Save.dat.tmp-Q1w2E3"), "stale", error)) << error;
    ASSERT_TRUE(WriteFileAtomic(scratch.FilePath("Preferences.json.tmp-zzzzzz"), "stale", error)) << error;
    // scratch is still open on this same path, yet this open has to succeed, so the test relies on
    // a temporary folder not holding the lock that turns away a second open.
    const DataFolder folder = DataFolder::AtPath(scratch.Path());
    ASSERT_TRUE(folder.IsReady()) << folder.Error();
    EXPECT_TRUE(std::filesystem::exists(scratch.FilePath("Save.dat")));
    EXPECT_FALSE(std::filesystem::exists(scratch.FilePath("Save.dat.tmp-Q1w2E3")));
    EXPECT_FALSE(std::filesystem::exists(scratch.FilePath("Preferences.json.tmp-zzzzzz")));
}

// A second copy of the game on the same folder: refused while the first runs, without touching the
// files the first one is writing; free again once the first has gone, however it went.
TEST_F(DataFolderTest, ASecondOpenOfAFolderInUseIsRefusedAndLeavesItsFilesAlone) {
    const std::filesystem::path path = scratch.Path() / "saves";
    std::string error;
    // Held in an optional so that reset() can end its life, and with it the lock, in the middle of
    // the test.
    std::optional<DataFolder> first(DataFolder::AtPath(path));
    ASSERT_TRUE(first->IsReady()) << first->Error();
    EXPECT_FALSE(first->InUse());
    // The first one's write in flight.
    ASSERT_TRUE(WriteFileAtomic(path / "Save.dat.tmp-Ab12Cd", "half a save", error)) << error;

    // With this data home, the product "saves" resolves to the same folder as path, by the other
    // way of opening it.
    const auto environment = FakeEnvironment({{"XDG_DATA_HOME", scratch.Path().string()}});
    // Both opens happen in one process, so the lock must conflict between two objects and not just
    // between processes. The expected message therefore carries this process's own id.
    const DataFolder second = DataFolder::AtPath(path);
    EXPECT_FALSE(second.IsReady());
    EXPECT_TRUE(second.InUse());
    EXPECT_THAT(second.Error(), HasSubstr(path.string()));
    EXPECT_THAT(second.Error(), HasSubstr("in use by another running copy of the game (process " +
                                          std::to_string(::getpid()) + ")"));
    EXPECT_TRUE(std::filesystem::exists(path / "Save.dat.tmp-Ab12Cd"));

    // The product's own folder takes the same lock.
    const DataFolder product = DataFolder::ForProduct("saves", environment);
    EXPECT_FALSE(product.IsReady());
    EXPECT_TRUE(product.InUse());

    first.reset();
    // The two refused objects are still alive here, so this also shows that a refused open holds
    // no part of the lock. Now that the lock is free, opening clears the half-written file as
    // stale.
    const DataFolder after = DataFolder::AtPath(path);
    ASSERT_TRUE(after.IsReady()) << after.Error();
    EXPECT_FALSE(std::filesystem::exists(path / "Save.dat.tmp-Ab12Cd"));
}

TEST_F(DataFolderTest, TheLockGoesWithAKilledProcess) {
    const std::filesystem::path path = scratch.Path() / "saves";
    // The pipe tells the parent when the child has the lock; without it the parent could open the
    // folder first and the roles would be swapped.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports one byte and then sleeps until it is killed, so its DataFolder destructor
    // never runs. Should pause return, _exit ends the process without running the fixture's
    // destructor, which would delete the parent's scratch folder.
    if (child == 0) {
        ::close(ready[0]);
        const DataFolder held = DataFolder::AtPath(path);
        const char answer = held.IsReady() ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    // Waits for the child's byte. The parent has closed its own copy of the write end, so if the
    // child dies early the read returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');
    {
        const DataFolder refused = DataFolder::AtPath(path);
        EXPECT_TRUE(refused.InUse());
        EXPECT_THAT(refused.Error(), HasSubstr("(process " + std::to_string(child) + ")"));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // kill merely sends the signal; waiting here makes sure the process has ended, and its lock
    // with it, before the folder is opened again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const DataFolder after = DataFolder::AtPath(path);
    EXPECT_TRUE(after.IsReady()) << after.Error();
}

TEST(TemporaryDataFolder, IsFreshAndGoesAwayWithEverythingInIt) {
    // Declared outside the block because the folder has to be looked for after its owner is
    // destroyed.
    std::filesystem::path path;
    {
        const DataFolder first = DataFolder::CreateTemporary();
        const DataFolder second = DataFolder::CreateTemporary();
        ASSERT_TRUE(first.IsReady()) << first.Error();
        EXPECT_TRUE(first.IsTemporary());
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_TRUE(std::filesystem::is_empty(first.Path()));
        path = first.Path();
        // A nested file makes the removal recursive: deleting just an empty folder would fail
        // here.
        std::filesystem::create_directories(path / "sub");
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(path / "sub" / "file", "x", error)) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TemporaryDataFolder, MovingHandsOverTheRemoval) {
    DataFolder moved = DataFolder::CreateTemporary();
    const std::filesystem::path path = moved.Path();
    {
        // From here owner alone is responsible for the folder; moved is left without one.
        DataFolder owner = std::move(moved);
        EXPECT_TRUE(owner.IsReady());
        {
            // Moving from an object that has already been emptied gives another empty one. Its
            // destruction at the brace must not delete the folder, which owner still has.
            const DataFolder emptied = std::move(moved);
            EXPECT_FALSE(emptied.IsReady());
        }
        EXPECT_TRUE(std::filesystem::exists(path));

        DataFolder replaced = DataFolder::CreateTemporary();
        const std::filesystem::path replacedPath = replaced.Path();
        // Assignment drops the target's own folder at once, before the end of its scope, and takes
        // over owner's. At the closing brace replaced removes that folder and the emptied owner
        // has nothing left to remove.
        replaced = std::move(owner);
        EXPECT_FALSE(std::filesystem::exists(replacedPath));
        EXPECT_EQ(replaced.Path(), path);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DataFolderTest, WriterCallsTheHookAfterEachSuccessfulWrite) {
    std::vector<std::filesystem::path> written;
    scratch.SetAfterWriteHook([&written](const std::filesystem::path& path) { written.push_back(path); });
    const FileWriter writer = scratch.Writer();
    std::string error;
    EXPECT_TRUE(writer(scratch.FilePath("a.json"), "{}", error)) << error;
    // The parent folder doesn't exist, so this write fails and must leave no entry in written: the
    // hook reports files that really landed.
    EXPECT_FALSE(writer(scratch.FilePath("missing") / "b.json", "{}", error));
    EXPECT_EQ(written, std::vector<std::filesystem::path>{scratch.FilePath("a.json")});
}

} // namespace
} // namespace Engine
