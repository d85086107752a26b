// Random damage to valid content files: the readers must report, never crash or hang.
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace ContentTest {
namespace {

// Returns the whole file as one string, or an empty one if the file cannot be opened.
std::string ReadFixture(const std::string& relative) {
    std::ifstream in(std::string(BAGDASH_CONTENT_FIXTURES) + "/" + relative);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Works on its own copy of the text, so the sources stay whole for later rounds. The generator is
// taken by reference, so each call goes on with the same sequence and does different damage.
std::string Damage(std::string text, std::mt19937& rng) {
    static const std::string pieces[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "1e999", "-0", "\"#zz\"",
                                         "\"Model/Head\"", "true", "\\u0000", "", "9999999999999"};
    std::uniform_int_distribution<int> kind(0, 3);
    int edits = std::uniform_int_distribution<int>(1, 4)(rng);
    // Truncating at position 0 can empty the text. The loop then stops, because size() - 1 below
    // would wrap around to a huge number.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng);
        switch (kind(rng)) {
        case 0: text.resize(at); break; // truncation
        case 1: text.erase(at, 1); break;
        case 2: text.insert(at, pieces[rng() % std::size(pieces)]); break;
        default: text[at] = static_cast<char>(rng() % 128); break;
        }
    }
    return text;
}

TEST_F(ContentFixture, DamagedFilesNeverCrashTheReaders) {
    const std::string sources[] = {ReadFixture("templates/Bag.json"), ReadFixture("templates/windows/MainMenu.json"),
                                   ReadFixture("scenes/Boot.json"), ReadFixture("assets/levels/Level1.json")};
    // The fixed seed makes a failure repeatable. The generator's numbers are set by the C++
    // standard but the distributions' are not, so another standard library may damage the files
    // differently.
    std::mt19937 rng(1234);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        // Goes through the sources in turn, 100 rounds each: 0 and 1 are templates, 2 is a scene
        // and 3 is an asset, which picks the loader below.
        int which = round % 4;
        std::string text = Damage(sources[which], rng);
        ContentErrors e;
        Json json;
        if (!ParseJsonText(text, "fuzz.json", e, json)) {
            EXPECT_FALSE(e.Empty());
            continue;
        }
        // New registries and a new library in each round, so nothing loaded from one damaged text
        // can affect the next.
        ComponentRegistry c;
        AssetRegistry a;
        RegisterTestTypes(c, a);
        ContentLibrary fresh(BAGDASH_CONTENT_FIXTURES, c, a);
        std::string key = "fuzz" + std::to_string(round);
        bool ok = false;
        if (which < 2) {
            if (const ContentTemplate* t = fresh.LoadTemplateFromJson(key, json, e)) {
                // A template that was accepted must also survive being built. The instance is
                // destroyed at once because the engine is shared by all 400 rounds.
                engine.DestroyImmediate(engine.Instantiate(*t));
                ok = true;
            }
        } else if (which == 2) {
            ok = fresh.LoadSceneRecipeFromJson("scenes/" + key + ".json", json, e) != nullptr;
        } else {
            ok = fresh.LoadAssetFromJson(key, json, e) != nullptr;
        }
        // Either it loads cleanly or it says why; never both, never neither.
        EXPECT_EQ(ok, e.Empty()) << text << "\n" << e.ToString();
        accepted += ok ? 1 : 0;
    }
    // Only recorded in the test results, not checked: how many damaged files still load depends on
    // the damage.
    RecordProperty("accepted", accepted);
}

} // namespace
} // namespace ContentTest
