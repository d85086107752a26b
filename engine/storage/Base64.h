// Base64 with the standard alphabet and '=' padding (RFC 4648 section 4), for putting bytes where
// only text fits. Bytes travel in std::string, the same as every other byte buffer in storage.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Base64 {

std::string Encode(std::string_view bytes);

// Decodes canonical Base64 only: the length is a multiple of four, padding is one or two '=' at the
// very end, no whitespace or other characters, and the bits a padded group leaves unused are zero.
// Being strict means every accepted text is exactly what Encode would produce for its bytes.
// On failure bytes is left as it was and error says what is wrong and where.
bool Decode(std::string_view text, std::string& bytes, std::string& error);
bool Decode(std::string_view text, std::string& bytes);

} // namespace Engine::Base64
