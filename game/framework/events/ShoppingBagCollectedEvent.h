// A shopping bag lying on the track was collected, with a snapshot of where it was.
//
// The snapshot record belongs to the level records, which this layer does not include; the event is
// therefore a template over the record, completed only where it is created or handled (the record is
// complete there). Everyone names it through the alias ShoppingBagCollectedEvent.
#pragma once

#include "game/framework/EventManager.h"

#include <string>
#include <string_view>

namespace BrindleGames {
class TransformData;
}
namespace BrindleGames::GamePlay::DesignElements::ShoppingBags {
class BaseShoppingBag;
}

namespace BrindleGames::GamePlay::DesignElements::Events {

template <class TransformDataT = ::BrindleGames::TransformData>
class BasicShoppingBagCollectedEvent : public ::BrindleGames::EventSystem::CustomEvent {
public:
    static constexpr std::string_view EventName = "ShoppingBagCollectedEvent";
    static BasicShoppingBagCollectedEvent Create(ShoppingBags::BaseShoppingBag* shoppingBag,
                                                 const TransformDataT& transformData) {
        return BasicShoppingBagCollectedEvent(shoppingBag, transformData);
    }
    ShoppingBags::BaseShoppingBag* ShoppingBag() const { return shoppingBag; }
    const TransformDataT& TransformData() const { return transformData; }
    std::string PayloadSummary() const override {
        return std::string("ShoppingBag=") + (shoppingBag ? "set" : "none");
    }

private:
    BasicShoppingBagCollectedEvent(ShoppingBags::BaseShoppingBag* shoppingBag, const TransformDataT& transformData)
        : shoppingBag(shoppingBag), transformData(transformData) {}
    ShoppingBags::BaseShoppingBag* shoppingBag;
    TransformDataT transformData;
};

using ShoppingBagCollectedEvent = BasicShoppingBagCollectedEvent<>;

} // namespace BrindleGames::GamePlay::DesignElements::Events
