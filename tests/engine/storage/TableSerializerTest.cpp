/*
 * Checks the table serialiser by writing tables to JSON and binary bytes and reading them back,
 * and by feeding both readers input they must refuse. SampleSave and NestedLists build the tables.
 * The TableRoundTrip cases run once per format, while the plain tests handle what differs between
 * the formats, malformed bytes and the error messages. Bad input goes through ExpectRejected,
 * which also holds the reader to leaving its output alone. Errors are matched by substring, so the
 * wording around the tested part may change, but the lists of skipped entries are compared whole.
 */
#include "engine/storage/TableSerializer.h"

#include <cmath>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace Engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Values;

// A save as the game writes it, with the values that trip serialisers up.
Value SampleSave() {
    Record save;
    save.Set("Brindle.Level.CurrentLevelNumber", 12);
    // The largest int64 needs 63 bits and a double holds 53, so an integer that passed through a
    // double on the way would come back rounded.
    save.Set("Brindle.Economy.Coins", std::numeric_limits<std::int64_t>::max());
    save.Set("Brindle.Debt", std::numeric_limits<std::int64_t>::min());
    save.Set("Brindle.Skins.Unlocked", List{"red bag", "blue bag", "gold bag"});
    save.Set("Whole.Double", 2.0);
    save.Set("Negative.Zero", -0.0);
    save.Set("Tenth", 0.1);
    save.Set("Huge", 1e300);
    // The smallest positive double there is: a writer with too few digits, or a reader that
    // flushes denormals, would turn it into 0.
    save.Set("Tiny", std::numeric_limits<double>::denorm_min());
    save.Set("Sound", true);
    save.Set("Haptics", false);
    save.Set("Nothing", nullptr);
    save.Set("Empty.List", List{});
    save.Set("Empty.Record", Record{});
    save.Set("Empty.String", "");
    // The explicit length carries the text past the embedded NUL, where a plain C string would
    // end.
    save.Set("Text", std::string("quote \" backslash \\ newline \n tab \t nul \0 end", 44));
    // One character each of two, three and four UTF-8 bytes.
    save.Set("Unicode", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\x8d");
    save.Set("", "empty key");
    // Covers a record in a list in a record, plus an empty record and an empty list as list
    // elements. The keys "b" and "a" are deliberately out of alphabetical order.
    save.Set("Nested", Record{{"levels", List{Record{{"stars", 3}, {"time", 41.5}}, Record{}, List{List{}}}},
                              {"b", 1},
                              {"a", 2}});
    return Value(std::move(save));
}

// Builds a record around a chain of nested lists, containers levels in all. The innermost list and
// the outer record account for two, so the loop adds containers - 2: for 5 it wraps three times,
// giving four lists and the record. Arguments below 2 still give two levels.
Value NestedLists(int containers) {
    Value inner = List{};
    for (int i = 2; i < containers; ++i) {
        inner = List{std::move(inner)};
    }
    return Record{{"deep", std::move(inner)}};
}

class TableRoundTrip : public ::testing::TestWithParam<SerializationFormat> {};

// Equality alone would let some losses through, so the lines after it look at single entries for
// their type, sign and order.
TEST_P(TableRoundTrip, GivesBackExactlyTheTableWritten) {
    const Value save = SampleSave();
    std::string bytes;
    std::string error;
    ASSERT_TRUE(SerializeTable(save, GetParam(), bytes, error)) << error;
    // The short overload returns the bytes directly and must agree with the one that reports
    // errors.
    EXPECT_EQ(SerializeTable(save, GetParam()), bytes);

    Value read;
    ASSERT_TRUE(DeserializeTable(bytes, GetParam(), read, error)) << error;
    EXPECT_EQ(read, save);

    const Record& record = *read.IfRecord();
    // An int, a whole double and a bool are the values a format could most easily swap for one
    // another, so their types are asked for directly.
    EXPECT_TRUE(record.Find("Brindle.Level.CurrentLevelNumber")->IsInt());
    EXPECT_TRUE(record.Find("Whole.Double")->IsDouble());
    EXPECT_TRUE(record.Find("Sound")->IsBool());
    // -0.0 == 0.0 holds for doubles, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(record.Find("Negative.Zero")->AsDouble()));
    EXPECT_EQ(record.Find("Tiny")->AsDouble(), std::numeric_limits<double>::denorm_min());
    // The first key set must still come first. A reader that sorted its keys would put the empty
    // key here instead.
    EXPECT_EQ(record.begin()->key, "Brindle.Level.CurrentLevelNumber");
}

// Writer and reader must agree on the limit: if the reader counted one level more than the writer,
// a save could be written and then never loaded. MaxTableDepth itself is still allowed; the next
// test takes one level more.
TEST_P(TableRoundTrip, ReadsBackTheDeepestNestingItWrites) {
    const Value deepest = NestedLists(MaxTableDepth);
    std::string bytes;
    std::string error;
    ASSERT_TRUE(SerializeTable(deepest, GetParam(), bytes, error)) << error;
    Value read;
    ASSERT_TRUE(DeserializeTable(bytes, GetParam(), read, error)) << error;
    EXPECT_EQ(read, deepest);
}

// The writer has to refuse whatever the reader would refuse, so that a bad table fails while the
// caller still has it in memory. The third case has one level too many, and its error path starts
// at the key "deep" and goes down through index 0 of each list.
TEST_P(TableRoundTrip, RefusesToWriteWhatItCouldNotReadBack) {
    const struct {
        Value table;
        std::string expectedError;
    } cases[] = {
        {Value(List{}), "the top level is a list, not a record"},
        {Value(3), "the top level is an int, not a record"},
        {NestedLists(MaxTableDepth + 1), "nesting deeper than 64 levels at /deep/0/0/0"},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that a failed write which cleared or half filled the buffer would
        // show. The short overload has no error to give and returns an empty string instead.
        std::string bytes = "untouched";
        std::string error;
        EXPECT_FALSE(SerializeTable(c.table, GetParam(), bytes, error));
        EXPECT_THAT(error, HasSubstr(c.expectedError));
        EXPECT_EQ(bytes, "untouched");
        EXPECT_EQ(SerializeTable(c.table, GetParam()), "");
    }
}

// The format's own name becomes the test suffix, so it may hold only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(BothForms, TableRoundTrip,
                         Values(SerializationFormat::Json, SerializationFormat::Binary),
                         [](const auto& param) { return std::string(SerializationFormatName(param.param)); });

