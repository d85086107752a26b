// Which halves of the loading cover a load shows.
#pragma once

namespace BrindleGames::Windows {

enum class LoadingType { None = 0, InAndOut = 1, InOnly = 2, OutOnly = 3 };

} // namespace BrindleGames::Windows
