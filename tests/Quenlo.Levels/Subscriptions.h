// Test helper: handlers added to class-wide events for one test and removed when it ends.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace levelstest {

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    }

    template <class... Args, class F>
    void On(engine::Event<Args...>& event, F&& handler) {
        engine::EventToken token =
            event.Add(typename engine::Event<Args...>::Handler(std::forward<F>(handler))).Release();
        undo_.push_back([&event, token] { event.Remove(token); });
    }

private:
    std::vector<std::function<void()>> undo_;
};

}  // namespace levelstest