TEST(TableSerializer, JsonTextTellsIntsFromWholeDoubles) {
    const std::string text = SerializeTable(Record{{"int", 2}, {"double", 2.0}}, SerializationFormat::Json);
    // The comma matters: without it the search would also match an int wrongly written as 2.0.
    EXPECT_THAT(text, HasSubstr("\"int\": 2,"));
    EXPECT_THAT(text, HasSubstr("\"double\": 2.0"));

    Value read;
    std::string error;
    // A point or an exponent makes a number a double even when its value is whole, so 2e0 is 2.0
    // and 1E2 is 100.0. -0 has neither and is read as the int 0.
    ASSERT_TRUE(DeserializeTable(R"({"a": 2, "b": 2.0, "c": 2e0, "d": -0, "e": 1E2})",
                                 SerializationFormat::Json, read, error))
        << error;
    EXPECT_EQ(read, Value(Record{{"a", 2}, {"b", 2.0}, {"c", 2.0}, {"d", 0}, {"e", 100.0}}));
}

TEST(TableSerializer, BinaryCarriesWhatJsonCannot) {
    // A NaN, an infinity, and a string and a key that are not UTF-8. The binary form must give all
    // four back unchanged.
    const Value table = Record{{"nan", std::numeric_limits<double>::quiet_NaN()},
                               {"inf", -std::numeric_limits<double>::infinity()},
                               {"raw", std::string("\xff\xfe", 2)},
                               {std::string("\xc0", 1), 1}};
    Value read;
    std::string error;
    ASSERT_TRUE(DeserializeTable(SerializeTable(table, SerializationFormat::Binary),
                                 SerializationFormat::Binary, read, error))
        << error;
    const Record& record = *read.IfRecord();
    // NaN is unequal to itself, so the record can't be compared as a whole and each entry is
    // checked alone.
    EXPECT_TRUE(std::isnan(record.Find("nan")->AsDouble()));
    EXPECT_EQ(record.Find("inf")->AsDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(record.Find("raw")->AsString(), std::string("\xff\xfe", 2));
    EXPECT_TRUE(record.Contains(std::string("\xc0", 1)));
}

TEST(TableSerializer, JsonRefusesNonFiniteDoublesAndNonUtf8Text) {
    // Paths in errors are written as JSON Pointers: "/" inside a key becomes ~1 and "~" becomes
    // ~0, so the key "c/d~" is reported as /c~1d~0. The last key is an encoded surrogate, which
    // UTF-8 forbids though its bytes look like a three-byte character.
    const struct {
        Value table;
        std::string expectedError;
    } cases[] = {
        {Record{{"a", List{1, std::numeric_limits<double>::quiet_NaN()}}},
         "cannot hold the double NaN at /a/1"},
        {Record{{"b", std::numeric_limits<double>::infinity()}}, "cannot hold the double infinity at /b"},
        {Record{{"c/d~", std::string("\xff", 1)}}, "string that is not UTF-8 at /c~1d~0"},
        {Record{{std::string("\xed\xa0\x80", 3), 1}}, "key that is not UTF-8"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(SerializeTable(c.table, SerializationFormat::Json, bytes, error));
        EXPECT_THAT(error, HasSubstr(c.expectedError));
    }
}

// A save with one bad number still saves everything else.
TEST(TableSerializer, JsonCanLeaveOutNonFiniteDoublesAndSaysWhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Value table = Record{
        {"coins", nan}, {"level", 5}, {"list", List{1.5, -inf, 2}}, {"deep", Record{{"x", inf}, {"y", 0.5}}}};
    std::string bytes;
    std::string error;
    std::vector<std::string> skipped;
    // Passing the skipped list picks the lenient overload: what the strict one refuses is left out
    // and named here, and the call succeeds.
    ASSERT_TRUE(SerializeTable(table, SerializationFormat::Json, bytes, error, skipped)) << error;
    EXPECT_THAT(skipped, ::testing::ElementsAre("/coins (NaN)", "/list/1 (infinity)", "/deep/x (infinity)"));
    Value back;
    ASSERT_TRUE(DeserializeTable(bytes, SerializationFormat::Json, back, error)) << error;
    // Dropping a list element closes the gap, so {1.5, -inf, 2} comes back as {1.5, 2} and later
    // elements move down one index. A dropped record entry takes its key with it.
    EXPECT_EQ(back, (Value(Record{{"level", 5}, {"list", List{1.5, 2}}, {"deep", Record{{"y", 0.5}}}})));

    // The binary form holds them, so nothing is left out there.
    ASSERT_TRUE(SerializeTable(table, SerializationFormat::Binary, bytes, error, skipped)) << error;
    // The list still held three entries from the JSON call, so finding it empty shows that each
    // call starts it afresh.
    EXPECT_TRUE(skipped.empty());
}

// Text that is not UTF-8 costs only its bad bytes: the rest of it, and of the table, is written.
TEST(TableSerializer, JsonCanReplaceTheBadBytesOfTextAndSaysWhere) {
    const std::string fffd = "\xef\xbf\xbd";
    // A byte that can't begin a character gets its own U+FFFD, while a cut-off sequence gets one
    // for the whole piece. When a mended key equals one already written, the later entry is
    // dropped with its value, so both collision cases keep 1 and lose 2. The "e" is added
    // separately because a hex escape would otherwise swallow it as another digit.
    const struct {
        const char* label;
        Value table;
        Value expected;
        std::vector<std::string> skipped;
    } cases[] = {
        {"a string", Record{{"name", std::string("Ann\xff\xfe") + "e"}, {"level", 5}},
         Record{{"name", "Ann" + fffd + fffd + "e"}, {"level", 5}}, {"the bytes of /name that are not UTF-8"}},
        {"a truncated sequence in a list", Record{{"l", List{std::string("\xe2\x82"), std::string("ok")}}},
         Record{{"l", List{fffd, std::string("ok")}}}, {"the bytes of /l/0 that are not UTF-8"}},
        {"a key", Record{{std::string("k\xc0", 2), 1}}, Record{{"k" + fffd, 1}},
         {"the bytes of the key /k" + fffd + " that are not UTF-8"}},
        {"a key that mends into another", Record{{"k" + fffd, 1}, {std::string("k\xff", 2), 2}},
         Record{{"k" + fffd, 1}}, {"/k" + fffd + " (a key that is not UTF-8 and, mended, another key's)"}},
        {"two keys that mend alike", Record{{std::string("k\xfe", 2), 1}, {std::string("k\xff", 2), 2}},
         Record{{"k" + fffd, 1}},
         {"the bytes of the key /k" + fffd + " that are not UTF-8",
          "/k" + fffd + " (a key that is not UTF-8 and, mended, another key's)"}},
    };
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        std::vector<std::string> skipped;
        ASSERT_TRUE(SerializeTable(c.table, SerializationFormat::Json, bytes, error, skipped)) << c.label << ": " << error;
        EXPECT_EQ(skipped, c.skipped) << c.label;
        Value back;
        ASSERT_TRUE(DeserializeTable(bytes, SerializationFormat::Json, back, error)) << c.label << ": " << error;
        EXPECT_EQ(back, c.expected) << c.label;
    }
}

struct BadInput {
    const char* label;
    std::string bytes;
    std::string expectedError;
};

// Runs one case and checks three things: the read fails, the error names the cause, and the output
// still holds what it held before. The trace adds the case's label to any failure, since the
// assertions sit in this shared function.
void ExpectRejected(const BadInput& bad, SerializationFormat format) {
    SCOPED_TRACE(bad.label);
    const Value sentinel = Record{{"untouched", true}};
    Value out = sentinel;
    std::string error;
    EXPECT_FALSE(DeserializeTable(bad.bytes, format, out, error));
    EXPECT_THAT(error, HasSubstr(bad.expectedError));
    EXPECT_EQ(out, sentinel);
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(TableSerializer, JsonReaderRejectsMalformedInput) {
    // The integer cases lie just past the int64 limits, one above the maximum and one below the
    // minimum, as well as far outside. "One level too deep" is a record plus 64 lists, 65 levels.
    // The absurdly deep text is never closed, so expecting the nesting error rather than an
    // end-of-input error means the reader must stop at the limit and not follow the input down.
    const BadInput cases[] = {
        {"empty", "", "JSON table: parse error"},
        {"truncated", R"({"a": [1, 2)", "unexpected end of input"},
        {"top-level list", "[1, 2]", "the top level is a list, not a record"},
        {"top-level number", "42", "the top level is an int, not a record"},
        {"top-level string", "\"save\"", "the top level is a string"},
        {"top-level null", "null", "the top level is a null"},
        {"single quotes", "{'a': 1}", "parse error"},
        {"trailing text", R"({"a": 1} {})", "expected end of input"},
        {"invalid UTF-8", "{\"a\": \"\xff\"}", "ill-formed UTF-8"},
        {"duplicate key", R"({"a": {"b": [1, {"c": true, "c": 1}]}})", "duplicate key at /a/b/1/c"},
        {"integer too big", R"({"n": 99999999999999999999})",
         "integer 99999999999999999999 is outside the int64 range at /n"},
        {"unsigned above int64", R"({"n": 9223372036854775808})", "outside the int64 range at /n"},
        {"integer too small", R"({"n": -9223372036854775809})", "outside the int64 range at /n"},
        {"double overflow", R"({"x": 1e999})", "number overflow"},
        {"one level too deep", "{\"deep\":" + Repeat("[", MaxTableDepth) + Repeat("]", MaxTableDepth) + "}",
         "nesting deeper than 64 levels at /deep/0/0"},
        {"absurdly deep", Repeat("{\"a\":", 100000), "nesting deeper than 64 levels"},
    };
    for (const BadInput& bad : cases) {
        ExpectRejected(bad, SerializationFormat::Json);
    }
}

// Takes ints so that values above 0x7f can be written plainly; in a braced list of char they would
// be narrowing errors where char is signed. Zero bytes are kept.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

TEST(TableSerializer, BinaryReaderRejectsMalformedInput) {
    // The case that claims 4 billion entries is five bytes long and must fail for lack of input,
    // not by making room for the count first. The deep case again has no end, so the depth limit
    // must be what stops it.
    const BadInput cases[] = {
        {"empty", "", "binary table: parse error"},
        {"truncated map", Bytes({0x82, 0xa1, 'a', 0x01}), "unexpected end of input"},
        {"truncated string", Bytes({0x81, 0xa1, 'a', 0xa5, 'x'}), "unexpected end of input"},
        {"claims 4 billion entries", Bytes({0xdf, 0xff, 0xff, 0xff, 0xff}), "unexpected end of input"},
        {"top-level list", Bytes({0x90}), "the top level is a list, not a record"},
        {"top-level int", Bytes({0x05}), "the top level is an int"},
        {"integer key", Bytes({0x81, 0x01, 0x01}), "parse error"},
        {"reserved byte", Bytes({0x81, 0xa1, 'a', 0xc1}), "parse error"},
        {"binary blob", Bytes({0x81, 0xa1, 'a', 0xc4, 0x01, 0x00}), "binary data is not a table value at /a"},
        {"ext blob", Bytes({0x81, 0xa1, 'a', 0xd4, 0x01, 0x00}), "binary data is not a table value"},
        {"uint64 above int64", Bytes({0x81, 0xa1, 'n', 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}),
         "integer 18446744073709551615 is outside the int64 range at /n"},
        {"duplicate key", Bytes({0x82, 0xa1, 'k', 0x01, 0xa1, 'k', 0x02}), "duplicate key at /k"},
        {"trailing byte", Bytes({0x80, 0x00}), "expected end of input"},
        {"absurdly deep", Bytes({0x81, 0xa1, 'a'}) + std::string(100000, '\x91'),
         "nesting deeper than 64 levels"},
    };
    for (const BadInput& bad : cases) {
        ExpectRejected(bad, SerializationFormat::Binary);
    }
}

TEST(TableSerializer, ErrorsStayShortWhateverTheInput) {
    // Each input puts 100000 characters where an error might quote them: a string before a bad
    // escape, a repeated key, and a number.
    const std::string longKey(100000, 'k');
    std::vector<std::string> errors;
    for (const std::string& bytes :
         {"{\"a\": \"" + std::string(100000, 'x') + "\\q\"}",
          "{\"" + longKey + "\": 1, \"" + longKey + "\": 2}", "{\"n\": " + std::string(100000, '9') + "}"}) {
        Value out;
        std::string error;
        EXPECT_FALSE(DeserializeTable(bytes, SerializationFormat::Json, out, error));
        errors.push_back(error);
    }
    std::string bytes;
    std::string error;
    // The writer's error names a path through two of the long keys, over 200000 characters if it
    // were not cut.
    EXPECT_FALSE(SerializeTable(Record{{longKey, Record{{longKey, std::string("\xff", 1)}}}},
                                SerializationFormat::Json, bytes, error));
    errors.push_back(error);
    for (const std::string& message : errors) {
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        EXPECT_THAT(message, testing::Not(HasSubstr("\n")));
    }
}

TEST(TableSerializer, FormatNamesMatchTheSettingsAsset) {
    // Starts as the other format each time, so a parse that succeeds without setting the value is
    // noticed. Names are case-sensitive, and a refused name leaves the last value in place.
    SerializationFormat format = SerializationFormat::Binary;
    ASSERT_TRUE(ParseSerializationFormat("Json", format));
    EXPECT_EQ(format, SerializationFormat::Json);
    ASSERT_TRUE(ParseSerializationFormat("Binary", format));
    EXPECT_EQ(format, SerializationFormat::Binary);
    EXPECT_FALSE(ParseSerializationFormat("json", format));
    EXPECT_EQ(format, SerializationFormat::Binary);
}

} // namespace
} // namespace Engine
