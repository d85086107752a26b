// Writes a value table as JSON text or as binary MessagePack and reads it back with every type
// intact (an int stays an int, 2.0 stays a double, empty lists and records survive). Readers take
// outside data: they never throw and never trust a size or a depth they are given.
#pragma once

#include "engine/storage/ValueTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class SerializationFormat { Binary, Json };

// "Binary" or "Json", the names the settings asset uses.
std::string_view SerializationFormatName(SerializationFormat format);
bool ParseSerializationFormat(std::string_view name, SerializationFormat& out);

// How many lists and records may sit inside one another, the top-level record included. Far more
// than a save needs, and few enough that nothing nested can exhaust the stack.
inline constexpr int MaxTableDepth = 64;

// Fails, with error naming the problem and where it is (a JSON pointer such as /Levels/3), when the
// top level is not a record, when nesting goes past MaxTableDepth, and, for JSON only, on a double
// that is NaN or infinite or a string that is not UTF-8 (binary form carries both).
bool SerializeTable(const Value& table, SerializationFormat format, std::string& bytes, std::string& error);
// The same, except that what the JSON form cannot hold does not fail the whole table: a NaN or
// infinite double is left out (the record entry or list item goes), and a string or key that is
// not UTF-8 is written with each ill-formed sequence replaced by U+FFFD, the rest kept (a key that
// would then be another key of its record is left out with its value). skipped says each, as the
// JSON pointer and what happened, e.g. "/Brindle.Currency.Coin (NaN)", "the bytes of /Name that
// are not UTF-8".
bool SerializeTable(const Value& table, SerializationFormat format, std::string& bytes, std::string& error,
                    std::vector<std::string>& skipped);
// The same, returning "" on failure. Neither form ever reads "" as a table, so a failed write
// cannot come back as an empty save.
std::string SerializeTable(const Value& table, SerializationFormat format);

// Reads a table that SerializeTable wrote. Fails on malformed, truncated or trailing input, a top
// level that is not a record, nesting past MaxTableDepth, duplicate keys, integers outside int64,
// and binary blobs, which tables never hold. On failure out is left as it was.
bool DeserializeTable(std::string_view bytes, SerializationFormat format, Value& out, std::string& error);

} // namespace Engine
