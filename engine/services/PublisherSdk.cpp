/*
 * Hands each runtime its one ads-and-analytics SDK: the lookups end in Of, which builds a
 * simulated SDK from its loaded settings on first use, while Install puts another in its place.
 */
#include "engine/services/PublisherSdk.h"

#include "engine/services/InstalledSdk.h"
#include "engine/services/SimulatedPublisherSdk.h"

namespace engine {

namespace {
using Slot = detail::InstalledSdk<PublisherSdk>;
}  // namespace

// OutcomeFromName matches the simulation's settings against these words, so changing one changes
// what the settings file accepts.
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
    return Slot::Of(runtime, [](Runtime& r) -> std::unique_ptr<PublisherSdk> {
        return std::make_unique<SimulatedPublisherSdk>(r, SimulatedPublisherSettings::Load());
    });
}

PublisherSdk& PublisherSdk::Current() { return Of(Runtime::Current()); }

PublisherSdk* PublisherSdk::CurrentOrNull() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? &Of(*runtime) : nullptr;
}

// Destroys the SDK held before, so references taken from Of earlier must not be used afterwards.
void PublisherSdk::Install(Runtime& runtime, std::unique_ptr<PublisherSdk> sdk) {
    Slot::Install(runtime, std::move(sdk));
}

}  // namespace engine
