/*
 * Keeps a shuffled order of table indexes in the stored settings so that repeated lookups agree.
 * GetIndex is the main path: it reads the order back through StoredOrder, which checks it, and
 * falls back to StoreNewOrder, which shuffles, writes and returns a fresh one. The order is not
 * cached in the object, so a lookup with an unchanged amount parses the stored text again.
 */
#include "src/Quenlo.Upgrades/RandomIndexes.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/NumberText.h"
#include "engine/storage/StoredSettings.h"

namespace Quenlo::Upgrades::Utils {

namespace {
std::string Join(const std::vector<int32_t>& order) {
    std::string text;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) text += RandomIndexes::SplitCharacter;
        text += std::to_string(order[i]);
    }
    return text;
}
}  // namespace

std::optional<std::vector<int32_t>> RandomIndexes::StoredOrder() const {
    auto& settings = engine::StoredSettings::Current();
    if (!settings.HasKey(saveKey)) return std::nullopt;
    const std::string text = settings.GetString(saveKey);
    std::vector<int32_t> order;
    std::vector<bool> seen(static_cast<size_t>(std::max(amount, 0)), false);
    std::string_view rest = text;
    bool sound = amount > 0;
    // With amount 3, "2-0-1" yields 2, 0, 1, while "2-0-2" stops at the second 2 because seen
    // already marks it. A text that is merely too short, such as "2-0", passes this loop and fails
    // the size test after it.
    while (sound) {
        const size_t cut = rest.find(SplitCharacter);
        auto index = engine::NumberText::TryParseInt(rest.substr(0, cut));
        // The range tests must stay ahead of the lookup in seen, which has just amount elements.
        sound = index && *index >= 0 && *index < amount && !seen[static_cast<size_t>(*index)];
        if (sound) {
            seen[static_cast<size_t>(*index)] = true;
            order.push_back(*index);
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    if (sound && order.size() == static_cast<size_t>(amount)) return order;
    engine::Log::Warning("{}: the stored random order \"{}\" is not an order of {} entries; a new one is drawn",
                         saveKey, text, amount);
    return std::nullopt;
}

std::vector<int32_t> RandomIndexes::StoreNewOrder() {
    std::vector<int32_t> remaining;
    for (int32_t i = 0; i < amount; ++i) remaining.push_back(i);
    std::vector<int32_t> order;
    order.reserve(remaining.size());
    while (!remaining.empty()) {
        // Picking from what is left keeps an index from repeating. This needs Range to leave out
        // its upper bound, or pick could run past the end.
        const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(remaining.size())));
        order.push_back(remaining[pick]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    engine::StoredSettings::Current().SetString(saveKey, Join(order));
    return order;
}

int32_t RandomIndexes::GetIndex(int32_t index, int32_t newAmount) {
    std::optional<std::vector<int32_t>> order;
    // A changed amount skips the stored text, since an order of another length cannot fit.
    if (newAmount != amount) {
        amount = newAmount;
        order = StoreNewOrder();
    } else {
        order = StoredOrder();
        if (!order) order = StoreNewOrder();
    }
    if (index < 0 || static_cast<size_t>(index) >= order->size()) {
        engine::Log::Error("{}: no index {} in a random order of {} entries", saveKey, index, amount);
        return 0;
    }
    return (*order)[static_cast<size_t>(index)];
}

void RandomIndexes::SetCount(int32_t value) {
    if (value == amount) return;
    amount = value;
    StoreNewOrder();
}

// The amount stays, so the next GetIndex with the same amount finds no key and draws afresh.
void RandomIndexes::Clear() { engine::StoredSettings::Current().DeleteKey(saveKey); }

}  // namespace Quenlo::Upgrades::Utils
