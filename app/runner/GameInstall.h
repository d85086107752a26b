// Puts the game into a headless session: its component and asset types, engine modules and the
// event trace hook. Kept apart from the session so that tests can install less.
#pragma once

#include "app/runner/Session.h"

namespace Runner {

bool InstallGame(Session& session, std::string& error);

} // namespace Runner
