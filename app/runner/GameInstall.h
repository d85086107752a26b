// Puts the game into a headless session: its component and asset types, engine modules and the
// event trace hook. Kept apart from the session so that tests can install less.
#pragma once

#include "app/runner/Session.h"

namespace Runner {

bool InstallGame(Session& session, std::string& error);

// Makes the booted game start on the catalogue entry with that id instead of the saved level, as
// `bagdash run --level` (and the level bot) do; call it after Boot, before the first frame. Only
// entries of the progression count (not entry 0, the one the game loops back to); false with
// error naming the catalogue when none has the id.
bool StartOnLevel(Session& session, const std::string& levelId, std::string& error);

} // namespace Runner
