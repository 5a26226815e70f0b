// Checks a content folder: loads every asset, template, scene and the build list without running any of
// it, and returns every problem found. Packages add rules of their own for what only they know (what
// their assets make at start, which of their fields name scenes); the check runs them over the loaded
// assets.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {

class AssetDatabase;
class DataAsset;
class Runtime;
namespace content {
class ProblemSink;
}

// What a content rule sees: the loaded content, not started, and where to report.
class ContentRuleContext {
public:
    ContentRuleContext(Runtime& rt, AssetDatabase& db, content::ProblemSink& sink) : rt_(rt), db_(db), sink_(sink) {}
    Runtime& GetRuntime() const { return rt_; }
    AssetDatabase& Assets() const { return db_; }
    // A problem at a field of an asset: `fieldPointer` ("/fields/StartSize") goes under the asset's own
    // place in its file.
    void Report(const DataAsset& asset, const std::string& fieldPointer, std::string reason) const;
    // A problem when a field of the asset names a scene that is not in the build list (empty names pass).
    void CheckSceneName(const DataAsset& asset, const std::string& fieldPointer, const std::string& scene) const;

private:
    Runtime& rt_;
    AssetDatabase& db_;
    content::ProblemSink& sink_;
};

using ContentRule = std::function<void(const ContentRuleContext&)>;
// Registers a rule for every later check; returns true so a package can register from a static.
bool AddContentRule(ContentRule rule);

// Runs in a private runtime of its own, which never becomes the current one; the problems are also logged
// as error lines.
std::vector<ContentProblem> CheckContent(const std::filesystem::path& root);

}  // namespace engine
