/*
 * Turns byte strings into padded Base64 text and back. Encode packs three bytes into a 24-bit
 * group and looks up four characters for it. Decode goes over the text twice, first checking
 * length, padding and characters, then packing the sextets back into bytes. The decode table is
 * built at compile time from the same alphabet that Encode indexes, so the two directions cannot
 * drift apart.
 */
#include "engine/storage/Base64.h"

#include <array>
#include <cstdint>
#include <utility>

namespace Engine::Base64 {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real sextets run from 0 to 63, so this marker cannot collide with one.
constexpr std::uint8_t invalidSextet = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) {
        entry = invalidSextet;
    }
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> decodeTable = MakeDecodeTable();

// Printable ASCII is shown as itself and other bytes in hex, so a stray newline reads as byte 0x0A
// instead of breaking the message.
std::string DescribeCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F) {
        return std::string("character '") + c + "'";
    }
    constexpr std::string_view hex = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[code >> 4] + hex[code & 0xF];
}

} // namespace

std::string Encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups, which gives the exact final length: 4 bytes make (4 + 2) / 3 * 4
    // = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man", 0x4D616E, split into the sextets 19, 22, 5 and 46, which spell
        // "TWFu".
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]))
                                        << 8 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        text += alphabet[group >> 18 & 0x3F];
        text += alphabet[group >> 12 & 0x3F];
        text += alphabet[group >> 6 & 0x3F];
        text += alphabet[group & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    // The missing low bits stay zero, as Decode demands: "M" becomes "TQ==" and "Ma" becomes
    // "TWE=".
    if (rest > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        text += alphabet[group >> 18 & 0x3F];
        text += alphabet[group >> 12 & 0x3F];
        text += rest == 2 ? alphabet[group >> 6 & 0x3F] : '=';
        text += '=';
    }
    return text;
}

bool Decode(std::string_view text, std::string& bytes, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "Base64: length " + std::to_string(text.size()) + " is not a multiple of 4";
        return false;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // At most two '=' count as padding. A third stays in the data part, where the loop below
        // refuses it as misplaced.
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    const std::size_t dataLength = text.size() - padding;
    for (std::size_t i = 0; i < dataLength; ++i) {
        // Where char is signed, a byte above 0x7F would be a negative index without the cast.
        if (decodeTable[static_cast<unsigned char>(text[i])] == invalidSextet) {
            error = "Base64: " +
                    (text[i] == '=' ? std::string("misplaced padding '='")
                                    : "invalid " + DescribeCharacter(text[i])) +
                    " at position " + std::to_string(i);
            return false;
        }
    }

    std::string decoded;
    decoded.reserve(dataLength / 4 * 3 + 2);
    std::uint32_t group = 0;
    int sextets = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        group = group << 6 | decodeTable[static_cast<unsigned char>(text[i])];
        if (++sextets == 4) {
            decoded += static_cast<char>(group >> 16 & 0xFF);
            decoded += static_cast<char>(group >> 8 & 0xFF);
            decoded += static_cast<char>(group & 0xFF);
            group = 0;
            sextets = 0;
        }
    }
    // A length divisible by four with at most two '=' leaves 0, 2 or 3 sextets over, never 1. Two
    // hold 12 bits, one byte and 4 spare: "TQ==" gives 0x4D0, so the byte is 0x4D. "TR==" would
    // yield the same byte and is refused for its spare bits.
    if (sextets == 2) {
        if ((group & 0xF) != 0) {
            error = "Base64: non-zero unused bits before the padding at position " +
                    std::to_string(dataLength - 1);
            return false;
        }
        decoded += static_cast<char>(group >> 4 & 0xFF);
    } else if (sextets == 3) {
        // Three sextets hold 18 bits, two bytes and 2 spare: "TWE=" gives 0x13584, which yields
        // 0x4D and 0x61.
        if ((group & 0x3) != 0) {
            error = "Base64: non-zero unused bits before the padding at position " +
                    std::to_string(dataLength - 1);
            return false;
        }
        decoded += static_cast<char>(group >> 10 & 0xFF);
        decoded += static_cast<char>(group >> 2 & 0xFF);
    }
    // Nothing reads text after this, so text may even be a view of bytes.
    bytes = std::move(decoded);
    return true;
}

bool Decode(std::string_view text, std::string& bytes) {
    std::string error;
    return Decode(text, bytes, error);
}

} // namespace Engine::Base64
