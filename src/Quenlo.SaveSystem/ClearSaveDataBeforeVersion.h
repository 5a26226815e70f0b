// The start-up save-version check: when the stored save version is older than the oldest this build still
// reads, it clears every stored setting and the save file (kept aside) and stores this build's version.
// Without a version it can read, it clears nothing and stores this build's version.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"

namespace Quenlo::SaveSystem {

class ClearSaveDataBeforeVersion : public engine::Behaviour {
public:
    // The stored version at start, this build's version, the oldest version kept.
    using TestDatabaseEvent = engine::Event<int32_t, int32_t, int32_t>;

    static constexpr std::string_view ActualDatabaseKey = "Quenlo.SaveSystem.ActualDatabaseVersion";
    static inline int32_t InitialDatabaseversion = 0;
    static inline TestDatabaseEvent OnTestDatabase;
    // Raised in the frame after the component's first frame, once listeners that start later are in place.
    static inline TestDatabaseEvent OnPosTestDatabase;

    int32_t minCompatibilityDatabaseVersion = 1;
    int32_t databaseVersion = 1;
    engine::Ref<PersistentIntegerBehaviour> persistent;

    std::string_view Key() const { return ActualDatabaseKey; }
    int32_t DatabaseVersion() const { return databaseVersion; }
    int32_t MinCompatibilityDatabaseVersion() const { return minCompatibilityDatabaseVersion; }
    // The stored version, or the persistent component's default when none is stored (0 without one).
    int32_t ActualVersion() const;

    static void Describe(engine::Schema<ClearSaveDataBeforeVersion>& s);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RaisePosTest(int32_t initial, int32_t version, int32_t minimum);
    bool checked = false;
    int32_t foundVersion = 0;
};

}  // namespace Quenlo::SaveSystem
