// Scenes opening and closing, the game scene among them.
#pragma once

#include "game/framework/EventManager.h"
#include "game/framework/events/EventSummary.h"

#include "engine/core/Scene.h"
#include <string>
#include <string_view>
#include <utility>

namespace BrindleGames::Scenes {

// Carries scene openings and closings as four separate types with the same payload, a raw pointer
// to an engine scene. The game scene has its own pair, not derived from the general one. Unlike
// events that print only whether a pointer is set, PayloadSummary here follows the pointer to read
// the name, so the scene must still exist whenever the text is built.
class SceneLoadedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "SceneLoadedEvent";
    // The type stays qualified because the accessor Scene() hides the bare name inside the class.
    static SceneLoadedEvent Create(::Engine::Scene* scene) {
        SceneLoadedEvent e;
        e.scene = scene;
        return e;
    }
    ::Engine::Scene* Scene() const { return scene; }
    std::string PayloadSummary() const override {
        std::string out;
        // The null test guards the call to Name(). With a null scene only the second branch runs
        // and gives "Scene=none".
        out += "Scene="; out += scene ? scene->Name() : std::string("none");
        return out;
    }

private:
    ::Engine::Scene* scene = nullptr;
};

class SceneUnloadedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "SceneUnloadedEvent";
    // Create the event and build its summary before the Scene object is destroyed. The event keeps
    // only the address, not a copy of the name.
    static SceneUnloadedEvent Create(::Engine::Scene* scene) {
        SceneUnloadedEvent e;
        e.scene = scene;
        return e;
    }
    ::Engine::Scene* Scene() const { return scene; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Scene="; out += scene ? scene->Name() : std::string("none");
        return out;
    }

private:
    ::Engine::Scene* scene = nullptr;
};

class GameSceneLoadedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GameSceneLoadedEvent";
    // Nothing checks that the scene really is the game scene; the sender's choice of this type is
    // the only statement of that.
    static GameSceneLoadedEvent Create(::Engine::Scene* scene) {
        GameSceneLoadedEvent e;
        e.scene = scene;
        return e;
    }
    ::Engine::Scene* Scene() const { return scene; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Scene="; out += scene ? scene->Name() : std::string("none");
        return out;
    }

private:
    ::Engine::Scene* scene = nullptr;
};

// The same lifetime rule applies as for SceneUnloadedEvent: a listener may use Scene() only while
// the object exists, and should copy whatever it needs later.
class GameSceneUnloadedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "GameSceneUnloadedEvent";
    static GameSceneUnloadedEvent Create(::Engine::Scene* scene) {
        GameSceneUnloadedEvent e;
        e.scene = scene;
        return e;
    }
    ::Engine::Scene* Scene() const { return scene; }
    std::string PayloadSummary() const override {
        std::string out;
        out += "Scene="; out += scene ? scene->Name() : std::string("none");
        return out;
    }

private:
    ::Engine::Scene* scene = nullptr;
};

} // namespace BrindleGames::Scenes
