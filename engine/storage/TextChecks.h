// Checks on text that comes from or goes to files: whether JSON can carry it, and a safe way to
// quote it in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// True when text is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// JSON text cannot carry anything else, so writers check before they start rather than fail halfway.
bool IsValidUtf8(std::string_view text);

// text with every ill-formed UTF-8 sequence replaced by U+FFFD (one for each maximal part that
// could have begun a sequence, as Unicode recommends) and every well-formed one kept as it is.
std::string ReplaceInvalidUtf8(std::string_view text);

// At most maxLength bytes of text with control characters shown as '?' and "..." when cut, so
// that a hostile key read from a file cannot flood or garble a log line.
std::string MessageExcerpt(std::string_view text, std::size_t maxLength = 48);

// An error message from nlohmann-json without its "[json.exception.parse_error.101] " id, and
// short, since it may quote any amount of the input it stopped at.
std::string JsonLibraryMessage(std::string_view what);

} // namespace Engine
