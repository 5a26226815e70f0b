/*
 * Adds gain to the inventory when the timer runs out, and credits time spent away in proportion.
 * OnEnable hooks Generate to the timer, and Generate plays the timer again to keep the cycle
 * going. With offline earnings on, pausing stores a UTC time stamp, and Start or resuming turns
 * the time since then into income.
 */
#include "src/Quenlo.Bank/Generator.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>

#include "engine/core/Types.h"
#include "engine/services/Application.h"

namespace Quenlo::Bank {

namespace {
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(engine::Application::UtcNow().time_since_epoch()).count();
}

// Fixed notation with three decimals, so 1700000000.5 becomes 1700000000.500. A failed conversion
// gives empty text, which ParseStamp rejects.
std::string Stamp(double seconds) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
    return error == std::errc{} ? std::string(text, end) : std::string();
}

std::optional<double> ParseStamp(const std::string& text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: 12.5 parses, while 12.5x and empty text do not.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

void Generator::OnEnable() {
    if (auto* timer = cooldownTimer.Get()) timer->OnTimeOut.Add(this, &Generator::Generate);
}

void Generator::OnDisable() {
    if (auto* timer = cooldownTimer.Get()) timer->OnTimeOut.Remove(this, &Generator::Generate);
}

void Generator::Start() {
    if (useOfflineEarnings) CreditOfflineEarnings();
}

void Generator::OnApplicationPause(bool paused) {
    if (!useOfflineEarnings) return;
    if (paused)
        StoreNow();
    else
        CreditOfflineEarnings();
}

void Generator::Generate() {
    if (auto* stock = inventory.Get()) stock->Add(gain);
    OnGenerate.Invoke();
    OnAnyGenerate.Invoke(this);
    onGenerateEvent.Invoke();
    // Comes last, so handlers have run before the next countdown starts.
    if (auto* timer = cooldownTimer.Get()) timer->Play();
}

void Generator::StoreNow() {
    if (auto* stamp = offlineEarningsPersistent.Get()) stamp->SetValue(Stamp(NowSeconds()));
}

void Generator::CreditOfflineEarnings() {
    auto* stamp = offlineEarningsPersistent.Get();
    auto* timer = cooldownTimer.Get();
    // Leaves the stored stamp untouched when there is no timer to work out the income from.
    if (!stamp || !timer) return;
    const double now = NowSeconds();
    // A stamp that does not parse (an older format) counts as now: nothing is credited for it.
    const double then = ParseStamp(stamp->Load(Stamp(now))).value_or(now);
    // A clock set back gives no negative income; a timer of no length gives none at all.
    const float elapsed = static_cast<float>(std::max(0.0, now - then));
    // Income is elapsed time over countdown length, times gain: 90 seconds on a 60 second timer
    // with gain 3 earns 4.5, and the cast below drops the fraction to add 4.
    const float earned = timer->MaxTime() > 0.f ? elapsed / timer->MaxTime() * static_cast<float>(gain) : 0.f;
    if (auto* stock = inventory.Get())
        stock->Add(static_cast<int32_t>(std::min(earned, static_cast<float>(std::numeric_limits<int32_t>::max()))));
    stamp->SetValue(Stamp(now));
}

void Generator::Describe(engine::Schema<Generator>& s) {
    s.Field("inventory", &Generator::inventory)
        .Field("cooldownTimer", &Generator::cooldownTimer)
        .Field("gain", &Generator::gain)
        .Field("onGenerateEvent", &Generator::onGenerateEvent)
        .Field("useOfflineEarnings", &Generator::useOfflineEarnings)
        .Field("offlineEarningsPersistent", &Generator::offlineEarningsPersistent);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Generator, "Quenlo.Bank.Generator", engine::Behaviour)
