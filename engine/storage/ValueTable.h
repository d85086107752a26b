// The typed value tree the save system stores: null, int, bool, double, string, list, or record
// (string keys in the order they were added). A table is a value whose top level is a record.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// Declared before the List and Record types so that its enumerators do not shadow them.
enum class ValueType { Null, Int, Bool, Double, String, List, Record };

class Value;
struct RecordEntry;

using List = std::vector<Value>;

// "null", "int", "bool", "double", "string", "list" or "record", for messages.
std::string_view ValueTypeName(ValueType type);

// String-keyed values that keep the order their keys were first added in; looking a key up does not
// depend on the size. Records compare equal when they hold the same keys in the same order with
// equal values, since that order is what gets written out.
class Record {
public:
    using const_iterator = std::vector<RecordEntry>::const_iterator;

    Record();
    // Later duplicates of a key replace earlier ones, as Set does.
    Record(std::initializer_list<RecordEntry> entries);
    Record(const Record& other);
    Record(Record&& other) noexcept;
    Record& operator=(const Record& other);
    Record& operator=(Record&& other) noexcept;
    ~Record();

    // Replaces the value of an existing key where it stands, or adds the key at the end.
    void Set(std::string key, Value value);
    // Null when the key is absent. The pointer lasts until the record next changes shape.
    Value* Find(std::string_view key);
    const Value* Find(std::string_view key) const;
    bool Contains(std::string_view key) const;
    // Keeps the order of the other keys. Returns false when the key was absent.
    bool Erase(std::string_view key);
    void Clear();

    std::size_t Size() const;
    bool Empty() const;
    const_iterator begin() const;
    const_iterator end() const;

    bool operator==(const Record& other) const;

private:
    std::vector<RecordEntry> entries;
    std::map<std::string, std::size_t, std::less<>> positions;
};

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : data(value) {}
    // Every integer type becomes int64; an unsigned value above INT64_MAX wraps round.
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T value) : data(static_cast<std::int64_t>(value)) {}
    template <std::floating_point T> Value(T value) : data(static_cast<double>(value)) {}
    Value(const char* value) : data(std::string(value)) {}
    Value(std::string_view value) : data(std::string(value)) {}
    Value(std::string value) : data(std::move(value)) {}
    Value(List value) : data(std::move(value)) {}
    Value(Record value) : data(std::move(value)) {}
    // Any other pointer would quietly turn into a bool.
    template <class T> Value(T*) = delete;

    ValueType Type() const { return static_cast<ValueType>(data.index()); }
    bool IsNull() const { return Type() == ValueType::Null; }
    bool IsInt() const { return Type() == ValueType::Int; }
    bool IsBool() const { return Type() == ValueType::Bool; }
    bool IsDouble() const { return Type() == ValueType::Double; }
    bool IsString() const { return Type() == ValueType::String; }
    bool IsList() const { return Type() == ValueType::List; }
    bool IsRecord() const { return Type() == ValueType::Record; }

    // The value when it has that exact type, otherwise the fallback: an int is not a double and
    // a double is not an int, so that a type mix-up in a save shows instead of being papered over.
    std::int64_t AsInt(std::int64_t fallback = 0) const;
    bool AsBool(bool fallback = false) const;
    double AsDouble(double fallback = 0.0) const;
    std::string_view AsString(std::string_view fallback = {}) const;

    // Null when the value has another type.
    List* IfList() { return std::get_if<List>(&data); }
    const List* IfList() const { return std::get_if<List>(&data); }
    Record* IfRecord() { return std::get_if<Record>(&data); }
    const Record* IfRecord() const { return std::get_if<Record>(&data); }

    // Types must match too: Value(2) != Value(2.0).
    bool operator==(const Value& other) const { return data == other.data; }

private:
    // The order of the alternatives follows ValueType.
    std::variant<std::monostate, std::int64_t, bool, double, std::string, List, Record> data;
};

struct RecordEntry {
    std::string key;
    Value value;
};

} // namespace Engine
