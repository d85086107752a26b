/*
 * Feeds broken JSON to the content library and pins the errors it answers with, down to the file
 * name, the JSON path and the wording. The bulk is one table of bad inputs run through a single
 * parameterised test, which turns a bare set of fields into a whole template before loading it.
 * The tests after the table cover what does not fit there: text that does not parse, assets,
 * invalid keys, scenes and logging. They build on the shared fixture, whose library and error list
 * are made anew for each test.
 */
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

namespace ContentTest {
namespace {

struct BadTemplate {
    // Either the fields object of one Kitchen or the text of a whole template; the test tells them
    // apart by looking for a quoted "name".
    const char* json;
    const char* error; // the whole line: file, JSON path and message
};

// Wraps one component's fields into a template, so that each case reads as the field it breaks.
std::string WithFields(const std::string& fields) {
    // The Kitchen is component 0 of the root, which is why the expected paths of wrapped cases
    // start with /components/0/fields/. Of the two children, Child has a Target and Plain has
    // none, so a reference can name an object that exists and still be refused. The fields are
    // pasted in as raw text, so a member written twice is still there twice when the text is
    // parsed.
    return R"({"name": "T", "components": [{"type": "Kitchen", "fields": )" + fields +
           R"(}], "children": [{"name": "Child", "components": [{"type": "Target"}]}, {"name": "Plain"}]})";
}

class ContentErrorTable : public ContentFixture, public ::testing::WithParamInterface<BadTemplate> {};

// Runs once for each row of the table below, with a new library and an empty error list each time.
TEST_P(ContentErrorTable, NamesFilePathAndExpectation) {
    const BadTemplate& c = GetParam();
    // Wraps a row only if it starts with '{' and has no quoted "name" anywhere. {"speed": "fast"}
    // is wrapped, while {"name": "T", ...} and [1, 2] are loaded as they stand. A new row of plain
    // fields must therefore not contain the text "name" in quotes, or it would be taken for a
    // whole template.
    std::string text = c.json[0] == '{' && std::string(c.json).find("\"name\"") == std::string::npos
                           ? WithFields(c.json)
                           : std::string(c.json);
    EXPECT_EQ(TemplateFromText("T", text), nullptr);
    // Stops the test here when nothing was reported, because the next line reads the first error.
    ASSERT_FALSE(errors.Empty()) << text;
    // Compares only the first error, so a row may cause further ones without failing.
    EXPECT_EQ(errors[0].ToString(), c.error) << errors.ToString();
    // A refused template is not half-kept either.
    ContentErrors again;
    // A template kept from the failed load would come back under its key. The null result also
    // relies on the fixture folder holding no usable template T.
    EXPECT_EQ(library.LoadTemplate("T", again), nullptr);
}

// Each expected path leads to the innermost value at fault: "v3": [1, "y", 3] gives /v3/1 and a
// bad wait in the first route entry gives /route/0/wait. A bound broken inside a number list is
// the exception, as it names the list and puts "element 1" in the message. 5000000000 is above the
// largest 32-bit int, 2147483647, and is reported as such, not as outside 0 to 10. The row for
// 'sped' lists Kitchen's fields in the order of RegisterTestTypes, so a field added or moved there
// changes this text too.
INSTANTIATE_TEST_SUITE_P(
    BadInput, ContentErrorTable,
    ::testing::Values(
        BadTemplate{R"({"speed": "fast"})",
                    "templates/T.json: /components/0/fields/speed: expected a number, got a string"},
        BadTemplate{R"({"count": 2.5})",
                    "templates/T.json: /components/0/fields/count: expected an integer, got 2.5"},
        BadTemplate{R"({"count": 99})",
                    "templates/T.json: /components/0/fields/count: expected a value from 0 to 10, got 99"},
        BadTemplate{R"({"count": 5000000000})", "templates/T.json: /components/0/fields/count: expected an "
                                                "integer that fits an int, got 5000000000"},
        BadTemplate{R"({"flag": 1})",
                    "templates/T.json: /components/0/fields/flag: expected a bool, got an integer"},
        BadTemplate{R"({"label": null})",
                    "templates/T.json: /components/0/fields/label: expected a string, got null"},
        BadTemplate{
            R"({"v3": [1, 2]})",
            "templates/T.json: /components/0/fields/v3: expected an array of 3 numbers, got an array of 2"},
        BadTemplate{R"({"v3": [1, "y", 3]})",
                    "templates/T.json: /components/0/fields/v3/1: expected a number, got a string"},
        BadTemplate{R"({"tint": "#12345"})", "templates/T.json: /components/0/fields/tint: expected a colour "
                                             "\"#RRGGBB\" or \"#RRGGBBAA\", got '#12345'"},
        BadTemplate{R"({"mode": "Fly"})",
                    "templates/T.json: /components/0/fields/mode: expected one of Walk, Run, got 'Fly'"},
        BadTemplate{R"({"modes": ["Run", 3]})", "templates/T.json: /components/0/fields/modes/1: expected "
                                                "the name of a ContentTest::Mode (one of "
                                                "Walk, Run), got an integer"},
        BadTemplate{R"({"numbers": [1, 9]})", "templates/T.json: /components/0/fields/numbers: element 1: "
                                              "expected a value from -5 to 5, got 9"},
        BadTemplate{R"({"numbers": 4})",
                    "templates/T.json: /components/0/fields/numbers: expected an array, got an integer"},
        BadTemplate{
            R"({"sped": 1})",
            "templates/T.json: /components/0/fields/sped: unknown field 'sped' of Kitchen (fields: count, "
            "speed, "
            "precise, flag, label, v2, v3, v4, turn, tint, mode, numbers, modes, words, object, target, "
            "objects, spawn, level, route)"},
        BadTemplate{
            R"({"object": "Nobody/Home"})",
            "templates/T.json: /components/0/fields/object: no object at path 'Nobody/Home' in this file"},
        BadTemplate{
            R"({"target": "Plain"})",
            "templates/T.json: /components/0/fields/target: the object at 'Plain' has no component that "
            "is a ContentTest::Target"},
        BadTemplate{R"({"objects": ["Child", 4]})", "templates/T.json: /components/0/fields/objects/1: "
                                                    "expected an object path (a string) or null, got "
                                                    "an integer"},
        BadTemplate{
            R"({"spawn": "NoSuchThing"})",
            "templates/T.json: /components/0/fields/spawn: there is no template 'NoSuchThing' (no file "
            "templates/NoSuchThing.json)"},
        BadTemplate{R"({"level": "Coins"})",
                    "templates/T.json: /components/0/fields/level: asset 'Coins' is a Currency, expected a "
                    "ContentTest::LevelAsset"},
        BadTemplate{
            R"({"route": [{"wait": 9}]})",
            "templates/T.json: /components/0/fields/route/0/wait: expected a value from 0 to 5, got 9"},
        BadTemplate{R"({"name": "T", "components": [{"type": "Kitchenette"}]})",
                    "templates/T.json: /components/0/type: unknown component type 'Kitchenette'"},
        BadTemplate{R"({"name": "T", "components": [{"fields": {}}]})",
                    "templates/T.json: /components/0: missing required member 'type' (a string)"},
        BadTemplate{R"({"name": "T", "colour": 1})", "templates/T.json: /colour: unknown member 'colour' "
                                                     "(expected one of: name, tag, active, transform, "
                                                     "components, children)"},
        BadTemplate{R"({"name": "T", "children": [{"tag": "x"}]})",
                    "templates/T.json: /children/0: missing required member 'name' (a string)"},
        BadTemplate{R"({"name": "T", "transform": {"rotation": [0, "a", 0]}})",
                    "templates/T.json: /transform/rotation/1: expected a number, got a string"},
        BadTemplate{R"({"name": "T", "children": [{"template": "Ghost"}]})",
                    "templates/T.json: /children/0/template: there is no template 'Ghost' (no file "
                    "templates/Ghost.json)"},
        BadTemplate{R"({"name": "T", "children": [{"template": "T"}]})",
                    "templates/T.json: /children/0/template: template 'T' contains an instance of itself"},
        BadTemplate{R"([1, 2])", "templates/T.json: /: expected an object, got an array"},
        // A field left out keeps the class's value, which must keep the field's bounds as well.
        BadTemplate{R"({"name": "T", "components": [{"type": "Shelf"}]})",
                    "templates/T.json: /components/0: field 'depth' of Shelf is left out, and its default does "
                    "not hold: expected a value from 1 to 10, got 0"},
        BadTemplate{R"({"name": "T", "components": [{"type": "Shelf", "fields": {"depth": 2, "spans": [{"width": 3}, {}]}}]})",
                    "templates/T.json: /components/0/fields/spans/1: field 'width' of Span is left out, and its "
                    "default does not hold: expected a value from 1 to 10, got 0"},
        // A member given twice would silently lose the first one.
        BadTemplate{R"({"count": 1, "count": 2})",
                    "templates/T.json: /components/0/fields/count: member 'count' is given twice in one object "
                    "(only one of them could be used)"},
        BadTemplate{R"({"route": [{"wait": 1}, {"position": [0, 0, 1], "wait": 1, "wait": 2}]})",
                    "templates/T.json: /components/0/fields/route/1/wait: member 'wait' is given twice in one "
                    "object (only one of them could be used)"},
        BadTemplate{R"({"name": "T", "name": "U"})",
                    "templates/T.json: /name: member 'name' is given twice in one object (only one of them "
                    "could be used)"},
        BadTemplate{R"({"name": "T", "children": [{"name": "A"}, {"name": "B", "transform": {"position": [0, 0, 0]},
                       "transform": {}}]})",
                    "templates/T.json: /children/1/transform: member 'transform' is given twice in one object "
                    "(only one of them could be used)"}));

