/*
 * Checks Base64 in both directions against known pairs, then by round trip, then with malformed
 * text. Decode is strict: it accepts only padded, canonical text and writes its output only on
 * success. Its error names the kind of problem and, for a bad character or padding, the position.
 */
#include "engine/storage/Base64.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using ::testing::HasSubstr;

struct KnownPair {
    std::string bytes;
    std::string text;
};

// The test vectors of RFC 4648 section 10, plus the two characters past the letters and digits.
const KnownPair knownPairs[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string("\xfb\xff\xbf", 3), "+/+/"},
    {std::string("\0\0", 2), "AAA="},
};

TEST(Base64, EncodesAndDecodesKnownPairs) {
    for (const KnownPair& pair : knownPairs) {
        SCOPED_TRACE(pair.text);
        EXPECT_EQ(Base64::Encode(pair.bytes), pair.text);
        // Starting from junk shows that Decode replaces the output instead of appending, even when
        // the result is empty.
        std::string decoded = "junk";
        std::string error;
        ASSERT_TRUE(Base64::Decode(pair.text, decoded, error)) << error;
        EXPECT_EQ(decoded, pair.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryAlignment) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // The inputs have 256, 255 and 254 bytes, leaving 1, 0 and 2 over after groups of three, so
    // two, no and one padding characters all occur.
    for (std::size_t cut = 0; cut < 3; ++cut) {
        const std::string input = bytes.substr(cut);
        std::string decoded;
        ASSERT_TRUE(Base64::Decode(Base64::Encode(input), decoded));
        EXPECT_EQ(decoded, input);
    }
}

struct BadText {
    std::string text;
    std::string expectedError;
};

TEST(Base64, RejectsMalformedTextAndLeavesOutputAlone) {
    // A wrong length is reported before a bad character, as the newline row shows. In the "Zh=="
    // row, h has value 33 where g has 32; the extra bit lies among the four that decoding drops.
    const BadText cases[] = {
        {"Zg=", "length 3 is not a multiple of 4"},
        {"Zm9vY", "length 5"},
        {"Zm9v\n", "length 5"},
        {"Zm 9", "invalid character ' ' at position 2"},
        {"Zm9*", "'*' at position 3"},
        {"Zm9\xc3", "invalid byte 0xC3 at position 3"},
        {"Z=g=", "misplaced padding '=' at position 1"},
        {"Z===", "misplaced padding '=' at position 1"},
        {"====", "position 0"},
        {"Zg==Zg==", "misplaced padding '=' at position 2"},
        // Canonical encodings only: these would decode to "f" and "fo" with stray bits.
        {"Zh==", "non-zero unused bits"},
        {"Zm9=", "non-zero unused bits"},
    };
    for (const BadText& bad : cases) {
        SCOPED_TRACE(bad.text);
        std::string bytes = "untouched";
        std::string error;
        EXPECT_FALSE(Base64::Decode(bad.text, bytes, error));
        EXPECT_THAT(error, HasSubstr(bad.expectedError));
        EXPECT_EQ(bytes, "untouched");
        // The overload without an error string must refuse the same text.
        EXPECT_FALSE(Base64::Decode(bad.text, bytes));
    }
}

} // namespace
} // namespace Engine
