// Content files made to hurt the readers: nesting deep enough to overflow the stack, folders in
// place of files, numbers and bytes the JSON library objects to, chains of files without end, and
// one broken file that many others use. Each must give a short report, never a crash.
#include "ContentTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace ContentTest {
namespace {

namespace fs = std::filesystem;

// Reserves the full length first, since some callers ask for 200000 pieces. Zero times gives an
// empty string.
std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A content folder of its own, removed afterwards.
class ScratchContent : public ::testing::Test {
protected:
    ScratchContent() {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders. Clearing the folder first removes anything an earlier run with the same
        // id left behind.
        root = fs::temp_directory_path() / ("bagdash-hostile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        RegisterTestTypes(components, assets);
    }
    ~ScratchContent() override { fs::remove_all(root); }

    // Creates the folders in between, so tests can write nested paths directly. Binary mode keeps
    // the bytes exactly as given, and the temporary stream closes at the end of the statement, so
    // the file is complete before a loader opens it.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // Builds the library on the first call, after the test has put its files in place, and returns
    // the same one from then on. Loads within one test therefore share whatever the library keeps.
    ContentLibrary& Library() {
        if (!library) {
            library = std::make_unique<ContentLibrary>(root.string(), components, assets);
        }
        return *library;
    }

    fs::path root;
    // The registries are declared before the library so that they are destroyed after it.
    ComponentRegistry components;
    AssetRegistry assets;
    std::unique_ptr<ContentLibrary> library;
    ContentErrors errors;
};

struct DeepCase {
    const char* name;
    std::string text;
};

TEST(ContentNesting, DeepFilesAreRefusedWithTheLineWhereTheyGoTooDeep) {
    // Opens a normal template up to the value of a field. The matching case closes it again with
    // "}}]}", so apart from its depth the text is well formed.
    const std::string fields = R"({"name": "T", "components": [{"type": "Kitchen", "fields": {"numbers": )";
    // The large cases go far beyond what a recursive parser's stack would bear. In the unclosed
    // one the depth must be reported, not the missing brackets. The last case is one level over
    // the limit, the smallest nesting that has to fail.
    const DeepCase cases[] = {
        {"arrays", Repeat("[", 200000) + Repeat("]", 200000)},
        {"objects", Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000)},
        {"unclosed", Repeat("[", 200000)},
        {"inside a field", fields + Repeat("[", 200000) + Repeat("]", 200000) + "}}]}"},
        {"just past the bound", Repeat("[", MaxJsonDepth + 1) + Repeat("]", MaxJsonDepth + 1)},
    };
    for (const DeepCase& c : cases) {
        ContentErrors errors;
        Json json;
        EXPECT_FALSE(ParseJsonText(c.text, "templates/T.json", errors, json)) << c.name;
        ASSERT_EQ(errors.Count(), 1) << c.name << errors.ToString();
        // Searching with rfind from position 0 and expecting 0 means "starts with". The text stops
        // before the column number, which differs from case to case. The line is 1 throughout
        // because no case contains a line break.
        EXPECT_EQ(
            errors[0].ToString().rfind("templates/T.json: /: arrays and objects nest deeper than 128 levels "
                                       "at line 1, column ",
                                       0),
            0u)
            << c.name << ": " << errors[0].ToString();
    }
}

TEST(ContentNesting, BracketsInsideStringsAndNestingUpToTheBoundAreFine) {
    ContentErrors errors;
    Json json;
    // Exactly MaxJsonDepth levels pass. Together with the case one level deeper in the test above,
    // this fixes the limit from both sides.
    EXPECT_TRUE(ParseJsonText(Repeat("[", MaxJsonDepth) + Repeat("]", MaxJsonDepth), "a.json", errors, json));
    // The string holds 2000 opening brackets, but the document is only one level deep. The escaped
    // quote near the end is followed by one more bracket, so a scan that took that quote for the
    // end of the string would count wrongly.
    EXPECT_TRUE(ParseJsonText("{\"a\": \"" + Repeat("[{", 1000) + "\\\"[\"}", "b.json", errors, json));
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

TEST_F(ScratchContent, DeepFilesOnDiskAreRefusedByEveryLoader) {
    const std::string deep = Repeat("[", 200000) + Repeat("]", 200000);
    Write("templates/Deep.json", deep);
    // Here the nesting starts inside the value of a field, after a valid beginning, whereas the
    // other two files are deep from the first byte.
    Write("assets/Deep.json", R"({"type": "Currency", "fields": {"symbol": )" + deep + "}}");
    Write("scenes/Deep.json", deep);
    // Templates and assets are asked for by key, without folder or extension, while a scene recipe
    // takes its path within the content folder. Each loader adds one error to the shared list,
    // hence the count of three.
    EXPECT_EQ(Library().LoadTemplate("Deep", errors), nullptr);
    EXPECT_EQ(Library().LoadAsset("Deep", errors), nullptr);
    EXPECT_EQ(Library().LoadSceneRecipe("scenes/Deep.json", errors), nullptr);
    ASSERT_EQ(errors.Count(), 3) << errors.ToString();
    for (const auto& e : errors.Items()) {
        EXPECT_NE(e.message.find("nest deeper than"), std::string::npos) << e.ToString();
    }
}

TEST_F(ScratchContent, AFolderInPlaceOfAFileIsSaidToBeOne) {
    // A directory that carries the name a template file would have, so a check that only asks
    // whether the path exists would let it through.
    fs::create_directories(root / "templates" / "Folder.json");
    EXPECT_EQ(Library().LoadTemplate("Folder", errors), nullptr);
    ASSERT_EQ(errors.Count(), 1);
    // The comparison ends at the opening bracket, which leaves the detail inside it free to vary.
    EXPECT_EQ(errors[0].ToString().rfind("templates/Folder.json: /: is not a file (", 0), 0u)
        << errors[0].ToString();
    EXPECT_EQ(errors[0].message.find("malformed"), std::string::npos);
}

TEST(ContentMessages, TheJsonLibrarysOwnWordsDoNotLeakThrough) {
    // In order: a number too large for a double, a text that breaks off, a string with a byte that
    // is not valid UTF-8, and a comma with nothing after it. Each must come out as the reader's
    // own "malformed JSON" message.
    for (const char* text : {R"({"a": 1e999})", R"({"a": )", "\"\xff\"", "[1,]"}) {
        ContentErrors errors;
        Json json;
        EXPECT_FALSE(ParseJsonText(text, "x.json", errors, json)) << text;
        ASSERT_EQ(errors.Count(), 1);
        EXPECT_EQ(errors[0].message.find("json.exception"), std::string::npos) << errors[0].message;
        EXPECT_EQ(errors[0].message.rfind("malformed JSON", 0), 0u) << errors[0].message;
    }
}

TEST(ContentMessages, BytesThatAreNotTextAreEscapedInReports) {
    struct Case {
        std::string raw;
        std::string shown;
    };
    // Valid UTF-8 of two, three and four bytes passes through unchanged. Bytes that do not form a
    // character are written as \x and two hex digits: a stray ff, a three-byte character cut after
    // two, a slash encoded in two bytes, and a surrogate. Control characters are escaped as in
    // JSON. The last text is given its length, 15, because without it the string would end at the
    // zero byte.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\x8d", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\x8d"},
        {"bad \xff byte", "bad \\xff byte"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {std::string("line\nbreak\0nul\x1b", 15), "line\\nbreak\\u0000nul\\u001b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeForLog(c.raw), c.shown);
    }
    ContentErrors errors;
    Json json;
    // The bad bytes are in both the file name and the content, since a report could carry either
    // into the log.
    EXPECT_FALSE(ParseJsonText("{\"a\": \"\xff\"}", "bad\xfe.json", errors, json));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors[0].ToString().rfind("bad\\xfe.json: /: malformed JSON", 0), 0u) << errors[0].ToString();
    EXPECT_EQ(errors[0].ToString().find('\xff'), std::string::npos);
}

TEST_F(ScratchContent, ABrokenFileUsedByManyIsReportedOnceWithItsOwnPath) {
    // The only fault in the folder: a number where symbol needs a string. Three levels use this
    // asset, three templates use those levels, and the scene uses two of the templates, so the
    // same failure is met along several paths.
    Write("assets/Gems.json", R"({"type": "Currency", "fields": {"symbol": 5}})");
    for (const char* name : {"A", "B", "C"}) {
        Write(std::string("assets/") + name + ".json",
              R"({"type": "Level", "fields": {"number": 1, "reward": "Gems"}})");
        Write(std::string("templates/") + name + ".json",
              R"({"name": "T", "components": [{"type": "Kitchen", "fields": {"level": ")" +
                  std::string(name) + R"("}}]})");
    }
    Write("scenes/build.json", R"({"scenes": [{"name": "Main", "path": "scenes/Main.json"}]})");
    Write("scenes/Main.json",
          R"({"objects": [{"name": "X", "children": [{"template": "A"}, {"template": "B"}]}]})");
    EXPECT_FALSE(Library().LoadAll(errors));
    // One error in all: whatever depends on the broken asset fails with it but adds no report of
    // its own.
    ASSERT_EQ(errors.Count(), 1) << errors.ToString();
    EXPECT_EQ(errors[0].ToString(), "assets/Gems.json: /fields/symbol: expected a string, got an integer");
}

