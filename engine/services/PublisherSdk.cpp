#include "engine/services/PublisherSdk.h"

#include "engine/core/Runtime.h"
#include "engine/services/SimulatedPublisherSdk.h"

namespace engine {

namespace {
// Holds the runtime's SDK; the simulated default is made on first use.
struct PublisherSdkSlot : RuntimeService {
    explicit PublisherSdkSlot(Runtime& runtime) : runtime(runtime) {}
    Runtime& runtime;
    std::unique_ptr<PublisherSdk> sdk;
};
}  // namespace

const char* ToString(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Completed:
            return "Completed";
        case AdOutcome::Closed:
            return "Closed";
        case AdOutcome::Failed:
            return "Failed";
        case AdOutcome::Unknown:
            break;
    }
    return "Unknown";
}

PublisherSdk& PublisherSdk::Of(Runtime& runtime) {
    auto& slot = runtime.Service<PublisherSdkSlot>();
    if (!slot.sdk) slot.sdk = std::make_unique<SimulatedPublisherSdk>(runtime, SimulatedPublisherSettings::Load());
    return *slot.sdk;
}

PublisherSdk& PublisherSdk::Current() { return Of(Runtime::Current()); }

PublisherSdk* PublisherSdk::CurrentOrNull() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? &Of(*runtime) : nullptr;
}

void PublisherSdk::Install(Runtime& runtime, std::unique_ptr<PublisherSdk> sdk) {
    runtime.Service<PublisherSdkSlot>().sdk = std::move(sdk);
}

}  // namespace engine
