// The saved fields of a system: each field that lives in the save data under a key, declared in a
// per-class table in declaration order (the C++ form of marking a field with SavedAs(key)).
//
//   std::span<const SavedField> SavedFields() const override {
//       static const SavedField fields[] = {
//           SavedAs<&LevelSystem::currentLevelNumber>("Brindle.Level.CurrentLevelNumber"),
//           SavedAs<&LevelSystem::highestLevelNumber>("Brindle.Level.HighestLevelNumber"),
//       };
//       return fields;
//   }
//
// A field type converts to and from a save value through SaveValueTraits<FieldType>; the plain types
// are below, records of other areas add a specialisation next to their own type.
#pragma once

#include "engine/storage/ValueTable.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace BrindleGames::Save {

template <class T, class Enable = void> struct SaveValueTraits;

// Each FromValue fills out only when the stored value has the field's type, and otherwise says why
// in error, so that a save of another shape never bends a field into a wrong value.
template <> struct SaveValueTraits<bool> {
    static Engine::Value ToValue(bool v) { return Engine::Value(v); }
    static bool FromValue(const Engine::Value& v, bool& out, std::string& error) {
        if (!v.IsBool()) {
            error = "expected bool";
            return false;
        }
        out = v.AsBool();
        return true;
    }
};

template <class T>
struct SaveValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Engine::Value ToValue(T v) { return Engine::Value(v); }
    static bool FromValue(const Engine::Value& v, T& out, std::string& error) {
        if (!v.IsInt()) {
            error = "expected int";
            return false;
        }
        const std::int64_t i = v.AsInt();
        if constexpr (std::is_signed_v<T>) {
            if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                i > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                error = "int out of range";
                return false;
            }
        } else if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) {
            error = "int out of range";
            return false;
        }
        out = static_cast<T>(i);
        return true;
    }
};

template <class T> struct SaveValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Engine::Value ToValue(T v) { return Engine::Value(static_cast<double>(v)); }
    static bool FromValue(const Engine::Value& v, T& out, std::string& error) {
        if (!v.IsDouble()) {
            error = "expected double";
            return false;
        }
        out = static_cast<T>(v.AsDouble());
        return true;
    }
};

template <> struct SaveValueTraits<std::string> {
    static Engine::Value ToValue(const std::string& v) { return Engine::Value(v); }
    static bool FromValue(const Engine::Value& v, std::string& out, std::string& error) {
        if (!v.IsString()) {
            error = "expected string";
            return false;
        }
        out = std::string(v.AsString());
        return true;
    }
};

class ISavable;

// Reads and writes one field of a savable object; the object is cast to the class that declares it.
struct SavedField {
    std::string_view key;
    Engine::Value (*read)(const ISavable& object) = nullptr;
    bool (*write)(ISavable& object, const Engine::Value& value, std::string& error) = nullptr;
};

} // namespace BrindleGames::Save
