// The run-wide save store: string-keyed integers, floats and strings behind class-wide calls, served by
// the singleton loader from whichever variant its table lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/SingletonSO.h"

namespace Quenlo::SaveSystem {

class Save : public Quenlo::Utils::SingletonSO<Save> {
public:
    // Loader steps; the variants that need them override them.
    void SceneCreated() override {}
    void Tick() override {}
    void SceneDestroyed() override {}

    virtual int32_t GetIntLocal(std::string_view key) const = 0;
    virtual float GetFloatLocal(std::string_view key) const = 0;
    virtual std::string GetStringLocal(std::string_view key) const = 0;
    virtual int32_t GetIntLocal(std::string_view key, int32_t defaultValue) const = 0;
    virtual float GetFloatLocal(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetStringLocal(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetIntLocal(std::string_view key, int32_t value) = 0;
    virtual void SetFloatLocal(std::string_view key, float value) = 0;
    virtual void SetStringLocal(std::string_view key, std::string_view value) = 0;
    virtual bool HasKeyLocal(std::string_view key) const = 0;
    virtual void DeleteKeyLocal(std::string_view key) = 0;
    virtual void DeleteAllLocal() = 0;
    virtual void CheckpointLocal() = 0;

    // Each resolves the store through the loader. Without one the loader logs the error, reads give the
    // default and writes do nothing.
    static int32_t GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Checkpoint();
};

}  // namespace Quenlo::SaveSystem
