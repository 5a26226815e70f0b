// Lists of weak references that systems keep of their registered components: add once, remove, and read
// the live, active and enabled ones in the order they were added.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

template <class T>
std::vector<T*> LiveEnabled(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (auto& r : list)
        if (auto* p = r.Get(); p && p->IsActiveAndEnabled()) out.push_back(p);
    return out;
}

}  // namespace engine
