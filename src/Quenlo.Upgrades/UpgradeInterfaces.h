// The level, upgrade and unlock contracts shared by upgrade assets, their component twin and the lock
// presenters, with the event types they raise.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace Quenlo::Upgrades {

class IntAttribute;

using UpdateValueEvent = engine::Event<int32_t, int32_t>;  // old, new
using ResetValueEvent = engine::Event<>;
using ReachMaxValueEvent = engine::Event<int32_t>;  // overflow past the maximum

class ILevel {
public:
    virtual ~ILevel() = default;
    virtual int32_t Level() const = 0;
    virtual int32_t MaxLevel() const = 0;
};

class IUpgradeable : public ILevel {
public:
    virtual std::string CustomName() const = 0;
    virtual std::string UpgradeName() const = 0;
    virtual void IncreaseLevel(int32_t amount) = 0;
    virtual void DecreaseLevel(int32_t amount) = 0;
    virtual void IncreaseLevel() = 0;
    virtual void DecreaseLevel() = 0;
    virtual void IncreaseLevelWithAttribute(IntAttribute* value) = 0;
    virtual void DecreaseLevelWithAttribute(IntAttribute* value) = 0;
    virtual void ResetLevel() = 0;
    virtual void SetLevel(int32_t value, int32_t max) = 0;
    virtual void SetLevel(int32_t value) = 0;
    virtual void SetLevelWithAttribute(IntAttribute* value) = 0;
    virtual void SetLevelWithAttribute(IntAttribute* value, IntAttribute* max) = 0;
    virtual void SetMax(int32_t maxLevel) = 0;
    virtual void SetMaxWithAttribute(IntAttribute* maxLevel) = 0;
};

// SetLock/SetUnlock show a restored state; Lock/Unlock show a change during play.
class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual void SetLock() = 0;
    virtual void SetUnlock() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

}  // namespace Quenlo::Upgrades
