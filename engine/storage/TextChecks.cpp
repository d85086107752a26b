/*
 * Scans UTF-8 one sequence at a time and cuts text down for messages. Checking and repairing share
 * one scanner, so they agree on what is ill-formed, and repaired text passes the check. The
 * message helpers work byte by byte without looking at the encoding, and the library message is
 * quoted through the general excerpt.
 */
#include "engine/storage/TextChecks.h"

namespace Engine {

namespace {

// What the bytes from i begin: a well-formed sequence of `length` bytes (complete), or, when they
// do not, the maximal part that could have begun one (`length` 0 or 1 for a byte that cannot lead),
// which one replacement character stands for. The second byte's range carries the overlong,
// surrogate and upper-limit checks (RFC 3629).
struct Utf8Sequence {
    std::size_t length = 0;
    bool complete = false;
};

// Needs i < size, since the lead byte is read unchecked. The length returned is at least 1, so
// callers that step by it always finish.
Utf8Sequence SequenceAt(const unsigned char* bytes, std::size_t size, std::size_t i) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            secondMin = 0xA0;
        } else if (lead == 0xED) {
            // ED A0 80 would be U+D800, the first surrogate.
            secondMax = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            secondMin = 0x90;
        } else if (lead == 0xF4) {
            secondMax = 0x8F;
        }
    } else {
        return {1, false};
    }
    // Stops before the byte that does not fit, so that byte is scanned afresh: E2 82 41 gives
    // length 2, incomplete, and 41 is then read as 'A'.
    std::size_t good = 1;
    while (good < length && i + good < size) {
        const unsigned char next = bytes[i + good];
        const bool fits = good == 1 ? next >= secondMin && next <= secondMax : (next & 0xC0) == 0x80;
        if (!fits) {
            break;
        }
        ++good;
    }
    return {good, good == length};
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence s = SequenceAt(bytes, text.size(), i);
        if (!s.complete) {
            return false;
        }
        i += s.length;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    static constexpr char Replacement[] = "\xef\xbf\xbd";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    // Only a starting size: a single bad byte grows to the three of the replacement.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence s = SequenceAt(bytes, text.size(), i);
        if (s.complete) {
            out.append(text.substr(i, s.length));
        } else {
            out += Replacement;
        }
        i += s.length;
    }
    return out;
}

std::string MessageExcerpt(std::string_view text, std::size_t maxLength) {
    std::string excerpt;
    const std::size_t shown = text.size() < maxLength ? text.size() : maxLength;
    excerpt.reserve(shown + 3);
    for (std::size_t i = 0; i < shown; ++i) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20 and turn into '?'.
        const auto code = static_cast<unsigned char>(text[i]);
        excerpt += code < 0x20 || code == 0x7F ? '?' : text[i];
    }
    if (text.size() > maxLength) {
        excerpt += "...";
    }
    return excerpt;
}

std::string JsonLibraryMessage(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        // Without a closing "] " the text stays whole.
        if (const auto close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
    }
    return MessageExcerpt(what, 240);
}

} // namespace Engine
