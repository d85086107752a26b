// Counters kept in the save (games played, levels reached) count up to the largest int and stay
// there: a save edited or damaged up to that value must not wrap them round to negative numbers.
#pragma once

#include <limits>

namespace BrindleGames::Utilities {

inline void CountUp(int& counter) {
    if (counter < std::numeric_limits<int>::max()) {
        ++counter;
    }
}

} // namespace BrindleGames::Utilities
