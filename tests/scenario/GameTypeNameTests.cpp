// The web reads the game's class names with its own small reader (engine/core/TypeNameFormat), and
// those names are save keys and state-history entries: every class the game registers has to come
// out of it exactly as the compiler's demangler writes it, or a save would change its keys.
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/TypeNameFormat.h"
#include "game/GameContent.h"
#include "game/flow/GameStateClasses.h"
#include "game/flow/LevelControllerClasses.h"

#include <cstdlib>
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace {

std::string CompilerName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : "";
    // The web's demangler closes nested template lists without a space.
    for (std::string::size_type at; (at = name.find("> >")) != std::string::npos;) {
        name.replace(at, 3, ">>");
    }
    return name;
}

TEST(GameTypeNames, EveryRegisteredClassReadsAsTheCompilerWritesIt) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    BrindleGames::RegisterGameContent(components, assets);
    std::vector<std::type_index> types;
    for (const Engine::TypeTable* table : {static_cast<const Engine::TypeTable*>(&components),
                                           static_cast<const Engine::TypeTable*>(&assets)}) {
        for (int i = 0; i < table->Count(); ++i) {
            types.push_back(table->At(i).Type());
        }
    }
    for (const BrindleGames::ClassTable* table :
         {&BrindleGames::GameStates::GameStateClasses(), &BrindleGames::Levels::LevelControllerClasses()}) {
        for (const auto& entry : table->Entries()) {
            types.push_back(entry.type);
        }
    }
    ASSERT_GT(types.size(), 50u);
    for (const std::type_index& type : types) {
        std::optional<std::string> readable = Engine::FormatMangledTypeName(type.name());
        ASSERT_TRUE(readable.has_value()) << type.name();
        EXPECT_EQ(*readable, CompilerName(type.name())) << type.name();
    }
}

} // namespace
