// A loaded scene: it owns its scene objects and keeps its root objects in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    // The runtime that holds the scene; none while it is built dormant outside one.
    Runtime* GetRuntime() const { return runtime_; }
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    // Root objects in hierarchy order.
    const std::vector<Transform*>& Roots() const { return roots_.Items(); }
    size_t ObjectCount() const { return objects_.size(); }

    // Calls fn for every object in hierarchy order (depth first), including inactive ones.
    template <class Fn>
    void ForEachObject(Fn&& fn) const {
        auto roots = roots_.Items();
        for (auto* r : roots) Visit(*r, fn);
    }

private:
    Runtime* runtime_ = nullptr;
    friend class Runtime;
    void RemoveRoot(Transform& root) { roots_.Remove(root); }
    friend class SceneObject;
    template <class Fn>
    static void Visit(Transform& t, Fn& fn) {
        fn(t.Owner());
        auto children = t.Children();
        for (auto* c : children) Visit(*c, fn);
    }

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    ChildList roots_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // storage, unordered
};

}  // namespace engine
