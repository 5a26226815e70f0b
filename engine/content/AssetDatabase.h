// The asset database: every data asset and template under a content root, found by id and (for files
// under resources/) by resource path, plus the build list of scenes. Reached as rt.Service<AssetDatabase>().
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine {

class AssetDatabase : public RuntimeService {
public:
    explicit AssetDatabase(Runtime& rt);
    ~AssetDatabase() override;

    // $TILLBROOK_CONTENT_DIR when set, else "content" in the working folder.
    static std::filesystem::path DefaultRoot();

    // Loads every asset and template under `root` (all are created before any field is read, so
    // references resolve whatever the file order) and reads the build list. Every problem is logged as
    // "file: pointer: reason" and kept; what cannot be loaded is skipped. True when nothing was wrong.
    // Content loads once per runtime.
    bool LoadContent(const std::filesystem::path& root);
    bool IsLoaded() const { return loaded_; }
    const std::filesystem::path& Root() const { return root_; }
    const std::vector<ContentProblem>& Problems() const { return problems_; }

    // One asset document (an asset object or a list of them) from text; its references may name
    // anything already loaded. `resourcePath` makes its assets loadable by path. Returns the assets made.
    std::vector<DataAsset*> AddAssetDocument(std::string_view text, const std::string& file,
                                             const std::string& resourcePath = {});
    // One template document from text; returns its root, or nullptr when it cannot be loaded.
    SceneObject* AddTemplateDocument(std::string_view text, const std::string& file);

    // The asset, template object or template component with this id (nullptr when absent or destroyed).
    Object* FindById(std::string_view id) const { return ids_.Find(id); }
    template <class T>
    T* Find(std::string_view id) const {
        return dynamic_cast<T*>(FindById(id));
    }
    // The first asset that is a T in resources/<path>.json ("Materials/OutlineMask"), or nullptr.
    template <class T>
    T* Load(std::string_view path) const {
        auto it = resources_.find(path);
        if (it == resources_.end()) return nullptr;
        for (auto& a : it->second)
            if (auto* t = dynamic_cast<T*>(a.Get())) return t;
        return nullptr;
    }
    // The root of the template with this id for an instance, or nullptr with the reason.
    SceneObject* FindTemplate(std::string_view id, std::string& why) const;
    // Template roots, in file order. Templates are dormant and belong to no loaded scene.
    const std::vector<Ref<SceneObject>>& Templates() const { return templates_; }

    // Scene names in build order, from scenes.json.
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(std::string_view name) const;
    // The file of a scene of the build list, relative to the root ("scenes/Start.json"); empty for a name
    // that cannot be a file name.
    static std::string SceneFile(std::string_view name);

    // Where a loaded asset stands in its file: "" for a file of one asset, "/2" for the third of a list.
    std::string PointerOf(const DataAsset& asset) const;

    // Ids that scene references resolve through after their own.
    const content::IdScope& Ids() const { return ids_; }

private:
    struct PendingAsset {
        Ref<DataAsset> asset;
        const TypeInfo* type;
        const Json* fields;
        std::string file;
        std::string pointer;
    };
    void CreateAssets(const Json& doc, const std::string& file, const std::string& resourcePath,
                      const std::string& defaultName, std::vector<PendingAsset>& out, content::ProblemSink& sink);
    void CreateAsset(const Json& j, const std::string& file, const std::string& pointer,
                     const std::string& resourcePath, const std::string& defaultName, std::vector<PendingAsset>& out,
                     content::ProblemSink& sink);
    void ReadAssetFields(std::vector<PendingAsset>& pending, content::ProblemSink& sink);
    std::unique_ptr<content::ObjectTreeBuilder> StartTemplate(const Json& doc, const std::string& file,
                                                              content::ProblemSink& sink,
                                                              content::TemplateLookup lookup);
    void ReadBuildList(content::ProblemSink& sink);

    Runtime& rt_;
    bool loaded_ = false;
    std::filesystem::path root_;
    std::vector<ContentProblem> problems_;
    content::IdScope ids_;
    std::map<std::string, std::vector<Ref<DataAsset>>, std::less<>> resources_;
    std::unique_ptr<Scene> templateHolder_;
    std::vector<Ref<SceneObject>> templates_;
    std::vector<std::string> buildList_;
    std::map<int64_t, std::string> pointers_;
};

}  // namespace engine
