// Small ids for the classes of components, so that asking a component "are you a T?" costs an
// array read instead of a dynamic_cast. Each concrete class gets a dense id the first time one of
// its components is attached; the answer for a (class, T) pair is worked out once with a
// dynamic_cast and kept, with the pointer adjustment it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class Component;

// More classes than any game of this size has; classes beyond it fall back to dynamic_cast.
constexpr size_t MaxComponentClasses = 1024;

// The id of a component's concrete class, 1..MaxComponentClasses-1, or 0 when the table is full.
uint16_t ComponentClassId(const std::type_info& type);

namespace detail {
// Per target class T: 0 not yet known, 1 not a T, otherwise (offset << 2) | 2, where offset is
// added to the Component address to reach the T part of the object.
template <class T> struct CastTable {
    static inline int32_t entries[MaxComponentClasses] = {};
};
} // namespace detail

// dynamic_cast<T*>(c) by the component's class id.
template <class T> T* ComponentCast(Component* c, uint16_t classId) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c) {
            return nullptr;
        }
        if (classId == 0) {
            return dynamic_cast<T*>(c);
        }
        int32_t& entry = detail::CastTable<std::remove_cv_t<T>>::entries[classId];
        if (entry == 0) {
            T* t = dynamic_cast<T*>(c);
            const auto offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
            entry = t ? static_cast<int32_t>(offset * 4) | 2 : 1;
            return t;
        }
        if (entry == 1) {
            return nullptr;
        }
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (entry >> 2));
    }
}

} // namespace Engine
