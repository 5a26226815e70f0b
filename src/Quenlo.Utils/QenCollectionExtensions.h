// Collection and list helpers: null-or-empty guards, random picks and shuffles, last element, and removal
// of empty entries. Random draws come from engine::Random, so a seed reproduces them.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace QenICollectionExtensions {

template <class C>
requires(!std::is_pointer_v<C>) bool IsValidAndNotEmpty(const C& collection) { return collection.size() > 0; }
template <class C>
bool IsValidAndNotEmpty(const C* collection) {
    return collection && collection->size() > 0;
}

template <class C>
requires(!std::is_pointer_v<C>) bool IsInvalidOrEmpty(const C& collection) { return collection.size() == 0; }
template <class C>
bool IsInvalidOrEmpty(const C* collection) {
    return !collection || collection->size() == 0;
}

}  // namespace QenICollectionExtensions

namespace QenIListExtensions {

namespace detail {
// An empty list cannot give an element: say so, naming the caller when there is one.
inline void ReportEmpty(std::string_view operation, const engine::Object* caller) {
    if (caller)
        engine::Log::Error("{}: {} on an empty list", caller->Name(), operation);
    else
        engine::Log::Error("{} on an empty list", operation);
}

template <class T>
bool IsEmptyEntry(const T& item) {
    if constexpr (std::is_pointer_v<T>)
        return item == nullptr;
    else if constexpr (requires { item.Get(); })
        return item.Get() == nullptr;  // references: destroyed counts
    else
        return false;
}
}  // namespace detail

// Fisher-Yates from the end; a list of 0 or 1 elements draws nothing.
template <class T>
void Shuffle(std::vector<T>& list) {
    size_t n = list.size();
    while (n > 1) {
        const auto k = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(n)));
        --n;
        std::swap(list[k], list[n]);
    }
}

// A uniformly random element; on an empty list an error and a default (empty) value.
template <class T>
T GetRandom(const std::vector<T>& list, const engine::Object* caller = nullptr) {
    if (list.empty()) {
        detail::ReportEmpty("GetRandom", caller);
        return T{};
    }
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
}

// min(amount, count) elements from distinct positions, in random order; one element when amount < 2.
template <class T>
std::vector<T> GetRandom(const std::vector<T>& list, int amount, const engine::Object* caller = nullptr) {
    if (list.empty()) {
        detail::ReportEmpty("GetRandom", caller);
        return {};
    }
    if (amount < 2) return {GetRandom(list, caller)};
    std::vector<T> picks = list;
    Shuffle(picks);
    if (static_cast<size_t>(amount) < picks.size())
        picks.erase(picks.begin() + static_cast<std::ptrdiff_t>(amount), picks.end());
    return picks;
}

template <class T>
T GetLast(const std::vector<T>& list, const engine::Object* caller = nullptr) {
    if (list.empty()) {
        detail::ReportEmpty("GetLast", caller);
        return T{};
    }
    return list.back();
}

// Removes every empty entry (null pointers, empty or destroyed references), keeping the order of the rest.
template <class T>
void Sanitize(std::vector<T>& list) {
    for (size_t i = list.size(); i-- > 0;)
        if (detail::IsEmptyEntry(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace QenIListExtensions
