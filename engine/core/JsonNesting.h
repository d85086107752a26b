// Finding text nested too deeply before it is parsed, so that readers of outside data never recurse
// without a bound.
#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// Offset of the bracket that opens level maxDepth + 1, or npos when the text stays within it.
// Brackets inside strings do not count; the text need not be valid JSON.
size_t FindTooDeepNesting(std::string_view text, int maxDepth);

} // namespace Engine
