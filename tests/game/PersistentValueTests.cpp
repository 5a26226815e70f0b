// The game's save wrapper and persistent values over the stored settings.
#include <gtest/gtest.h>

#include <optional>

#include "src/game/PersistentValue.h"
#include "src/game/SaveSystem.h"
#include "tests/Quenlo.SaveSystem/SaveTestFixture.h"

namespace save_test {
namespace {

using engine::StoredSettings;
using GameSave = Quenlo::Tillbrook::SaveSystem;
using GameSaveTest = SaveTest;

// Checks that the game's save wrapper and persistent values reach the stored settings and survive
// their closing. Tests write through one object, close the current settings to drop what is in
// memory, and read again through the wrapper or a newly built value. Persistent values also keep a
// copy of their own, so the second test compares that copy with the stored key after clamping,
// outside writes and deletion.
TEST_F(GameSaveTest, TheGameWrapperFlushesEveryWrite) {
    GameSave::SetInt("UseFreeFirstBoost", 1);
    GameSave::SetFloat("Volume", 0.75f);
    GameSave::SetString("LastMarket", "Riverside");
    StoredSettings::CloseCurrent();  // a crash: nothing else saved the stored settings

    EXPECT_EQ(GameSave::GetInt("UseFreeFirstBoost"), 1);
    EXPECT_EQ(GameSave::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(GameSave::GetString("LastMarket"), "Riverside");
    EXPECT_EQ(GameSave::GetInt("absent"), 0);
    EXPECT_EQ(GameSave::GetInt("absent", 3), 3);
    EXPECT_EQ(GameSave::GetFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(GameSave::GetString("absent", "d"), "d");
    EXPECT_TRUE(GameSave::HasKey("LastMarket"));
    GameSave::DeleteKey("LastMarket");
    EXPECT_FALSE(GameSave::HasKey("LastMarket"));
}

TEST_F(GameSaveTest, GamePersistentValuesClampWritesButNotReads) {
    Quenlo::Tillbrook::PersistentInt days("DaysPassed", 0, 10);
    EXPECT_EQ(days.StoredValue(), 0);
    days.SetValue(15);
    // The range is 0 to 10, so 15 is stored as 10 and, below, -3 as 0. The clamped number goes to
    // both the settings and the value's own copy.
    EXPECT_EQ(GameSave::GetInt("DaysPassed"), 10);
    EXPECT_EQ(days.StoredValue(), 10);
    days.SetValue(-3);
    EXPECT_EQ(GameSave::GetInt("DaysPassed"), 0);
    // Writes past the persistent value's range check. Both Value and a newly constructed object
    // then report 15, since reading does not clamp.
    GameSave::SetInt("DaysPassed", 15);
    EXPECT_EQ(days.Value(), 15);
    StoredSettings::CloseCurrent();
    EXPECT_EQ(Quenlo::Tillbrook::PersistentInt("DaysPassed", 0, 10).StoredValue(), 15);

    Quenlo::Tillbrook::PersistentFloat share("Share", 0.f, 1.f);
    share.SetValue(2.5f);
    EXPECT_EQ(share.Value(), 1.f);

    Quenlo::Tillbrook::PersistentBool shown("Popup.Shown");
    EXPECT_FALSE(shown.StoredValue());
    shown.SetValue(true);
    // A bool is kept as an integer under its key, with true as 1.
    EXPECT_EQ(GameSave::GetInt("Popup.Shown"), 1);
    shown.DeleteMyKey();
    EXPECT_FALSE(shown.HasKey());
    // Deleting the key leaves the value's own copy alone, so it still says true until
    // UpdateStoredValue reads the settings again and falls back to false.
    EXPECT_TRUE(shown.StoredValue());
    shown.UpdateStoredValue();
    EXPECT_FALSE(shown.StoredValue());

    Quenlo::Tillbrook::PersistentString market("Market");
    market.SetValue("Riverside");
    StoredSettings::CloseCurrent();
    EXPECT_EQ(Quenlo::Tillbrook::PersistentString("Market").Value(), "Riverside");

    std::optional<Quenlo::Tillbrook::PersistentInt> bound;
    EXPECT_TRUE(Quenlo::Tillbrook::PersistentValueExtensions::IsInvalid(bound));
    bound.emplace("LargestExpansionValue", INT32_MIN, INT32_MAX);
    EXPECT_TRUE(Quenlo::Tillbrook::PersistentValueExtensions::IsValid(bound));
    // The check also takes a pointer, here to the value inside the optional.
    EXPECT_TRUE(Quenlo::Tillbrook::PersistentValueExtensions::IsValid(&*bound));
}

}  // namespace
}  // namespace save_test
