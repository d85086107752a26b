// One stair of the level end: a multiplier label, a filler column stretched with its number, the
// step's material and a step girl beside it.
#pragma once

#include "game/gameplay/stairs/StepGirl.h"
#include "game/levels/DesignElement.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
class MeshRenderer;
class Text;
class TextMesh;
}

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

class StepInitializer final : public Base::IInitializer {
public:
    static std::shared_ptr<const StepInitializer> Create(int stepNumber, Engine::Vec3 position, const Engine::Material* material) {
        auto i = std::make_shared<StepInitializer>();
        i->stepNumber = stepNumber;
        i->localPosition = position;
        i->material = material;
        return i;
    }
    // 1-based.
    int StepNumber() const { return stepNumber; }
    Engine::Vec3 LocalPosition() const { return localPosition; }
    const Engine::Material* Material() const { return material; }

private:
    int stepNumber = 1;
    Engine::Vec3 localPosition{0.f};
    const Engine::Material* material = nullptr;
};

class StepMultiplierController final : public Engine::Component {
public:
    void Awake() override;
    // "x1", "x2", ...
    void Initialize(int stepNumber);
    void DeInitialize() {}

    // The label standing in the world; a step may carry a canvas text instead (or as well).
    Engine::TextMesh* MultiplierText() const { return multiplierText; }
    Engine::Text* MultiplierLabel() const { return multiplierLabel; }

private:
    Engine::TextMesh* multiplierText = nullptr;
    Engine::Text* multiplierLabel = nullptr;
};

class StepGirlController final : public Engine::Component {
public:
    static constexpr float OddStepGirlDistance = 1.6f;
    static constexpr float EvenStepGirlDistance = 2.2f;

    void Awake() override;
    // Alternate distances to the left keep neighbouring girls from standing in a line.
    void Initialize(int stepNumber);
    void DeInitialize();
    void StairBagDropped();

    BaseStepGirl* Girl() const { return girl; }

private:
    BaseStepGirl* girl = nullptr;
};

class BaseStep : public Base::BaseInteractableDesignElement<StepInitializer> {
public:
    Engine::Ref<Engine::SceneObject> fillerParentTranform;   // editor-set
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers; // editor-set

    void Awake() override;

    StepGirlController* GirlController() const { return girlController; }
    StepMultiplierController* MultiplierController() const { return multiplierController; }
    Engine::Collider* Collider() const { return collider; }

protected:
    StepMultiplierController* multiplierController = nullptr;
    StepGirlController* girlController = nullptr;
};

class Step final : public BaseStep {
public:
    void Initialize(std::shared_ptr<const StepInitializer> initializationData) override;
    void DeInitialize() override;
    void Interact() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
