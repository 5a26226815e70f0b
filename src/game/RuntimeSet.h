// A data asset holding a list of unique items.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::_NewStuff {

template <class T>
class RuntimeSet : public engine::DataAsset {
public:
    std::vector<T> items;

    std::vector<T>& Items() { return items; }
    const std::vector<T>& Items() const { return items; }
    bool IsNullOrEmpty() const { return items.empty(); }

    // False, and the list unchanged, when an equal item is already there.
    virtual bool Add(T item) {
        if (std::find(items.begin(), items.end(), item) != items.end()) return false;
        items.push_back(std::move(item));
        return true;
    }
    // Removes the first equal item; false when there is none.
    virtual bool Remove(T item) {
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return false;
        items.erase(it);
        return true;
    }

    static void Describe(engine::Schema<RuntimeSet>& s) { s.Field("items", &RuntimeSet::items); }

protected:
    RuntimeSet() = default;
};

}  // namespace Quenlo::Tillbrook::_NewStuff
