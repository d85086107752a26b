/*
 * Pins Crc32 to zero for empty input, the standard check value, and sensitivity to one bit.
 */
#include "engine/storage/Checksum.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Checksum, MatchesTheStandardCrc32AndSeesOneFlippedBit) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_NE(Crc32("123456789"), Crc32("123456788"));
}

} // namespace
} // namespace Engine