TEST_F(ScratchContent, AMissingFileIsReportedWhereItIsNamed) {
    Write("assets/A.json", R"({"type": "Level", "fields": {"number": 1, "reward": "Nowhere"}})");
    EXPECT_EQ(Library().LoadAsset("A", errors), nullptr);
    ASSERT_EQ(errors.Count(), 1) << errors.ToString();
    // A missing file has no content to point into, so the report names the file and field that
    // refer to it, along with the path where the asset was looked for.
    EXPECT_EQ(errors[0].ToString(),
              "assets/A.json: /fields/reward: there is no asset 'Nowhere' (no file assets/Nowhere.json)");
}

TEST_F(ScratchContent, AnEndlessChainOfTemplatesStopsWithOneReport) {
    // Every template holds an instance of the next one; a thousand files deep would overflow the
    // stack if each reference were followed without a bound.
    for (int i = 0; i < 1000; ++i) {
        Write("templates/Chain" + std::to_string(i) + ".json",
              R"({"name": "N", "children": [{"template": "Chain)" + std::to_string(i + 1) + R"("}]})");
    }
    // Ends the chain, so each of the 1001 files is valid and has its reference met. Only the
    // length of the chain can make the load fail.
    Write("templates/Chain1000.json", R"({"name": "End"})");
    EXPECT_EQ(Library().LoadTemplate("Chain0", errors), nullptr);
    ASSERT_EQ(errors.Count(), 1) << errors.ToString();
    EXPECT_NE(errors[0].message.find("refer to one another more than 32 files deep"), std::string::npos)
        << errors[0].ToString();
    // Further down the chain is a fresh start, within the bound.
    ContentErrors later;
    // From Chain990 to Chain1000 there are 11 files, well under the bound of 32. The same library
    // is used again, so the earlier refusal must not have marked these files as broken.
    EXPECT_NE(Library().LoadTemplate("Chain990", later), nullptr) << later.ToString();
}

} // namespace
} // namespace ContentTest