TEST_F(ContentFixture, MalformedJsonGivesLineAndColumn) {
    EXPECT_EQ(TemplateFromText("T", "{\n  \"name\": \"T\",\n  \"tag\" \"x\"\n}"), nullptr);
    ASSERT_EQ(errors.Count(), 1);
    // rfind with position 0 tests for a prefix. What follows the column is the parser's own
    // wording and is left open.
    EXPECT_EQ(errors[0].ToString().rfind("templates/T.json: /: malformed JSON at line 3, column 11: ", 0), 0u)
        << errors[0].ToString();
}

// Both loads add to the same list, so the errors stand in the order of the calls.
TEST_F(ContentFixture, MissingRequiredAssetFieldAndUnknownAssetType) {
    // The fields object is there but empty, so the error points at /fields, the object that lacks
    // the member, and not at a path that does not exist.
    Json noSymbol = Json::parse(R"({"type": "Currency", "fields": {}})");
    EXPECT_FALSE(library.LoadAssetFromJson("Gems", noSymbol, errors));
    Json unknown = Json::parse(R"({"type": "Currencee"})");
    EXPECT_FALSE(library.LoadAssetFromJson("Stars", unknown, errors));
    // Exactly two, one for each load; the checks below read both entries by index.
    ASSERT_EQ(errors.Count(), 2) << errors.ToString();
    EXPECT_EQ(errors[0].ToString(),
              "assets/Gems.json: /fields: missing required field 'symbol' (string) of Currency");
    EXPECT_EQ(errors[1].ToString(), "assets/Stars.json: /type: unknown asset type 'Currencee'");
}

