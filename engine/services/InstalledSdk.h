// The one SDK of a kind that a runtime holds: made on first use by its default maker, replaceable.
#pragma once

#include <memory>

#include "engine/core/Runtime.h"

namespace engine::detail {

template <class Sdk>
struct InstalledSdk : RuntimeService {
    std::unique_ptr<Sdk> sdk;

    template <class MakeDefault>
    static Sdk& Of(Runtime& runtime, MakeDefault makeDefault) {
        auto& slot = runtime.Service<InstalledSdk>();
        if (!slot.sdk) slot.sdk = makeDefault(runtime);
        return *slot.sdk;
    }
    static void Install(Runtime& runtime, std::unique_ptr<Sdk> sdk) {
        runtime.Service<InstalledSdk>().sdk = std::move(sdk);
    }
};

}  // namespace engine::detail
