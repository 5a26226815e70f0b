// Components that persist one value in the stored settings under an authored key, optionally made unique
// per object by its path, position and the active scene's name; with load and save events.
#pragma once

#include <string>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Types.h"

namespace Quenlo::SaveSystem {

template <class T>
class IPersistent {
public:
    virtual ~IPersistent() = default;
    virtual std::string Key() const = 0;
    virtual void SetKey(std::string key) = 0;
    virtual T Load() = 0;
    virtual void Save(T value) = 0;
};

// The key part shared by every persistent component, whatever its value type.
class PersistentBehaviourBase : public engine::Behaviour {
public:
    std::string key;
    bool useSceneObjectPathForKey = false;
    bool usePositionForKey = false;
    bool useActiveSceneForKey = false;

    // `key`, then the object's path, its position text and the active scene's name as the flags ask.
    // Composed anew on every use, so an object that moves changes its key when its position is part of it.
    std::string ComposeKey() const;
    // "(1.5, 0.0, -3.0)": one decimal, invariant, so keys are the same on every device.
    static std::string PositionText(const engine::Vec3& position);

    static void Describe(engine::Schema<PersistentBehaviourBase>& s);

protected:
    PersistentBehaviourBase() = default;
};

template <class T>
class PersistentBehaviour : public PersistentBehaviourBase, public IPersistent<T> {
public:
    T defaultValue{};
    // The last value loaded or saved.
    T value{};

    engine::AuthoredEvent<T> onLoadEvent;
    engine::AuthoredEvent<T> onSaveEvent;
    engine::Event<T> OnLoad;
    engine::Event<T> OnSave;
    // Per component, not class-wide.
    engine::Event<PersistentBehaviour<T>*, T> OnAnyLoad;
    engine::Event<PersistentBehaviour<T>*, T> OnAnySave;

    std::string Key() const override { return ComposeKey(); }
    void SetKey(std::string newKey) override { key = std::move(newKey); }
    T Load() override { return Load(DefaultValue()); }

    virtual bool HasKey() const = 0;
    virtual T Load(T defaultValue) = 0;
    // Raises the save notification; each component writes the value after calling this.
    void Save(T saved) override {
        OnSave.Invoke(saved);
        OnAnySave.Invoke(this, saved);
        onSaveEvent.Invoke(saved);
    }

    const T& DefaultValue() const { return defaultValue; }
    T Value() {
        value = Load();
        return value;
    }
    void SetValue(T newValue) {
        value = std::move(newValue);
        Save(value);
    }

    // The authored fields that depend on the value type; each component's Describe calls this.
    template <class D>
    static void DescribeValue(engine::Schema<D>& s) {
        s.Field("defaultValue", &PersistentBehaviour::defaultValue)
            .Field("onLoadEvent", &PersistentBehaviour::onLoadEvent)
            .Field("onSaveEvent", &PersistentBehaviour::onSaveEvent);
    }

protected:
    void OnEnable() override { value = Load(); }

    T InternalLoad(T loaded) {
        OnLoad.Invoke(loaded);
        OnAnyLoad.Invoke(this, loaded);
        onLoadEvent.Invoke(loaded);
        return loaded;
    }
};

}  // namespace Quenlo::SaveSystem
