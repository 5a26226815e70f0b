// The save store passed straight to the engine's stored settings: no file of its own, and the stored
// settings persist on the engine's schedule.
#pragma once

#include "src/Quenlo.SaveSystem/Save.h"

namespace Quenlo::SaveSystem {

class SettingsSaveSystem : public Save {
public:
    int32_t GetIntLocal(std::string_view key) const override;
    float GetFloatLocal(std::string_view key) const override;
    std::string GetStringLocal(std::string_view key) const override;
    int32_t GetIntLocal(std::string_view key, int32_t defaultValue) const override;
    float GetFloatLocal(std::string_view key, float defaultValue) const override;
    std::string GetStringLocal(std::string_view key, std::string_view defaultValue) const override;
    void SetIntLocal(std::string_view key, int32_t value) override;
    void SetFloatLocal(std::string_view key, float value) override;
    void SetStringLocal(std::string_view key, std::string_view value) override;
    bool HasKeyLocal(std::string_view key) const override;
    void DeleteKeyLocal(std::string_view key) override;
    void DeleteAllLocal() override;
    void CheckpointLocal() override {}
};

}  // namespace Quenlo::SaveSystem