// The message is what matters here: a key that got as far as a file lookup would be reported as a
// missing file, not as an invalid key.
TEST_F(ContentFixture, InvalidKeysAreRefusedBeforeTouchingTheDisk) {
    // One key for each way to be malformed: empty, climbing out of the folder with "..", an empty
    // part between two slashes, and a leading slash.
    for (const char* key : {"", "../secret", "a//b", "/abs"}) {
        // A new list for each key, so that the error of an earlier key cannot satisfy the check
        // for a later one.
        ContentErrors e;
        EXPECT_FALSE(library.LoadTemplate(key, e)) << key;
        EXPECT_TRUE(e.Contains("is not a valid key")) << key << e.ToString();
    }
}

// In a template, 'Child' would be looked up below the single root. A scene has several roots, so a
// path has to begin with the name of one of them, and 'Child' finds nothing although B has a child
// of that name.
TEST_F(ContentFixture, SceneReferencesStartWithARootName) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Kitchen", "fields": {"object": "Child"}}]},
        {"name": "B", "children": [{"name": "Child"}]}]})");
    // Takes the file path as it should appear in errors, where the template and asset loaders take
    // a key and the errors show a path made from it.
    EXPECT_FALSE(library.LoadSceneRecipeFromJson("scenes/X.json", scene, errors));
    EXPECT_EQ(errors[0].ToString(),
              "scenes/X.json: /objects/0/components/0/fields/object: no object at path 'Child' in this file");
}

TEST_F(ContentFixture, ErrorsAreLoggedOneLineEach) {
    // Has to exist before LogAll runs, so that the lines it writes are caught.
    LogCapture capture;
    // Two bad fields in one component: loading goes on after the first, so that one run reports
    // both.
    EXPECT_FALSE(TemplateFromText("T", WithFields(R"({"speed": "x", "flag": 2})")));
    errors.LogAll();
    // Two errors give two lines. The count would also go up if the load itself logged its errors
    // at this level, so it pins that LogAll is what writes them.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "templates/T.json: /components/0/fields/flag: expected a bool"));
}

} // namespace
} // namespace ContentTest
