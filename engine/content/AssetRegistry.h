// The data asset types content can create by type name, with their editor-set fields.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeTable.h"

#include <memory>

namespace Engine {

class AssetRegistry : public TypeTable {
public:
    template <class T> TypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>, "assets derive from Engine::Asset");
        static_assert(std::is_default_constructible_v<T>, "content creates assets without arguments");
        ContentType& type = Add(std::move(name), ContentKind::Asset, typeid(T));
        type.createAsset = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
        type.assetOwner = [](Asset* a) -> void* { return static_cast<T*>(a); };
        return TypeBuilder<T>(type);
    }
};

} // namespace Engine
