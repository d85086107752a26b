// A content library over a fixture folder with every engine type registered, and an engine to
// build in.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/registry/EngineContent.h"

#include <gtest/gtest.h>

#include <string>

namespace RegistryTest {

using namespace Engine;

inline std::string Fixture(const std::string& folder) { return std::string(BAGDASH_REGISTRY_FIXTURES) + "/" + folder; }

class RegistryFixture : public ::testing::Test {
protected:
    // The registries are still empty when the library receives them; they are filled here, before
    // a test body can load anything.
    RegistryFixture() : library(Fixture("good"), components, assets) { RegisterEngineContent(components, assets); }

    const ContentTemplate* TemplateFromText(const std::string& key, const std::string& text) {
        Json json;
        if (!ParseJsonText(text, "templates/" + key + ".json", errors, json)) {
            return nullptr;
        }
        return library.LoadTemplateFromJson(key, json, errors);
    }
    // Returns null when the text does not parse, with the reason in errors. The file name is made
    // up from the key, so errors read as if the text had come from the content folder.
    const Asset* AssetFromText(const std::string& key, const std::string& text) {
        Json json;
        if (!ParseJsonText(text, "assets/" + key + ".json", errors, json)) {
            return nullptr;
        }
        return library.LoadAssetFromJson(key, json, errors);
    }

    // Both registries stand before library because members are constructed in this order and
    // destroyed in reverse.
    ComponentRegistry components;
    AssetRegistry assets;
    ContentLibrary library;
    ContentErrors errors;
    ::Engine::Engine engine;
};

} // namespace RegistryTest
