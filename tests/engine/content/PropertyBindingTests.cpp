/*
 * Checks fields that are bound to setter functions instead of data members. The fixture adds Dial
 * to the registry the library already uses, and DialWith wraps a piece of JSON in a template that
 * the tests instantiate. Values of the wrong kind or range are refused while the template loads,
 * before there is a component to set them on. A setter that throws does so later, during
 * Instantiate, and its exception goes to the log.
 */
#include "ContentTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ContentTest {
namespace {

// A component whose state may only change through its setters.
class Dial : public Component {
public:
    void SetLevel(float value) {
        level = value;
        // Counting the calls shows whether the setter ran at all, which the value alone cannot
        // tell when it equals the default.
        ++levelSets;
    }
    void SetSize(const Vec2& value) { size = value; }
    void SetMode(Mode value) { mode = value; }
    void SetJammed(bool) { throw std::runtime_error("dial jammed"); }

    float level = 0.f;
    int levelSets = 0;
    Vec2 size{0.f};
    Mode mode = Mode::Walk;
    SceneObject* partner = nullptr;
    std::string label;
};

class PropertyBinding : public ContentFixture {
protected:
    // The base constructor has already run, so the test types are registered and the library
    // exists. Dial has to be added before the first template that uses it is loaded.
    PropertyBinding() {
        // For partner the value type is spelled out and a lambda does the setting: the content
        // system hands over a Ref<SceneObject>, and Dial keeps the plain pointer that Get returns.
        components.Register<Dial>("Dial")
            .Property("level", &Dial::SetLevel).Range(0, 10)
            .Property("size", &Dial::SetSize)
            .Property("mode", &Dial::SetMode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}})
            .Property("jammed", &Dial::SetJammed)
            .Property<Ref<SceneObject>>("partner", [](Dial& d, Ref<SceneObject> o) { d.partner = o.Get(); })
            .Field("label", &Dial::label);
    }

    // The fields argument is a complete JSON object, braces included. The child named "Other" is
    // there for partner to point at.
    const ContentTemplate* DialWith(const std::string& key, const std::string& fields) {
        return TemplateFromText(key, R"({"name": "D", "components": [{"type": "Dial", "fields": )" + fields +
                                         R"(}], "children": [{"name": "Other"}]})");
    }
};

TEST_F(PropertyBinding, SettersReceiveTheAuthoredValues) {
    const ContentTemplate* t = DialWith("Set", R"({"level": 2.5, "size": [3, 4], "mode": "Run", "partner": "Other"})");
    ASSERT_TRUE(t) << errors.ToString();
    SceneObject& o = engine.Instantiate(*t);
    auto* d = o.GetComponent<Dial>();
    EXPECT_FLOAT_EQ(d->level, 2.5f);
    EXPECT_EQ(d->levelSets, 1);
    EXPECT_EQ(d->size, Vec2(3, 4));
    EXPECT_EQ(d->mode, Mode::Run);
    EXPECT_EQ(d->partner, &o.GetTransform().GetChild(0).GetSceneObject());
}

TEST_F(PropertyBinding, LeftOutPropertiesAreNeverSet) {
    const ContentTemplate* t = DialWith("Unset", "{}");
    ASSERT_TRUE(t) << errors.ToString();
    // Level would read 0 either way, so the number of calls is what is checked.
    EXPECT_EQ(engine.Instantiate(*t).GetComponent<Dial>()->levelSets, 0);
}

TEST_F(PropertyBinding, ChecksAndEnumNamesApplyAsForMembers) {
    struct Case {
        const char* fields;
        const char* path;
        const char* message;
    } cases[] = {
        {R"({"level": 11})", "/components/0/fields/level", "expected a value from 0 to 10, got 11"},
        {R"({"mode": "Fly"})", "/components/0/fields/mode", "expected one of Walk, Run, got 'Fly'"},
        {R"({"partner": "Nowhere"})", "/components/0/fields/partner", "no object at path 'Nowhere'"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The error list belongs to the fixture and is shared by all rounds, so it must be emptied
        // for the count of one to hold.
        errors.Clear();
        EXPECT_FALSE(DialWith("Bad" + std::to_string(i++), c.fields)) << c.fields;
        ASSERT_EQ(errors.Count(), 1) << errors.ToString();
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

TEST_F(PropertyBinding, AThrowingSetterIsLoggedAndTheOtherFieldsStillLand) {
    // The value true is valid for a bool, so the template loads and the failure comes only when
    // the setter is called. Label follows jammed both in this text and in the order of
    // registration, so it is set only if the work goes on after the exception.
    const ContentTemplate* t = DialWith("Jam", R"({"jammed": true, "label": "after", "level": 1})");
    ASSERT_TRUE(t) << errors.ToString();
    // Must exist before Instantiate, because that is where the setter throws and the log entry is
    // made.
    LogCapture log;
    auto* d = engine.Instantiate(*t).GetComponent<Dial>();
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "dial jammed"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "field 'jammed'"));
    EXPECT_EQ(d->label, "after");
    EXPECT_FLOAT_EQ(d->level, 1.f);
}

} // namespace
} // namespace ContentTest
