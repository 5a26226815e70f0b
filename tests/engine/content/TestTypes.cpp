/*
 * Gives the content tests types whose loading can be observed, and writes the files they are
 * loaded from. The Describe functions list the fields and methods under the names used in
 * documents, and the registrations at the end supply the type names, such as "Test.Probe". Probes
 * then report through one shared journal and through values they record in Awake.
 */
#include "TestTypes.h"

#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace contenttest {

void Config::Describe(engine::Schema<Config>& s) {
    s.Field("value", &Config::value)
        .Field("label", &Config::label)
        .Field("next", &Config::next)
        .Field("levels", &Config::levels)
        .Field("range", &Config::range)
        .Field("spawn", &Config::spawn);
    s.Method("Ping", &Config::Ping);
}

// One list for all probes, returned by reference so that a test can clear it between loads.
std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake() {
    Journal().push_back(Owner().Name() + ":Awake");
    // Without a buddy the value stays at -1, which tells "no buddy" from a speed that was read.
    if (auto* b = buddy.Get()) buddySpeedAtAwake = b->speed;
    // Passing true counts inactive probes too; the next lookup leaves them out.
    probesAtAwake = static_cast<int>(engine::Runtime::Current().FindObjectsOfType<Probe>(true).size());
    activeProbesAtAwake = static_cast<int>(engine::Runtime::Current().FindObjectsOfType<Probe>().size());
    if (keepAcrossLoads) engine::Runtime::Current().KeepAcrossLoads(Owner());
}

// The call list and the values recorded at Awake are left out, so they are not authored fields.
void Probe::Describe(engine::Schema<Probe>& s) {
    s.Field("speed", &Probe::speed)
        .Field("mode", &Probe::mode)
        .Field("tint", &Probe::tint)
        .Field("offset", &Probe::offset)
        .Field("cell", &Probe::cell)
        .Field("points", &Probe::points)
        .Field("target", &Probe::target)
        .Field("buddy", &Probe::buddy)
        .Field("config", &Probe::config)
        .Field("keepAcrossLoads", &Probe::keepAcrossLoads);
    s.Method("Play", &Probe::Play)
        .Method("SetFlag", &Probe::SetFlag)
        .Method("Say", &Probe::Say)
        .Method("Scale", &Probe::Scale)
        .Method("Ping", &Probe::Ping)
        .Method("Take", &Probe::Take);
}

ContentFolder::ContentFolder(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(root_);
}

void ContentFolder::Write(const std::string& relative, const std::string& text) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

void ContentFolder::BuildList(const std::vector<std::string>& names) const {
    std::string list = "{\"scenes\": [";
    // The names A and B give {"scenes": ["A", "B"]}; no names give an empty list. Names go in
    // unescaped, so they must not contain quotes or backslashes.
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", \"" : "\"") + names[i] + "\"";
    Write("scenes.json", list + "]}");
}

}  // namespace contenttest

ENGINE_REGISTER_TYPE(contenttest::Config, "Test.Config", engine::DataAsset)
ENGINE_REGISTER_TYPE(contenttest::OtherAsset, "Test.OtherAsset", engine::DataAsset)
ENGINE_REGISTER_TYPE(contenttest::Probe, "Test.Probe", engine::Behaviour)
ENGINE_REGISTER_TYPE(contenttest::FastProbe, "Test.FastProbe", contenttest::Probe)
ENGINE_REGISTER_TYPE(contenttest::Button, "Test.Button", engine::Behaviour)
ENGINE_REGISTER_TYPE(contenttest::Marker, "Test.Marker", engine::Component)
