/*
 * Each Transform carries its own index in listSlot_, so finding or removing it needs no search.
 * Remove nulls an entry in the middle and counts it in holes_; Compact later squeezes the nulls
 * out and rewrites the slots, so a slot equals a position only after compaction.
 */
#include "engine/core/ChildList.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

// Removal does not reset listSlot_, so the slot may be stale; the entry itself must match too.
bool ChildList::Holds(const Transform& t) const { return t.listSlot_ < items_.size() && items_[t.listSlot_] == &t; }

size_t ChildList::IndexOf(const Transform& t) const {
    Compact();
    return Holds(t) ? t.listSlot_ : size();
}

void ChildList::Append(Transform& t) {
    // Closes the holes once they are half the list, so a list that is only added to and removed from
    // (never read) stays bounded.
    if (holes_ > 16 && holes_ * 2 >= items_.size()) Compact();
    t.listSlot_ = items_.size();
    items_.push_back(&t);
}

void ChildList::Remove(Transform& t) {
    if (!Holds(t)) return;
    if (t.listSlot_ + 1 == items_.size()) {
        items_.pop_back();
    } else {
        items_[t.listSlot_] = nullptr;
        ++holes_;
    }
}

void ChildList::Move(Transform& t, size_t index) {
    Compact();
    if (!Holds(t)) return;
    size_t from = t.listSlot_;
    // Holds has passed, so the list is not empty and size() - 1 cannot wrap.
    index = std::min(index, items_.size() - 1);
    // Moving B from 1 to 3 in A B C D gives A C D B.
    if (from < index)
        std::rotate(items_.begin() + static_cast<std::ptrdiff_t>(from),
                    items_.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    items_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    else if (index < from)
        std::rotate(items_.begin() + static_cast<std::ptrdiff_t>(index),
                    items_.begin() + static_cast<std::ptrdiff_t>(from),
                    items_.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    for (size_t i = std::min(from, index); i <= std::max(from, index); ++i) items_[i]->listSlot_ = i;
}

void ChildList::Compact() const {
    if (holes_ == 0) return;
    size_t w = 0;
    for (Transform* t : items_) {
        if (!t) continue;
        t->listSlot_ = w;
        items_[w++] = t;
    }
    items_.resize(w);
    holes_ = 0;
}

}  // namespace engine
