// Every event class of the game, for code and tools that need the whole catalogue. The headers
// below are the one list of the game's events; each class says what its payload is.
//
// Beside the events every part of the game has used from the start, two were added later:
//
//   event                                  payload                   raised by            handled by
//   DummyShoppingBagThrowStartedEvent      DummyShoppingBag, Girl    BagThrowManager, as  GameplayCues (the
//     (DesignElementEvents.h)                                        she throws           throw's sound)
//   TutorialPromptAppearingCompletedEvent  none                      BaseHandTutorial,    none (tools and
//     (InputEvents.h)                                                for a prompt shown   traces watch it)
//                                                                    during play (the
//                                                                    turn tutorial's)
//
// The throw-started event comes when the throw begins, DummyShoppingBagThrownEvent only when the
// bag arrives. The prompt's event stands apart from TutorialAppearingCompletedEvent, which is the
// level's gate and opens input; a prompt opens nothing.
#pragma once

#include "game/framework/events/AdvertisingEvents.h"
#include "game/framework/events/AudioEvents.h"
#include "game/framework/events/BootEvents.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/EconomyEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelCreationEvents.h"
#include "game/framework/events/LevelEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/framework/events/RateUsEvents.h"
#include "game/framework/events/SceneEvents.h"
#include "game/framework/events/ScoreEvents.h"
#include "game/framework/events/ShoppingBagCollectedEvent.h"
#include "game/framework/events/StartEvent.h"
#include "game/framework/events/VibrationEvents.h"
