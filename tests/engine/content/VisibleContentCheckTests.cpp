#include "engine/content/VisibleContentCheck.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Engine;

namespace {

// A content folder of a few files in a fresh temporary directory.
class ContentFolder : public ::testing::Test {
protected:
    // The process id and the test name keep runs side by side out of each other's folders.
    // Removing the folder first clears what an interrupted run with the same id may have left
    // behind.
    void SetUp() override {
        root = fs::temp_directory_path() / ("bagdash-visible-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates the folders on the way, so a test can name a nested path at once. Binary mode keeps
    // the \r\n inside a PNG signature as it is, and the stream closes at the end of its statement,
    // so the file is complete when a check reads it.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void WritePng(const std::string& key) {
        // The eight bytes that start a PNG file, then filler that is no image data. That this
        // passes as a picture shows that the check goes by the signature and does not decode the
        // file.
        Write("sprites/" + key + ".png", std::string("\x89PNG\r\n\x1a\n", 8) + "data");
    }

    fs::path root;
};

const char* TemplateWithSprite(const char* key) {
    // Holds the text after the return, so the pointer stays valid, but the next call overwrites
    // it. Use or copy the result before calling again, as Write does.
    static std::string text;
    text = std::string(R"({ "name": "Hand", "components": [ { "type": "Image", "fields": { "sprite": ")") +
           key + R"(" } } ] })";
    return text.c_str();
}

} // namespace

TEST_F(ContentFolder, EverySpriteKeyNeedsItsPicture) {
    struct Case {
        const char* name;
        bool writePicture;
        // Matters only when writePicture is set.
        bool pictureIsPng;
        const char* fragment; // expected in the message; null when fine
    };
    const Case cases[] = {
        {"present", true, true, nullptr},
        {"missing", false, false, "sprites/hand.png is missing"},
        {"not a png", true, false, "is not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so without this the picture from "present" would still be
        // there for "missing".
        fs::remove_all(root);
        Write("templates/tutorials/Tap.json", TemplateWithSprite("hand"));
        if (c.writePicture) {
            // The wrong file has the right name and the signature of another format, so only a
            // look at its content can refuse it.
            c.pictureIsPng ? WritePng("hand") : Write("sprites/hand.png", "GIF89a");
        }
        ContentErrors errors;
        // The check returns true exactly when the case expects no error.
        EXPECT_EQ(CheckSprites(root.string(), errors), c.fragment == nullptr);
        if (c.fragment) {
            ASSERT_EQ(errors.Count(), 1);
            EXPECT_TRUE(errors.Contains(c.fragment)) << errors.ToString();
            // The file is given relative to the root, and names the template that uses the sprite,
            // not the picture that is absent.
            EXPECT_EQ(errors[0].file, "templates/tutorials/Tap.json");
            EXPECT_EQ(errors[0].path, "/components/0/fields/sprite");
        }
    }
}

// Four sprite keys are used, under the members "icon", "emojiSprite" and "sprite", at different
// depths of assets and a scene. Only emoji/Shy gets its picture, which leaves three errors. The
// Image that has just a colour names no sprite and adds none.
TEST_F(ContentFolder, SpriteKeysAreFoundInAssetsAndNestedRecords) {
    Write("assets/currencies/Coin.json",
          R"({ "type": "CurrencyData", "fields": { "key": "Coin", "icon": "ui/CoinIcon" } })");
    Write("assets/feedback/Emoji.json", R"({ "type": "EmojiSpriteData", "fields": { "emojiDetails": [
        { "emojiSprite": "emoji/Shy" }, { "emojiSprite": "emoji/Sad" } ] } })");
    Write("scenes/Boot.json", R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [
        { "type": "Image", "fields": { "sprite": "ui/Logo" } }, { "type": "Image", "fields": { "color": "#FFF" } } ] } ] } ] })");
    WritePng("emoji/Shy");
    ContentErrors errors;
    EXPECT_FALSE(CheckSprites(root.string(), errors));
    EXPECT_EQ(errors.Count(), 3) << errors.ToString();
    EXPECT_TRUE(errors.Contains("'ui/CoinIcon'"));
    EXPECT_TRUE(errors.Contains("'emoji/Sad'"));
    EXPECT_TRUE(errors.Contains("'ui/Logo'"));
    // Finds the error by its text, so the test does not depend on the order in which files are
    // visited. The index 1 in the path is the second record of the list.
    for (const ContentError& e : errors.Items()) {
        if (e.message.find("emoji/Sad") != std::string::npos) {
            EXPECT_EQ(e.path, "/fields/emojiDetails/1/emojiSprite");
        }
    }
}

TEST_F(ContentFolder, MaterialTexturesMustExist) {
    // A texture is named by its path from the content root with the extension, unlike a sprite,
    // whose key is completed to sprites/<key>.png.
    Write("assets/look/Track.json",
          R"({ "type": "Material", "fields": { "texture": "textures/Tiles.png" } })");
    // An empty texture means that the material has none, so this file must not add an error.
    Write("assets/look/Plain.json", R"({ "type": "Material", "fields": { "texture": "" } })");
    ContentErrors errors;
    EXPECT_FALSE(CheckTextures(root.string(), errors));
    ASSERT_EQ(errors.Count(), 1) << errors.ToString();
    EXPECT_EQ(errors[0].file, "assets/look/Track.json");
    EXPECT_TRUE(errors.Contains("texture 'textures/Tiles.png' is missing"));
    Write("textures/Tiles.png", std::string("\x89PNG\r\n\x1a\n", 8));
    // The list still holds the error of the first run; without clearing it, the second run would
    // not start from an empty one.
    errors.Clear();
    EXPECT_TRUE(CheckTextures(root.string(), errors)) << errors.ToString();
}

