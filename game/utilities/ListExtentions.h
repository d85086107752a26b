// Random picks and copies of lists. The list (or what is left of it) must not be empty: callers check.
#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace BrindleGames::Utilities::Extentions::ListExtentions {

template <class T> const T& GetRandom(const std::vector<T>& list, Engine::Random& random, int* index = nullptr) {
    if (list.empty()) {
        throw std::out_of_range("GetRandom of an empty list");
    }
    const int i = random.Range(0, static_cast<int>(list.size()));
    if (index) {
        *index = i;
    }
    return list[static_cast<size_t>(i)];
}

// A random element whose index is not excluded; index receives its position among the remaining
// candidates, not in the list.
template <class T>
const T& GetRandom(const std::vector<T>& list, const std::vector<int>& notIncludedIndexes, Engine::Random& random,
                   int* index = nullptr) {
    std::vector<size_t> candidates;
    candidates.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (std::find(notIncludedIndexes.begin(), notIncludedIndexes.end(), static_cast<int>(i)) ==
            notIncludedIndexes.end()) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        throw std::out_of_range("GetRandom with every index excluded");
    }
    const int i = random.Range(0, static_cast<int>(candidates.size()));
    if (index) {
        *index = i;
    }
    return list[candidates[static_cast<size_t>(i)]];
}

template <class T> std::vector<T> Clone(const std::vector<T>& list) {
    std::vector<T> copy;
    copy.reserve(list.size());
    copy.insert(copy.end(), list.begin(), list.end());
    return copy;
}

// Each element cloned by its own Clone(); elements are pointers that must not be none.
template <class T> std::vector<T> DeepClone(const std::vector<T>& list) {
    std::vector<T> copy;
    copy.reserve(list.size());
    for (const T& item : list) {
        if (!item) {
            throw std::invalid_argument("DeepClone of a list holding none");
        }
        copy.push_back(item->Clone());
    }
    return copy;
}

// Returns every pooled element to its pool, in list order, then clears the list. Pool is anything
// with Despawn(element); the pool module supplies it.
template <class T, class Pool> void DespawnCachedList(std::vector<T>& list, Pool& pool) {
    for (T& item : list) {
        pool.Despawn(item);
    }
    list.clear();
}

} // namespace BrindleGames::Utilities::Extentions::ListExtentions
