/*
 * Checks the text helpers on fixed strings: UTF-8 validation, the replacement of bad bytes, and
 * the shortening of text and library messages for errors. The validator is tested first and then
 * used to confirm that mended text is valid.
 */
#include "engine/storage/TextChecks.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct Utf8Case {
    const char* label;
    std::string text;
    bool valid;
};

TEST(TextChecks, Utf8ValidityFollowsRfc3629) {
    // Overlong forms spell a character in more bytes than it needs. F4 8F BF BF is U+10FFFF, the
    // last code point, and F4 90 80 80 is the one after it.
    const Utf8Case cases[] = {
        {"empty", "", true},
        {"ascii with NUL", std::string("a\0b", 3), true},
        {"two bytes", "\xc3\xa9", true},
        {"three bytes", "\xe2\x82\xac", true},
        {"four bytes, highest", "\xf4\x8f\xbf\xbf", true},
        {"overlong two bytes", "\xc0\x80", false},
        {"overlong three bytes", "\xe0\x80\x80", false},
        {"overlong four bytes", "\xf0\x80\x80\x80", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead byte F5", "\xf5\x80\x80\x80", false},
        {"stray continuation", "a\x80", false},
        {"truncated", "\xe2\x82", false},
        {"bad continuation", "\xe2\x28\xa1", false},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.label;
    }
}

// One U+FFFD for each maximal ill-formed part, the well-formed rest kept byte for byte.
TEST(TextChecks, BadUtf8IsReplacedPartByPart) {
    // E2 82 could begin a character, so the pair costs one mark. ED can't be followed by A0, so
    // ED, A0 and 80 cost one each, three in all. The "b" is a separate literal because it would
    // otherwise join the hex escape.
    const std::string r = "\xef\xbf\xbd";
    const struct {
        const char* label;
        std::string text;
        std::string expected;
    } cases[] = {
        {"valid text stays", "a\xc3\xa9\xe2\x82\xac\xf4\x8f\xbf\xbf", "a\xc3\xa9\xe2\x82\xac\xf4\x8f\xbf\xbf"},
        {"stray continuations", "a\x80\x80" "b", "a" + r + r + "b"},
        {"truncated at the end", "a\xe2\x82", "a" + r},
        {"truncated before ascii", "\xe2\x82z", r + "z"},
        {"overlong", "\xc0\x80", r + r},
        {"surrogate", "\xed\xa0\x80", r + r + r},
        {"above U+10FFFF", "\xf4\x90\x80\x80", r + r + r + r},
        {"lead byte FF", "x\xffy", "x" + r + "y"},
    };
    for (const auto& c : cases) {
        const std::string mended = ReplaceInvalidUtf8(c.text);
        EXPECT_EQ(mended, c.expected) << c.label;
        EXPECT_TRUE(IsValidUtf8(mended)) << c.label;
    }
}

TEST(TextChecks, MessageExcerptCutsAndHidesControlCharacters) {
    EXPECT_EQ(MessageExcerpt("short"), "short");
    EXPECT_EQ(MessageExcerpt("a\nb\x7f", 10), "a?b?");
    // The limit counts the characters kept, and the dots come on top. With no limit given it is
    // 48, hence 51 for long text.
    EXPECT_EQ(MessageExcerpt("abcdefgh", 3), "abc...");
    EXPECT_EQ(MessageExcerpt(std::string(1000, 'k')).size(), 48u + 3u);
}

TEST(TextChecks, JsonLibraryMessagesLoseTheirIdAndStayShort) {
    // The bracketed id and the space after it go; a message without one is unchanged.
    EXPECT_EQ(JsonLibraryMessage("[json.exception.parse_error.101] parse error at line 1"),
              "parse error at line 1");
    EXPECT_EQ(JsonLibraryMessage("plain"), "plain");
    EXPECT_LE(JsonLibraryMessage("[x] " + std::string(10000, 'y')).size(), 243u);
}

} // namespace
} // namespace Engine
