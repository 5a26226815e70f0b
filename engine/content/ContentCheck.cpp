#include "engine/content/ContentCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentReader.h"

namespace engine {

namespace fs = std::filesystem;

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
