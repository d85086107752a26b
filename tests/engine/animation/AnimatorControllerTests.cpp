/*
 * Checks that controller JSON is parsed into states, parameters and resolved state indexes, and
 * that bad input is refused with a message naming the place. The good cases read the filled
 * controller field by field. The bad cases are a table of JSON texts, each run through one
 * parameterised test that also checks that the output object kept its earlier name.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Engine::AnimatorController;
using Engine::AnimatorParameterType;

TEST(ParseAnimatorController, ReadsStatesParametersAndExits) {
    auto json = nlohmann::json::parse(R"({
      "name": "Girl", "defaultState": "Idle",
      "states": [
        { "name": "Walk", "bool": "Walk", "length": 1.0 },
        { "name": "Idle", "bool": "Idle", "length": 2.5, "pose": "Stand" },
        { "name": "Hit", "trigger": "Hit", "length": 0.3, "loop": false, "exit": "Idle", "speed": 1.5 }
      ] })");
    AnimatorController c;
    std::string error;
    ASSERT_TRUE(Engine::ParseAnimatorController(json, c, error)) << error;
    EXPECT_EQ(c.name, "Girl");
    ASSERT_EQ(c.states.size(), 3u);
    // Idle is the second entry, so its name resolves to index 1.
    EXPECT_EQ(c.defaultState, 1);
    EXPECT_EQ(c.states[0].pose, "Walk") << "the pose defaults to the state's name";
    EXPECT_EQ(c.states[1].pose, "Stand");
    EXPECT_TRUE(c.states[0].loop);
    EXPECT_FALSE(c.states[2].loop);
    // The exit is stored as an index as well; -1, checked below for Walk, means that no exit was
    // given.
    EXPECT_EQ(c.states[2].exitState, 1);
    EXPECT_FLOAT_EQ(c.states[2].speed, 1.5f);
    EXPECT_EQ(c.states[0].exitState, -1);
    // The JSON has no parameters list: these three come from the bool and trigger keys of the
    // states.
    ASSERT_EQ(c.parameters.size(), 3u);
    EXPECT_EQ(c.parameters[static_cast<size_t>(c.FindParameter("Hit"))].type, AnimatorParameterType::Trigger);
    EXPECT_FALSE(c.parameters[static_cast<size_t>(c.FindParameter("Idle"))].defaultValue);
}

TEST(ParseAnimatorController, DefaultStateIsTheFirstWhenNotNamed) {
    AnimatorController c;
    std::string error;
    ASSERT_TRUE(Engine::ParseAnimatorController(
        nlohmann::json::parse(R"({"states":[{"name":"A","length":1},{"name":"B","length":1}]})"), c, error));
    EXPECT_EQ(c.defaultState, 0);
}

// Each text must be well-formed JSON, because nlohmann's parse throws on a syntax error before the
// parser under test is reached.
struct BadCase {
    const char* json;
    const char* expectedFragment;
};

class ParseAnimatorControllerErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(ParseAnimatorControllerErrors, ReportThePathAndLeaveTheOutputAlone) {
    AnimatorController c;
    // A marker set before the call: it would be lost if a failed parse wrote its partial result
    // into c.
    c.name = "untouched";
    std::string error;
    EXPECT_FALSE(Engine::ParseAnimatorController(nlohmann::json::parse(GetParam().json), c, error));
    // Looks for a fragment, so the rest of the message may change without breaking the case.
    EXPECT_NE(error.find(GetParam().expectedFragment), std::string::npos) << error;
    EXPECT_EQ(c.name, "untouched");
}

// Some cases lean on defaults or on the order of checks. The misspelt "lenght" entry also lacks a
// length, yet the unknown key is what must be reported. The entry with exit "A" sets no loop, so
// it counts as looping and its exit is refused, while the entry with exit "Z" turns looping off to
// reach the name lookup.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAnimatorControllerErrors,
    ::testing::Values(
        BadCase{R"([])", "$: expected an object"},
        BadCase{R"({"name":"x"})", "$.states: expected a non-empty list"},
        BadCase{R"({"states":[]})", "$.states: expected a non-empty list"},
        BadCase{R"({"states":[{"length":1}]})", "$.states[0].name"},
        BadCase{R"({"states":[{"name":"A"}]})", "$.states[0].length"},
        BadCase{R"({"states":[{"name":"A","length":0}]})", "$.states[0].length: expected a positive number"},
        BadCase{R"({"states":[{"name":"A","length":"1"}]})", "$.states[0].length"},
        BadCase{R"({"states":[{"name":"A","lenght":1}]})", "$.states[0].lenght: unknown key"},
        BadCase{R"({"states":[{"name":"A","length":1},{"name":"A","length":1}]})", "duplicate state \"A\""},
        BadCase{R"({"states":[{"name":"A","length":1,"bool":"A","trigger":"B"}]})", "not both"},
        BadCase{R"({"states":[{"name":"A","length":1,"loop":false,"exit":"Z"}]})", "$.states[0].exit: no state named \"Z\""},
        BadCase{R"({"states":[{"name":"A","length":1,"exit":"A"}]})", "looping state never ends"},
        BadCase{R"({"states":[{"name":"A","length":1,"bool":"P"},{"name":"B","length":1,"trigger":"P"}]})",
                "both as a bool and as a trigger"},
        BadCase{R"({"defaultState":"Z","states":[{"name":"A","length":1}]})", "$.defaultState: no state named"},
        BadCase{R"({"parameters":[{"name":"P","type":"float"}],"states":[{"name":"A","length":1}]})",
                "$.parameters[0].type"},
        BadCase{R"({"parameters":[{"name":"P","type":"trigger","default":true}],"states":[{"name":"A","length":1}]})",
                "cannot start set"},
        BadCase{R"({"states":[{"name":"A","length":1,"loop":"yes"}]})", "$.states[0].loop: expected true or false"}));

} // namespace
