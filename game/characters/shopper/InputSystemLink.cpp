/*
 * Connects an input handler to five pan and press callbacks of the input system and disconnects it
 * again. The two functions mirror each other, so a callback added to one has to be added to the
 * other.
 */
#include "game/characters/shopper/InputSystemLink.h"

#include "game/characters/input/InputSystem.h"
#include "game/characters/shopper/CharacterInputHandler.h"
#include "game/framework/Brindle.h"

namespace BrindleGames::GamePlay::Characters::Inputs::detail {

using Handler = BaseCharacterInputHandler;

void SubscribeInputs(BaseCharacterInputHandler& handler) {
    InputSystem* input = Brindle::GetSystem<InputSystem>();
    // Without an input system the handler is left unconnected and no error is raised.
    if (!input) {
        return;
    }
    // The handler is passed by address, so it has to outlive its subscriptions.
    input->OnPanBegan.Subscribe<&Handler::OnPanBegan>(&handler);
    input->OnPanExecuting.Subscribe<&Handler::OnPanExecuting>(&handler);
    input->OnPanEnded.Subscribe<&Handler::OnPanEnded>(&handler);
    input->OnDown.Subscribe<&Handler::OnDown>(&handler);
    input->OnUp.Subscribe<&Handler::OnUp>(&handler);
}

void UnsubscribeInputs(BaseCharacterInputHandler& handler) {
    // At teardown the input system may already be gone; then nothing is subscribed any more.
    auto* input = dynamic_cast<InputSystem*>(Brindle::Find(typeid(InputSystem)));
    // One check covers two cases, because dynamic_cast gives null both for a null pointer and for
    // a system of another type.
    if (!input) {
        return;
    }
    input->OnPanBegan.Unsubscribe<&Handler::OnPanBegan>(&handler);
    input->OnPanExecuting.Unsubscribe<&Handler::OnPanExecuting>(&handler);
    input->OnPanEnded.Unsubscribe<&Handler::OnPanEnded>(&handler);
    input->OnDown.Unsubscribe<&Handler::OnDown>(&handler);
    input->OnUp.Unsubscribe<&Handler::OnUp>(&handler);
}

} // namespace BrindleGames::GamePlay::Characters::Inputs::detail
