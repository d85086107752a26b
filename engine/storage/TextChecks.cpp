#include "engine/storage/TextChecks.h"

namespace Engine {

bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The second byte's range carries the overlong, surrogate and upper-limit checks (RFC 3629).
        unsigned char secondMin = 0x80;
        unsigned char secondMax = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                secondMin = 0xA0;
            } else if (lead == 0xED) {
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
            return false;
        }
        if (size - i < length) {
            return false;
        }
        if (bytes[i + 1] < secondMin || bytes[i + 1] > secondMax) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    static constexpr char Replacement[] = "\xef\xbf\xbd";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The same ranges as IsValidUtf8 (RFC 3629).
        unsigned char secondMin = 0x80;
        unsigned char secondMax = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                secondMin = 0xA0;
            } else if (lead == 0xED) {
                secondMax = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                secondMin = 0x90;
            } else if (lead == 0xF4) {
                secondMax = 0x8F;
            }
        }
        // How many bytes from i begin a well-formed sequence: all of it, or the maximal part that
        // could have begun one, which one replacement character stands for.
        std::size_t good = length == 0 ? 0 : 1;
        while (good > 0 && good < length && i + good < size) {
            const unsigned char next = bytes[i + good];
            const bool fits = good == 1 ? next >= secondMin && next <= secondMax : (next & 0xC0) == 0x80;
            if (!fits) {
                break;
            }
            ++good;
        }
        if (length != 0 && good == length) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += Replacement;
            i += good == 0 ? 1 : good;
        }
    }
    return out;
}

std::string MessageExcerpt(std::string_view text, std::size_t maxLength) {
    std::string excerpt;
    const std::size_t shown = text.size() < maxLength ? text.size() : maxLength;
    excerpt.reserve(shown + 3);
    for (std::size_t i = 0; i < shown; ++i) {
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
        if (const auto close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
    }
    return MessageExcerpt(what, 240);
}

} // namespace Engine
