// The shopper's gameplay parts as the rules need them: the hub hands out their bases, these give the
// concrete classes and name the shopper in the error when a template lacks one.
#pragma once

namespace BrindleGames::GamePlay::Characters {
class BaseCharacter;
class CharacterDummyBagController;
class CharacterDisguiseBagController;
class CharacterStateController;
namespace Animations {
class BaseCharacterAnimatorController;
}

CharacterDummyBagController& DummyBagsOf(const BaseCharacter& character);
// None when her template has no disguise bag controller or animator (she then only changes state).
CharacterDisguiseBagController* DisguiseBagOf(const BaseCharacter& character);
Animations::BaseCharacterAnimatorController* AnimatorOf(const BaseCharacter& character);
// The number of bags in her hands; 0 for a shopper without a stack.
int CarriedBagCount(const BaseCharacter& character);

} // namespace BrindleGames::GamePlay::Characters
