// A portrait screen with an overlay canvas and helpers to build UI elements and play pointers.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <string>

namespace UiTests {

using namespace Engine;

class UiFixture : public testing::Test {
protected:
    UiInput ui; // outlives the engine, as modules must
    Engine::Engine engine;
    Canvas* canvas = nullptr;

    void SetUp() override {
        engine.AddModule(ui);
        SceneObject& root = engine.CreateObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
    }
    void TearDown() override { engine.RemoveModule(ui); }

    // An element with an anchor point at the parent's centre, placed by its centre.
    RectTransform& Element(const std::string& name, Transform& parent, Vec2 position, Vec2 size) {
        SceneObject& o = engine.CreateObject(name, &parent);
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    // A full-screen-centred image (the canvas is 1080 x 1920, its centre at (540, 960) on screen).
    Image& ImageAt(const std::string& name, Transform& parent, Vec2 position, Vec2 size) {
        return Element(name, parent, position, size).GetSceneObject().AddComponent<Image>();
    }
    Transform& Root() { return canvas->GetTransform(); }

    void Press(Vec2 p, int id = 0) { Send(PointerPhase::Down, p, id); }
    void MoveTo(Vec2 p, int id = 0) { Send(PointerPhase::Move, p, id); }
    void Release(Vec2 p, int id = 0) { Send(PointerPhase::Up, p, id); }
    void Send(PointerPhase phase, Vec2 p, int id) {
        engine.Input().events.push_back({phase, id, p});
        engine.Tick(0.016f);
    }
};

} // namespace UiTests
