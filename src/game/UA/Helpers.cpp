/*
 * Turns key presses into cheat events, gives name labels random players with a flag, and opens the
 * publisher's settings panel from a button. The cheat helper only announces which cheat was asked
 * for, through a static event; carrying it out is left to the subscribers. The nominator fills its
 * labels once at start, drawing unused names first and repeating names only when they have run
 * out. The components share no state with each other.
 */
#include "src/game/UA/Helpers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/services/PublisherSdk.h"

namespace Quenlo::Tillbrook {

void HackKeyMapping::Describe(engine::Schema<HackKeyMapping>& s) {
    // The key "Hack" differs in case from the member hack; authored data goes by the key, so the
    // two must not be aligned carelessly.
    s.Field("Hack", &HackKeyMapping::hack).Field("InputKeyCode", &HackKeyMapping::InputKeyCode);
}

namespace {
// DescribeEnum uses its argument only to select the overload. A value outside the table is given
// as its number, so 7 is logged as "7".
std::string HackName(Hack hack) {
    for (auto& [value, name] : DescribeEnum(hack))
        if (value == hack) return name;
    return std::to_string(static_cast<int32_t>(hack));
}
}  // namespace

void HackerHelper::Update() {
    // The loop does not stop at the first match: two mappings on one key both raise their cheat,
    // in list order.
    for (const HackKeyMapping& mapping : hackKeyMappings) {
        if (!engine::Input::GetKeyDown(mapping.InputKeyCode)) continue;
        if (logHacks) engine::Log::Info("HackHelper: " + HackName(mapping.hack));
        OnMustHack.Invoke(mapping.hack);
    }
}

void HackerHelper::Describe(engine::Schema<HackerHelper>& s) {
    s.Field("hackKeyMappings", &HackerHelper::hackKeyMappings).Field("logHacks", &HackerHelper::logHacks);
}

void NameDefinitions::Describe(engine::Schema<NameDefinitions>& s) {
    s.Field("country", &NameDefinitions::country).Field("names", &NameDefinitions::names);
}

// These are sprite names, not ISO codes: England is "EN" and Spain "SP". Changing one means
// renaming the sprite as well. None and unlisted values end in the default.
const char* PlayerNominator::CountryCode(Country country) {
    switch (country) {
        case Country::Argentina:
            return "AR";
        case Country::Brazil:
            return "BR";
        case Country::China:
            return "CN";
        case Country::England:
            return "EN";
        case Country::Italy:
            return "IT";
        case Country::Japan:
            return "JP";
        case Country::Portugal:
            return "PT";
        case Country::Russia:
            return "RU";
        case Country::Spain:
            return "SP";
        case Country::UnitedStates:
            return "US";
        default:
            return "BL";
    }
}

// A random definition among those with a name left, then a random unused name of it. Drawing until an
// unused name came up never ended once names ran out, and indexed definitions without names.
bool PlayerNominator::PickUnused(Country& country, std::string& name) const {
    // Names are compared by text alone, so a name listed under two countries is used up for both.
    // The pointers refer into definitions, which must not change while they are held.
    auto unused = [this](const NameDefinitions& d) {
        std::vector<const std::string*> left;
        for (const std::string& n : d.names)
            if (std::find(usedNames.begin(), usedNames.end(), n) == usedNames.end()) left.push_back(&n);
        return left;
    };
    std::vector<const NameDefinitions*> open;
    for (const NameDefinitions& d : definitions)
        if (!unused(d).empty()) open.push_back(&d);
    // With Brazil {Ana, Leo}, Japan {Ken} and Ana and Ken used, only Brazil stays open and Leo is
    // certain. With Leo used too, this returns false and leaves both outputs untouched.
    if (open.empty()) return false;
    const NameDefinitions& d = *open[engine::Random::Index(open.size())];
    auto left = unused(d);
    country = d.country;
    name = *left[engine::Random::Index(left.size())];
    return true;
}

void PlayerNominator::Start() {
    for (auto& label : nameTextObjects) {
        Country country = Country::None;
        std::string name;
        if (!PickUnused(country, name)) {
            // Reached when every name is taken. With three labels and two names, the third label
            // lands here and repeats one of them. Definitions without names are filtered out
            // first, as there would be nothing to index.
            std::vector<const NameDefinitions*> named;
            for (const NameDefinitions& d : definitions)
                if (!d.names.empty()) named.push_back(&d);
            if (named.empty()) {
                engine::Log::Warning("PlayerNominator: no names to give on \"" + Owner().Name() + "\"");
                return;
            }
            if (!warnedReuse)
                engine::Log::Warning("PlayerNominator: fewer names than labels on \"" + Owner().Name() +
                                     "\"; names are given again");
            warnedReuse = true;
            const NameDefinitions& d = *named[engine::Random::Index(named.size())];
            country = d.country;
            name = d.names[engine::Random::Index(d.names.size())];
        }
        // A name is recorded even when the label reference is unset, so an empty slot in the list
        // still uses one up.
        usedNames.push_back(name);
        if (engine::ui::Text* text = label.Get())
            text->text = std::string("<sprite name=\"") + CountryCode(country) + "\"> " + name;
    }
}

void PlayerNominator::Describe(engine::Schema<PlayerNominator>& s) {
    s.Field("nameTextObjects", &PlayerNominator::nameTextObjects).Field("definitions", &PlayerNominator::definitions);
}

void PVLTest::Awake() {
    if (engine::ui::Button* b = button.Get()) b->onClick.AddListener(this, &PVLTest::TestPVL);
}

void PVLTest::OnDestroy() {
    // Mirrors Awake, so a button that outlives this component does not call into it.
    if (engine::ui::Button* b = button.Get()) b->onClick.RemoveListener(this, &PVLTest::TestPVL);
}

void PVLTest::TestPVL() { engine::PublisherSdk::Of(GetRuntime()).ShowSettingsPanel(); }

void PVLTest::Describe(engine::Schema<PVLTest>& s) {
    s.Field("button", &PVLTest::button).Method("TestPVL", &PVLTest::TestPVL);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::HackerHelper, "Quenlo.Tillbrook.HackerHelper", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::PlayerNominator, "Quenlo.Tillbrook.PlayerNominator", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::PVLTest, "Quenlo.Tillbrook.PVLTest", engine::Behaviour)
