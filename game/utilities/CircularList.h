// A list whose neighbours wrap round the ends: before the first is the last, after the last the first.
#pragma once

#include <cstddef>
#include <vector>

namespace BrindleGames::Utilities::Collections {

template <class T> class CircularList : public std::vector<T> {
public:
    using std::vector<T>::vector;

    // The element before position i; the last one for i = 0.
    const T& GetBack(int i) const { return this->at(i == 0 ? this->size() - 1 : static_cast<std::size_t>(i) - 1); }
    // The element after position i; the first one after the last.
    const T& GetFront(int i) const {
        return this->at(static_cast<std::size_t>(i) + 1 == this->size() ? 0 : static_cast<std::size_t>(i) + 1);
    }
};

} // namespace BrindleGames::Utilities::Collections
