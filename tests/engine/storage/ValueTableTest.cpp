/*
 * Fixes the behaviour of the in-memory table: a Value holds one of seven types, and a Record maps
 * string keys to Values in insertion order. The Value tests cover how a type is chosen, read,
 * compared and copied. The Record tests then check that setting, replacing and erasing entries
 * keep the order and the lookup by key in step.
 */
#include "engine/storage/ValueTable.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace Engine {
namespace {

std::vector<std::string> KeysOf(const Record& record) {
    std::vector<std::string> keys;
    for (const RecordEntry& entry : record) {
        keys.push_back(entry.key);
    }
    return keys;
}

TEST(Value, ConstructionPicksTheType) {
    // The literal "text" is the delicate case: a pointer converts to bool by a built-in
    // conversion, which overload resolution prefers to a user-defined one such as that to
    // std::string.
    const struct {
        Value value;
        ValueType type;
    } cases[] = {
        {Value(), ValueType::Null},
        {Value(nullptr), ValueType::Null},
        {Value(3), ValueType::Int},
        {Value(std::int64_t{1} << 40), ValueType::Int},
        {Value(std::uint8_t{7}), ValueType::Int},
        {Value(true), ValueType::Bool},
        {Value(2.0), ValueType::Double},
        {Value(0.5f), ValueType::Double},
        {Value("text"), ValueType::String},
        {Value(std::string("text")), ValueType::String},
        {Value(std::string_view("text")), ValueType::String},
        {Value(List{}), ValueType::List},
        {Value(Record{}), ValueType::Record},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.Type(), c.type) << ValueTypeName(c.type);
    }
}

// Accessors do not convert. Value(7.0).AsInt(-1) gives -1 and not 7, and Value(0).AsBool(true)
// gives the fallback true, where a conversion would give false.
TEST(Value, AccessorsReturnTheFallbackForAnyOtherType) {
    EXPECT_EQ(Value(7).AsInt(-1), 7);
    EXPECT_EQ(Value(7.0).AsInt(-1), -1);
    EXPECT_EQ(Value(true).AsInt(-1), -1);
    EXPECT_EQ(Value(2.5).AsDouble(-1.0), 2.5);
    EXPECT_EQ(Value(2).AsDouble(-1.0), -1.0);
    EXPECT_TRUE(Value(true).AsBool(false));
    EXPECT_TRUE(Value(0).AsBool(true));
    EXPECT_EQ(Value("abc").AsString("none"), "abc");
    EXPECT_EQ(Value(1).AsString("none"), "none");
    EXPECT_EQ(Value(1).IfList(), nullptr);
    EXPECT_EQ(Value(List{}).IfRecord(), nullptr);
    EXPECT_NE(Value(Record{}).IfRecord(), nullptr);
}

// Numbers of different types are unequal even when their values match, so 2 differs from 2.0 and 1
// from true. The serialiser's round trip tests depend on this to notice a changed type.
TEST(Value, EqualityIncludesTheType) {
    EXPECT_EQ(Value(2), Value(std::int64_t{2}));
    EXPECT_NE(Value(2), Value(2.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(), Value(0));
    EXPECT_NE(Value(""), Value());
    EXPECT_EQ(Value(List{1, "a", List{}}), Value(List{1, "a", List{}}));
    EXPECT_NE(Value(List{1, 2}), Value(List{2, 1}));
}

// Edits a list nested inside the copy and expects the original to stay as it was, so copying has
// to be deep.
TEST(Value, CopiesAreIndependent) {
    const Value original = Record{{"list", List{1, 2}}};
    Value copy = original;
    Record* record = copy.IfRecord();
    ASSERT_NE(record, nullptr);
    Value* list = record->Find("list");
    ASSERT_TRUE(list && list->IfList());
    list->IfList()->push_back(3);
    EXPECT_EQ(original, Value(Record{{"list", List{1, 2}}}));
    EXPECT_EQ(copy, Value(Record{{"list", List{1, 2, 3}}}));
}

TEST(Record, KeepsInsertionOrderAndReplacesInPlace) {
    Record record;
    record.Set("zeta", 1);
    record.Set("alpha", 2);
    record.Set("mid", 3);
    // Setting an existing key swaps its value, even for one of another type, but keeps its place:
    // "zeta" stays first and the size stays 3.
    record.Set("zeta", "replaced");
    EXPECT_EQ(KeysOf(record), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(*record.Find("zeta"), Value("replaced"));
    EXPECT_EQ(record.Size(), 3u);
}

TEST(Record, EraseKeepsTheOthersInOrderAndFindable) {
    Record record{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_TRUE(record.Erase("b"));
    EXPECT_FALSE(record.Erase("b"));
    EXPECT_EQ(KeysOf(record), (std::vector<std::string>{"a", "c", "d"}));
    // Entries after the erased one have moved up, so any stored positions must follow: "c" goes
    // from index 2 to 1 and must still be found.
    for (const auto& [key, number] : {std::pair{"a", 1}, std::pair{"c", 3}, std::pair{"d", 4}}) {
        ASSERT_NE(record.Find(key), nullptr) << key;
        EXPECT_EQ(record.Find(key)->AsInt(), number) << key;
    }
    // An erased key has lost its old place and returns at the end.
    record.Set("b", 5);
    EXPECT_EQ(KeysOf(record), (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_FALSE(record.Contains("x"));
    EXPECT_EQ(record.Find("x"), nullptr);
    record.Clear();
    EXPECT_TRUE(record.Empty());
    EXPECT_FALSE(record.Contains("a"));
}

TEST(Record, InitializerListLetsLaterDuplicatesWin) {
    // The repeated "k" keeps its first position but takes the last value, 3, just as repeated
    // calls to Set would.
    const Record record{{"k", 1}, {"other", 2}, {"k", 3}};
    EXPECT_EQ(KeysOf(record), (std::vector<std::string>{"k", "other"}));
    EXPECT_EQ(record.Find("k")->AsInt(), 3);
}

TEST(Record, EqualityDependsOnOrder) {
    // The inner parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_EQ((Record{{"a", 1}, {"b", 2}}), (Record{{"a", 1}, {"b", 2}}));
    EXPECT_NE((Record{{"a", 1}, {"b", 2}}), (Record{{"b", 2}, {"a", 1}}));
    EXPECT_NE((Record{{"a", 1}}), (Record{{"a", 1.0}}));
    EXPECT_NE((Record{{"a", 1}}), (Record{{"a", 1}, {"b", 2}}));
}

} // namespace
} // namespace Engine
