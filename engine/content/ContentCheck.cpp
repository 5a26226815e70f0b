#include "engine/content/ContentCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentReader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::vector<ContentRule>& Rules() {
    static std::vector<ContentRule> rules;
    return rules;
}
}  // namespace

bool AddContentRule(ContentRule rule) {
    Rules().push_back(std::move(rule));
    return true;
}

void ContentRuleContext::Report(const DataAsset& asset, const std::string& fieldPointer, std::string reason) const {
    sink_.Report(asset.SourceFile(), db_.PointerOf(asset) + fieldPointer, std::move(reason));
}

void ContentRuleContext::CheckSceneName(const DataAsset& asset, const std::string& fieldPointer,
                                        const std::string& scene) const {
    if (!scene.empty() && db_.BuildIndexOf(scene) < 0)
        Report(asset, fieldPointer, "scene '" + scene + "' is not in the build list");
}

std::vector<ContentProblem> CheckContent(const fs::path& root) {
    // Never the current runtime and silent at its quit: a check inside a live game leaves that game alone.
    Runtime rt(RuntimeScope::Private);
    auto& db = rt.Service<AssetDatabase>();
    db.LoadContent(root);
    std::vector<ContentProblem> problems = db.Problems();

    // Every scene file, listed in the build or not, is built dormant and thrown away: no Awake runs.
    std::vector<fs::path> scenes;
    std::error_code ec;
    for (auto it = fs::directory_iterator(root / "scenes", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") scenes.push_back(it->path());
    std::sort(scenes.begin(), scenes.end());
    content::ProblemSink sink(&problems);
    if (db.IsLoaded() && fs::is_directory(root, ec)) {
        // The game can start nothing from an empty list; a list that did not load is reported already.
        if (db.BuildList().empty() &&
            std::none_of(problems.begin(), problems.end(), [](auto& p) { return p.file == "scenes.json"; }))
            sink.Report("scenes.json", "/scenes", "the build list names no scene");
        ContentRuleContext context(rt, db, sink);
        for (auto& rule : Rules()) rule(context);
    }
    for (auto& path : scenes) {
        std::string file = path.lexically_relative(root).generic_string();
        std::string text;
        if (!content::ReadTextFile(path, text)) {
            sink.Report(file, "/", "the file cannot be read");
            continue;
        }
        Json doc;
        if (!content::ParseDocument(text, file, sink, doc)) continue;
        const Json* objects = content::SceneObjects(doc, file, sink);
        if (!objects) continue;
        Scene scene(path.stem().string(), db.BuildIndexOf(path.stem().string()));
        content::IdScope ids(&db.Ids());
        content::ObjectTreeBuilder builder(rt, scene, ids, sink, file);
        builder.SetTemplates([&db](std::string_view id, std::string& why) { return db.FindTemplate(id, why); });
        builder.AddRootList(*objects, "/objects");
        builder.Finish();
    }
    return problems;
}

}  // namespace engine
