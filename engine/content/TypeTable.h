// The known content types of one kind, found by authored name or by C++ class. Records (plain
// structs nested in fields) can be registered in either table.
#pragma once

#include "engine/content/TypeBuilder.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class TypeTable {
public:
    TypeTable() = default;
    TypeTable(const TypeTable&) = delete;
    TypeTable& operator=(const TypeTable&) = delete;

    // Registered components or assets by name (records are not found by name).
    const ContentType* Find(std::string_view name) const;
    const ContentType* FindRecord(std::type_index type) const;
    const ContentType* FindByClass(std::type_index type) const;
    int Count() const { return static_cast<int>(types.size()); }
    const ContentType& At(int index) const { return *types[static_cast<size_t>(index)]; }

    // A plain struct used as a field value (or in lists); default-constructible.
    template <class T> TypeBuilder<T> Record(std::string name) {
        static_assert(std::is_default_constructible_v<T>, "records must be default-constructible");
        ContentType& type = Add(std::move(name), ContentKind::Record, typeid(T));
        type.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        return TypeBuilder<T>(type);
    }

protected:
    ContentType& Add(std::string name, ContentKind kind, std::type_index type);

private:
    std::vector<std::unique_ptr<ContentType>> types;
};

} // namespace Engine
