/*
 * Stores an integer array as one settings string and rebuilds it on load. Save raises the events
 * and then writes the text from ToText; Load hands that text to FromText, which tells the two
 * forms apart by their brackets. The default is used only when the key is absent, and every load
 * passes through InternalLoad so the load events fire.
 */
#include "src/Quenlo.SaveSystem/PersistentIntegerArrayBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/services/NumberText.h"
#include "engine/storage/StoredSettings.h"

namespace Quenlo::SaveSystem {

bool PersistentIntegerArrayBehaviour::HasKey() const { return engine::StoredSettings::Current().HasKey(Key()); }

std::vector<int32_t> PersistentIntegerArrayBehaviour::Load(std::vector<int32_t> defaultValue) {
    auto& settings = engine::StoredSettings::Current();
    // Composed once, so the lookup, the read and any warning all name the same key.
    const std::string storedKey = Key();
    if (!settings.HasKey(storedKey)) return InternalLoad(std::move(defaultValue));
    return InternalLoad(FromText(settings.GetString(storedKey), storedKey));
}

void PersistentIntegerArrayBehaviour::Save(std::vector<int32_t> saved) {
    PersistentBehaviour::Save(saved);
    engine::StoredSettings::Current().SetString(Key(), ToText(saved));
}

std::string PersistentIntegerArrayBehaviour::ToText(const std::vector<int32_t>& values) {
    // One negative element switches the whole array to brackets: {3, 0, 12} gives "3-0-12", while
    // {3, -1, 12} gives "[3,-1,12]". An empty array gives empty text.
    const bool signedForm = std::any_of(values.begin(), values.end(), [](int32_t v) { return v < 0; });
    std::string text = signedForm ? "[" : "";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += signedForm ? "," : "-";
        text += std::to_string(values[i]);
    }
    if (signedForm) text += "]";
    return text;
}

std::vector<int32_t> PersistentIntegerArrayBehaviour::FromText(std::string_view text,
                                                               std::string_view storedKey) const {
    const std::string_view whole = text;
    std::vector<int32_t> values;
    char separator = '-';
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2);
        separator = ',';
    }
    // Empty text, or "[]" once stripped, is a stored empty array; without this exit the loop would
    // push one element for the empty piece.
    if (text.empty()) return values;
    bool bad = false;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        auto parsed = engine::NumberText::TryParseInt(piece);
        bad = bad || !parsed;
        // A bad piece still takes its slot, so later elements keep their indexes: "3-x-12" loads
        // as 3, 0, 12 with one warning.
        values.push_back(parsed.value_or(0));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (bad)
        engine::Log::Warning("{}: \"{}\" under \"{}\" holds pieces that are not whole numbers; they load as 0.",
                             Owner().Name(), whole, storedKey);
    return values;
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::PersistentIntegerArrayBehaviour,
                     "Quenlo.SaveSystem.PersistentIntegerArrayBehaviour", Quenlo::SaveSystem::PersistentBehaviourBase)
