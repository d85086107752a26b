// The one place where the shopper's input handler meets the input system's callbacks.
#pragma once

namespace BrindleGames::GamePlay::Characters::Inputs {
class BaseCharacterInputHandler;
}

namespace BrindleGames::GamePlay::Characters::Inputs::detail {

// Subscribes OnPanBegan, OnPanExecuting, OnPanEnded, OnDown and OnUp, in that order.
void SubscribeInputs(BaseCharacterInputHandler& handler);
void UnsubscribeInputs(BaseCharacterInputHandler& handler);

} // namespace BrindleGames::GamePlay::Characters::Inputs::detail
