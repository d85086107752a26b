// What the save system asks of an object whose fields live in the save data.
#pragma once

#include "game/framework/SavedField.h"

#include <span>

namespace BrindleGames::Save {

class ISavable {
public:
    virtual ~ISavable() = default;
    virtual void PostLoad() = 0;
    virtual void Load() = 0;
    virtual void PreSave() = 0;
    virtual void Save() = 0;

    // The fields declared by the object's own class that carry a save key, in declaration order.
    virtual std::span<const SavedField> SavedFields() const { return {}; }
};

namespace detail {
template <class M> struct MemberOf;
template <class C, class F> struct MemberOf<F C::*> {
    using Class = C;
    using Field = F;
};
} // namespace detail

// The entry of a saved-fields table for one data member: SavedAs<&MySystem::field>("Brindle.Area.Name").
template <auto Member> SavedField SavedAs(std::string_view key) {
    using C = typename detail::MemberOf<decltype(Member)>::Class;
    using F = typename detail::MemberOf<decltype(Member)>::Field;
    SavedField field;
    field.key = key;
    field.read = [](const ISavable& object) -> Engine::Value {
        return SaveValueTraits<F>::ToValue(dynamic_cast<const C&>(object).*Member);
    };
    field.write = [](ISavable& object, const Engine::Value& value, std::string& error) {
        F parsed{};
        if (!SaveValueTraits<F>::FromValue(value, parsed, error)) {
            return false;
        }
        dynamic_cast<C&>(object).*Member = std::move(parsed);
        return true;
    };
    return field;
}

} // namespace BrindleGames::Save
