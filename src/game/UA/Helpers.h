// Single capture and debug helpers: cheat keys, random player names with country flags, and the button
// that opens the publisher SDK's settings panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Quenlo::Tillbrook {

// The numbers are explicit because mappings are authored data; give a new cheat a new number
// instead of shifting these, and add it to the table below.
enum class Hack : int32_t { MoreLives = 0, MoreCurrency = 1, SkipLevel = 2, Win = 3, Lose = 4, StartTutorial = 5 };
// Supplies the names HackName logs; a cheat left out of here would be logged as a number.
inline engine::EnumNames<Hack> DescribeEnum(Hack) {
    return {{Hack::MoreLives, "MoreLives"}, {Hack::MoreCurrency, "MoreCurrency"},
            {Hack::SkipLevel, "SkipLevel"}, {Hack::Win, "Win"},
            {Hack::Lose, "Lose"},           {Hack::StartTutorial, "StartTutorial"}};
}

// A new country also needs an entry in DescribeEnum and a case in CountryCode, or its players get
// the "BL" sprite.
enum class Country : int32_t {
    None = 0,
    Argentina = 1,
    Brazil = 2,
    China = 3,
    England = 4,
    Italy = 5,
    Japan = 6,
    Portugal = 7,
    Russia = 8,
    Spain = 9,
    UnitedStates = 10,
};
inline engine::EnumNames<Country> DescribeEnum(Country) {
    return {{Country::None, "None"},   {Country::Argentina, "Argentina"},      {Country::Brazil, "Brazil"},
            {Country::China, "China"}, {Country::England, "England"},          {Country::Italy, "Italy"},
            {Country::Japan, "Japan"}, {Country::Portugal, "Portugal"},        {Country::Russia, "Russia"},
            {Country::Spain, "Spain"}, {Country::UnitedStates, "UnitedStates"}};
}

struct HackKeyMapping {
    Hack hack = Hack::MoreLives;  // authored as "Hack"
    engine::Key InputKeyCode = engine::Key::None;
    static void Describe(engine::Schema<HackKeyMapping>& s);
};

class HackerHelper : public engine::Behaviour {
public:
    // Static, so one subscription hears the cheats of every HackerHelper, and a subscriber needs
    // no reference to the component.
    static inline engine::Event<Hack> OnMustHack;
    std::vector<HackKeyMapping> hackKeyMappings;
    bool logHacks = false;
    static void Describe(engine::Schema<HackerHelper>& s);

protected:
    void Update() override;
};

// One country with the names that may appear beside its flag. An empty list is allowed and is
// passed over when names are drawn.
struct NameDefinitions {
    Country country = Country::None;
    std::vector<std::string> names;
    static void Describe(engine::Schema<NameDefinitions>& s);
};

class PlayerNominator : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::Text>> nameTextObjects;
    std::vector<NameDefinitions> definitions;
    // Names given so far by this component alone; two nominators can hand out the same one. Once
    // names are reused it holds duplicates, which the lookup tolerates.
    std::vector<std::string> usedNames;

    // The inline sprite name of a country's flag ("JP"); "BL" for none.
    static const char* CountryCode(Country country);
    static void Describe(engine::Schema<PlayerNominator>& s);

protected:
    void Start() override;

private:
    // Does not record its choice: Start adds the name to usedNames, and without that step the same
    // name could be drawn again.
    bool PickUnused(Country& country, std::string& name) const;
    // Limits the reuse warning to one per component, however many labels have to repeat a name.
    bool warnedReuse = false;
};

class PVLTest : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> button;
    void TestPVL();
    static void Describe(engine::Schema<PVLTest>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook
