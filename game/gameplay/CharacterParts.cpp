/*
 * Finds a shopper's bag stack, disguise bag and animator through her base-class accessors, and
 * casts where a concrete class is needed. DummyBagsOf treats a missing stack as an error, while
 * the other lookups answer null or 0 for a missing part.
 */
#include "game/gameplay/CharacterParts.h"

#include "game/characters/shopper/BaseCharacter.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/suspicion/DisguiseBag.h"

#include <stdexcept>

namespace BrindleGames::GamePlay::Characters {

CharacterDummyBagController& DummyBagsOf(const BaseCharacter& character) {
    // dynamic_cast gives null for a null pointer as well as for a stack of another class, so both
    // cases reach the throw.
    auto* stack = dynamic_cast<CharacterDummyBagController*>(character.DummyBagController());
    if (!stack) {
        throw std::runtime_error("shopper '" + character.Name() + "' has no CharacterDummyBagController");
    }
    return *stack;
}

CharacterDisguiseBagController* DisguiseBagOf(const BaseCharacter& character) {
    BaseCharacterRenderController* render = character.RenderController();
    return render ? dynamic_cast<CharacterDisguiseBagController*>(render->DisguiseBagController()) : nullptr;
}

Animations::BaseCharacterAnimatorController* AnimatorOf(const BaseCharacter& character) {
    BaseCharacterRenderController* render = character.RenderController();
    return render ? render->AnimatorController() : nullptr;
}

int CarriedBagCount(const BaseCharacter& character) {
    BaseCharacterDummyBagController* stack = character.DummyBagController();
    return stack ? stack->DummyBagCount() : 0;
}

} // namespace BrindleGames::GamePlay::Characters
