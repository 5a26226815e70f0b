// The ordered list of a parent's children or of a scene's roots. Removing an entry leaves a hole that
// the next read closes, so destroying many objects in one frame costs one pass over each list touched.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Transform;

class ChildList {
public:
    // Every read sees the list in order and without holes.
    const std::vector<Transform*>& Items() const {
        Compact();
        return items_;
    }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }
    size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }
    Transform* At(size_t index) const { return index < size() ? Items()[index] : nullptr; }
    // Position of t, or size() when t is not in this list.
    size_t IndexOf(const Transform& t) const;

    void Append(Transform& t);
    void Remove(Transform& t);
    // Moves t (already in the list) to index, clamped to the end.
    void Move(Transform& t, size_t index);

private:
    void Compact() const;
    bool Holds(const Transform& t) const;

    mutable std::vector<Transform*> items_;
    mutable size_t holes_ = 0;
};

}  // namespace engine