// Bag draws through the template nested in it and Sign through a child's Image, so both pass.
// Holder draws nothing but is excused as a container. That leaves two errors, for Carried and
// Loop.
TEST_F(ContentFolder, GameplayTemplatesMustDrawSomething) {
    Write("templates/look/BagModel.json", R"({ "name": "BagModel", "components": [
        { "type": "MeshRenderer", "fields": {} } ] })");
    Write("templates/gameplay/Bag.json",
          R"({ "name": "Bag", "children": [ { "template": "look/BagModel" } ] })");
    Write("templates/gameplay/Sign.json", R"({ "name": "Sign", "children": [ { "name": "Q", "components": [
        { "type": "Image", "fields": {} } ] } ] })");
    Write("templates/gameplay/Carried.json",
          R"({ "name": "Carried", "components": [ { "type": "DummyShoppingBag" } ] })");
    Write("templates/gameplay/Holder.json",
          R"({ "name": "Holder", "components": [ { "type": "StepsController" } ] })");
    // Contains itself, so following nested templates has to stop and report it instead of going
    // round forever.
    Write("templates/gameplay/Loop.json",
          R"({ "name": "Loop", "children": [ { "template": "gameplay/Loop" } ] })");
    // Bag and Sign are given pictures so that the rule about missing pictures adds no errors to
    // the count.
    Write("look/Visible.json", R"({ "containers": { "gameplay/Holder": "spawns steps" },
        "pictures": [ { "template": "gameplay/Bag", "colour": "#FF0000" }, { "template": "gameplay/Sign", "colour": "#00FF00" } ] })");
    ContentErrors errors;
    EXPECT_FALSE(CheckVisibleTemplates(root.string(), errors));
    EXPECT_EQ(errors.Count(), 2) << errors.ToString();
    EXPECT_TRUE(errors.Contains("'gameplay/Carried' is seen in play but draws nothing"));
    EXPECT_TRUE(errors.Contains("'gameplay/Loop'"));
}

// Bag has its picture and Holder is listed as a container, so it needs none even though it draws
// through the Bin inside it. Bin draws by itself and is in neither list, which gives the one
// error.
TEST_F(ContentFolder, EveryDrawnGameplayTemplateHasItsPicture) {
    Write("templates/gameplay/Bag.json", R"({ "name": "Bag", "components": [ { "type": "MeshRenderer" } ] })");
    Write("templates/gameplay/Bin.json", R"({ "name": "Bin", "components": [ { "type": "MeshRenderer" } ] })");
    Write("templates/gameplay/Holder.json", R"({ "name": "Holder", "children": [ { "template": "gameplay/Bin" } ] })");
    Write("look/Visible.json", R"({ "containers": { "gameplay/Holder": "spawns bins" },
        "pictures": [ { "template": "gameplay/Bag", "colour": "#FF0000" } ] })");
    ContentErrors errors;
    EXPECT_FALSE(CheckVisibleTemplates(root.string(), errors));
    ASSERT_EQ(errors.Count(), 1) << errors.ToString();
    EXPECT_EQ(errors[0].file, "look/Visible.json");
    // There is no entry to point at for a picture that is absent, so the path is that of the whole
    // list.
    EXPECT_EQ(errors[0].path, "/pictures");
    EXPECT_TRUE(errors.Contains("'gameplay/Bin' is drawn in play and has no picture here"));
}

// Five faults in one list: a container without a template, a Bag entry without a colour, a
// template that does not exist, a sprite without a file, and a sprite that is a number. The first
// Bag entry and ui/Coin are correct and add nothing.
TEST_F(ContentFolder, TheListOfVisibleTemplatesIsChecked) {
    Write("templates/gameplay/Bag.json",
          R"({ "name": "Bag", "components": [ { "type": "MeshRenderer" } ] })");
    Write("sprites/ui/Coin.png", std::string("\x89PNG\r\n\x1a\n", 8));
    Write("look/Visible.json", R"({ "containers": { "gameplay/Gone": "?" },
        "pictures": [ { "template": "gameplay/Bag", "colour": "#FF0000" }, { "template": "gameplay/Bag" },
                      { "template": "gameplay/Nothing", "colour": "#00FF00" },
                      { "sprite": "ui/Coin", "colour": "#FFC000" }, { "sprite": "ui/Gone", "colour": "#FFC000" },
                      { "sprite": 7, "colour": "#FFC000" } ] })");
    ContentErrors errors;
    EXPECT_FALSE(CheckVisibleTemplates(root.string(), errors));
    EXPECT_EQ(errors.Count(), 5) << errors.ToString();
    EXPECT_TRUE(errors.Contains("no sprite 'ui/Gone'"));
    EXPECT_TRUE(errors.Contains("no template 'gameplay/Gone'"));
    // The message for an entry of the wrong shape. The total of five above is what shows that both
    // such entries, the one without a colour and the one with sprite 7, are reported.
    EXPECT_TRUE(errors.Contains("expected { \"template\""));
    EXPECT_TRUE(errors.Contains("'gameplay/Nothing' is missing or draws nothing"));
}
