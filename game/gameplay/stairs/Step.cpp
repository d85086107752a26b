/*
 * Sets up one stair from its initializer and reports when the guy touches it. Initialize hands the
 * stair's number to the label and girl controllers, places the stair, and turns its collider on.
 * From then on a trigger contact by the guy leads to Interact, which turns the collider off and
 * sends the event. Awake has to run before Initialize, because it finds the components that the
 * later calls use; a stair may lack some of them, so they are tested first.
 */
#include "game/gameplay/stairs/Step.h"

#include "game/characters/guy/Guy.h"
#include "game/framework/events/DesignElementEvents.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

void StepMultiplierController::Awake() {
    multiplierText = GetSceneObject().GetComponentInChildren<Engine::TextMesh>(true);
    multiplierLabel = GetSceneObject().GetComponentInChildren<Engine::Text>(true);
}

void StepMultiplierController::Initialize(int stepNumber) {
    const std::string label = "x" + std::to_string(stepNumber);
    if (multiplierText) {
        multiplierText->text = label;
    }
    if (multiplierLabel) {
        multiplierLabel->SetText(label);
    }
}

void StepGirlController::Awake() { girl = GetSceneObject().GetComponentInChildren<BaseStepGirl>(true); }

void StepGirlController::Initialize(int stepNumber) {
    // Stair 3 gives 3 % 2 = 1 and so 1.6, stair 4 gives 0 and so 2.2. The value is an offset from
    // the girl's authored place, not a position.
    const float distance = stepNumber % 2 != 0 ? OddStepGirlDistance : EvenStepGirlDistance;
    if (girl) {
        girl->Initialize(StepGirlInitializer::Create(Engine::Axis::Left * distance));
    }
}

void StepGirlController::DeInitialize() {
    if (girl) {
        girl->DeInitialize();
    }
}

void StepGirlController::StairBagDropped() {
    if (girl && girl->AnimatorController()) {
        girl->AnimatorController()->StairBagDropped();
    }
}

void BaseStep::Awake() {
    collider = GetComponent<Engine::Collider>();
    multiplierController = GetComponent<StepMultiplierController>();
    girlController = GetComponent<StepGirlController>();
}

void Step::Initialize(std::shared_ptr<const StepInitializer> initializationData) {
    // The parameter is moved from here and must not be read afterwards, which is why the data is
    // fetched back through InitializationData().
    BaseStep::Initialize(std::move(initializationData));
    const StepInitializer& data = *InitializationData();
    const int n = data.StepNumber();
    GetTransform().SetLocalPosition(data.LocalPosition());
    if (fillerParentTranform) {
        // The column fills the height below the stair: stair 1 gets a scale of 0, stair 4 a scale
        // of 3.
        fillerParentTranform->GetTransform().SetLocalScale(Engine::Vec3(1.f, static_cast<float>(n - 1), 1.f));
    }
    if (collider) {
        collider->SetEnabled(true);
    }
    if (multiplierController) {
        multiplierController->Initialize(n);
    }
    if (girlController) {
        girlController->Initialize(n);
    }
    for (const auto& renderer : meshRenderers) {
        if (renderer && data.Material()) {
            renderer->SetMaterial(data.Material());
        }
    }
}

void Step::DeInitialize() {
    if (collider) {
        collider->SetEnabled(false);
    }
    if (girlController) {
        girlController->DeInitialize();
    }
}

void Step::Interact() {
    // Turned off before the event goes out, so handlers already find the stair spent. Initialize
    // turns it on again.
    if (collider) {
        collider->SetEnabled(false);
    }
    EventSystem::EventManager::Send(Events::StepTriggeredEvent::Create());
}

void Step::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetSceneObject().GetComponent<Characters::BaseGuy>()) {
        Interact();
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
