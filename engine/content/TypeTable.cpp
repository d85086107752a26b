/*
 * Keeps the registered content types in one vector and searches it from front to back; records and
 * all other kinds act as two separate groups, so each lookup filters by kind first and gives null
 * when nothing matches.
 */
#include "engine/content/TypeTable.h"

#include <stdexcept>

namespace Engine {

const ContentType* TypeTable::Find(std::string_view name) const {
    for (const auto& t : types) {
        if (t->Kind() != ContentKind::Record && t->Name() == name) {
            return t.get();
        }
    }
    return nullptr;
}

const ContentType* TypeTable::FindRecord(std::type_index type) const {
    for (const auto& t : types) {
        if (t->Kind() == ContentKind::Record && t->Type() == type) {
            return t.get();
        }
    }
    return nullptr;
}

const ContentType* TypeTable::FindByClass(std::type_index type) const {
    for (const auto& t : types) {
        if (t->Kind() != ContentKind::Record && t->Type() == type) {
            return t.get();
        }
    }
    return nullptr;
}

ContentType& TypeTable::Add(std::string name, ContentKind kind, std::type_index type) {
    for (const auto& t : types) {
        // A clash counts only inside one group, so a record may share a name or class with a
        // non-record type, but not with another record.
        if ((t->Kind() == ContentKind::Record) == (kind == ContentKind::Record) &&
            (t->Name() == name || t->Type() == type)) {
            throw std::invalid_argument("Content type '" + name + "' is registered twice");
        }
    }
    types.push_back(std::make_unique<ContentType>(std::move(name), kind, type));
    return *types.back();
}

} // namespace Engine
