// An authored asset that lives for the whole run and is shared by identity.
#pragma once

#include "engine/core/Object.h"

namespace engine {

class Runtime;

class DataAsset : public Object {
public:
    // Called once the asset's authored fields are set (after loading or copying).
    virtual void OnLoaded() {}
    // Called when the run ends, before the asset is freed.
    virtual void OnUnloaded() {}

    // Where the asset was loaded from, for messages ("content/assets/money.json").
    const std::string& SourceFile() const { return sourceFile_; }
    void SetSourceFile(std::string file) { sourceFile_ = std::move(file); }

    // The runtime that holds the asset (none before it is added to one).
    Runtime* GetRuntime() const { return runtime_; }

private:
    friend class Runtime;
    std::string sourceFile_;
    Runtime* runtime_ = nullptr;
};

}  // namespace engine
