// Checks that need a level and the templates that build it together, which no single file can make:
// run by the content checker over everything it read.
#pragma once

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLibrary.h"

namespace BrindleGames::GamePlay {

// A girl stands on the track where the guy meets her trigger. One placed so near the level end
// that the guy meets the level end's trigger first is met only during the climb, when no girl may
// join him any more. Her trigger must start at least the level end spawner's girlTriggerClearance
// before the level end's; the trigger boxes are those of the girl and level-end templates that the
// spawners of the content use. Each girl placed too near is reported at her percent. False when
// one was.
bool CheckGirlsBeforeTheLevelEnd(Engine::ContentLibrary& library, Engine::ContentErrors& errors);

// Every controller class the levels of a level system's catalogue name must be on the level system's
// object or below it, where it looks for them; a level whose controller is missing never loads.
// Reported once per missing class, at the first catalogue entry that names it.
bool CheckLevelControllersPresent(Engine::ContentLibrary& library, Engine::ContentErrors& errors);

// Each level of a catalogue is known by its id (saves, the level bot and its targets): a level's id
// must be the name of its file (levels/Level3.json has the id "Level3"), two levels of a catalogue
// may not share one, and every playable level of a catalogue needs its entry in
// playtest/targets.json when the content has that file. One line per level: a level whose id is
// wrong is not reported again for its targets.
bool CheckLevelIds(Engine::ContentLibrary& library, Engine::ContentErrors& errors);

// Every list of track elements a level fills (shoppingBagData, trashData, girlData) needs the
// spawner that places them somewhere in the content (the track's spawners are on the game scene's
// level object); without it the elements are never placed. Reported once per missing spawner, at
// the first level that lists such elements.
bool CheckElementListsHaveSpawners(Engine::ContentLibrary& library, Engine::ContentErrors& errors);

// A spawner takes its element from the root object of each instance of its elementTemplate: a
// template without an element of the spawner's kind there stops the level at its first element.
bool CheckSpawnerTemplates(Engine::ContentLibrary& library, Engine::ContentErrors& errors);

} // namespace BrindleGames::GamePlay
