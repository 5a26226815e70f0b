// Small component and asset types registered only for the content tests, and a temporary content folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace contenttest {

enum class Mode { Idle, Walk, Run };
inline engine::EnumNames<Mode> DescribeEnum(Mode) {
    return {{Mode::Idle, "Idle"}, {Mode::Walk, "Walk"}, {Mode::Run, "Run"}};
}

struct Range {
    float min = 0.f;
    float max = 1.f;
    static void Describe(engine::Schema<Range>& s) { s.Field("min", &Range::min).Field("max", &Range::max); }
};

class Config : public engine::DataAsset {
public:
    int value = 0;
    std::string label;
    engine::Ref<Config> next;
    std::vector<int> levels;
    Range range;
    engine::Ref<engine::SceneObject> spawn;
    int loadedCalls = 0;
    int valueWhenLoaded = -1;
    int pings = 0;

    void Ping() { ++pings; }
    void OnLoaded() override {
        ++loadedCalls;
        valueWhenLoaded = value;
    }
    static void Describe(engine::Schema<Config>& s);
};

class OtherAsset : public engine::DataAsset {
public:
    static void Describe(engine::Schema<OtherAsset>&) {}
};

// Writes its lifecycle calls to a journal ("Name:Awake") and records authored calls made on it.
class Probe : public engine::Behaviour {
public:
    float speed = 1.f;
    Mode mode = Mode::Idle;
    engine::Color tint;
    engine::Vec3 offset{0.f};
    glm::ivec2 cell{7, 7};
    std::vector<engine::Vec3> points;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> buddy;
    engine::Ref<Config> config;
    bool keepAcrossLoads = false;

    std::vector<std::string> calls;
    // What Awake saw of the buddy's fields: references are resolved before any Awake.
    float buddySpeedAtAwake = -1.f;
    // The probes that lookups found at Awake, inactive ones included and not: a scene's objects all exist by then.
    int probesAtAwake = -1, activeProbesAtAwake = -1;

    static std::vector<std::string>& Journal();

    void Play(int n) { calls.push_back("Play " + std::to_string(n)); }
    void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Ping() { calls.push_back("Ping"); }
    void Take(Config* c) { calls.push_back("Take " + (c ? c->Name() : std::string("none"))); }

    static void Describe(engine::Schema<Probe>& s);

protected:
    void Awake() override;
    void OnEnable() override { Journal().push_back(Owner().Name() + ":OnEnable"); }
    void Start() override { Journal().push_back(Owner().Name() + ":Start"); }
    void OnDisable() override { Journal().push_back(Owner().Name() + ":OnDisable"); }
    void OnDestroy() override { Journal().push_back(Owner().Name() + ":OnDestroy"); }
};

// Inherits Probe's fields without restating them.
class FastProbe : public Probe {
public:
    float boost = 2.f;
    static void Describe(engine::Schema<FastProbe>& s) { s.Field("boost", &FastProbe::boost); }
};

class Button : public engine::Behaviour {
public:
    engine::AuthoredEvent<> onClick;
    engine::AuthoredEvent<int> onValue;
    engine::AuthoredEvent<float> onRatio;
    engine::AuthoredEvent<Config*> onConfig;
    engine::AuthoredEvent<OtherAsset*> onOther;
    engine::AuthoredEvent<int, int> onPair;
    static void Describe(engine::Schema<Button>& s) {
        s.Field("onClick", &Button::onClick)
            .Field("onValue", &Button::onValue)
            .Field("onRatio", &Button::onRatio)
            .Field("onConfig", &Button::onConfig)
            .Field("onOther", &Button::onOther)
            .Field("onPair", &Button::onPair);
    }
};

// A plain component without the enabled flag.
class Marker : public engine::Component {
public:
    std::string note;
    static void Describe(engine::Schema<Marker>& s) { s.Field("note", &Marker::note); }
};

// A temporary content root that tests fill with files.
class ContentFolder {
public:
    explicit ContentFolder(const std::filesystem::path& root);
    const std::filesystem::path& Root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const;
    // Writes scenes.json naming these scenes in build order.
    void BuildList(const std::vector<std::string>& names) const;

private:
    std::filesystem::path root_;
};

}  // namespace contenttest
