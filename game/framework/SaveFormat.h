// The serialised form of the save file and its backup.
#pragma once

namespace BrindleGames::Save {

enum class SaveFormat { Binary = 0, JSON = 1 };

} // namespace BrindleGames::Save
