/*
 * Implements the exact-type getters of Value and the insertion-ordered Record. A Record holds its
 * entries in a vector, for order, and a map from key to vector index, for lookup. Set, Erase and
 * Clear must change both together, because lookups use the stored index without checking it.
 */
#include "engine/storage/ValueTable.h"

#include <utility>

namespace Engine {

std::string_view ValueTypeName(ValueType type) {
    switch (type) {
    case ValueType::Null:
        return "null";
    case ValueType::Int:
        return "int";
    case ValueType::Bool:
        return "bool";
    case ValueType::Double:
        return "double";
    case ValueType::String:
        return "string";
    case ValueType::List:
        return "list";
    case ValueType::Record:
        return "record";
    }
    // Reached only by a number outside the enumerators.
    return "null";
}

std::int64_t Value::AsInt(std::int64_t fallback) const {
    const auto* value = std::get_if<std::int64_t>(&data);
    return value ? *value : fallback;
}

bool Value::AsBool(bool fallback) const {
    const auto* value = std::get_if<bool>(&data);
    return value ? *value : fallback;
}

double Value::AsDouble(double fallback) const {
    const auto* value = std::get_if<double>(&data);
    return value ? *value : fallback;
}

// The view points into this Value's own string, so it must not outlive the Value or a change to
// it.
std::string_view Value::AsString(std::string_view fallback) const {
    const auto* value = std::get_if<std::string>(&data);
    return value ? std::string_view(*value) : fallback;
}

// Defaulted here because the header declares Record while RecordEntry is still incomplete.
// Memberwise copies work since positions holds indices, not pointers into entries.
Record::Record() = default;
Record::Record(const Record& other) = default;
Record::Record(Record&& other) noexcept = default;
Record& Record::operator=(const Record& other) = default;
Record& Record::operator=(Record&& other) noexcept = default;
Record::~Record() = default;

Record::Record(std::initializer_list<RecordEntry> initial) {
    for (const RecordEntry& entry : initial) {
        // Entries of an initializer list are const, so they are copied. {a:1, b:2, a:3} ends as
        // a:3, b:2.
        Set(entry.key, entry.value);
    }
}

void Record::Set(std::string key, Value value) {
    if (auto found = positions.find(key); found != positions.end()) {
        entries[found->second].value = std::move(value);
        return;
    }
    // The map copies the key before the next line moves it, and the size before the push is the
    // new entry's index.
    positions.emplace(key, entries.size());
    entries.push_back({std::move(key), std::move(value)});
}

Value* Record::Find(std::string_view key) {
    auto found = positions.find(key);
    return found == positions.end() ? nullptr : &entries[found->second].value;
}

const Value* Record::Find(std::string_view key) const {
    auto found = positions.find(key);
    return found == positions.end() ? nullptr : &entries[found->second].value;
}

bool Record::Contains(std::string_view key) const {
    return positions.find(key) != positions.end();
}

bool Record::Erase(std::string_view key) {
    auto found = positions.find(key);
    if (found == positions.end()) {
        return false;
    }
    // Read before the map erase, which invalidates found.
    const std::size_t removed = found->second;
    positions.erase(found);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(removed));
    // Closes the gap: with a, b, c at 0, 1, 2, erasing a moves b to 0 and c to 1. This makes Erase
    // linear in the record's size.
    for (auto& [name, position] : positions) {
        if (position > removed) {
            --position;
        }
    }
    return true;
}

void Record::Clear() {
    entries.clear();
    positions.clear();
}

std::size_t Record::Size() const {
    return entries.size();
}
bool Record::Empty() const {
    return entries.empty();
}
Record::const_iterator Record::begin() const {
    return entries.begin();
}
Record::const_iterator Record::end() const {
    return entries.end();
}

// positions follows from entries, so it needs no comparison. A record holding a NaN is not equal
// even to itself.
bool Record::operator==(const Record& other) const {
    if (entries.size() != other.entries.size()) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].key != other.entries[i].key || !(entries[i].value == other.entries[i].value)) {
            return false;
        }
    }
    return true;
}

} // namespace Engine
