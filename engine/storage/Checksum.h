// CRC-32 (the zlib/PNG polynomial), to tell a file that was damaged on the disk from one that was
// written that way.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

std::uint32_t Crc32(std::string_view bytes);

} // namespace Engine
