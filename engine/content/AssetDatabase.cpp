/*
 * Turns a folder of JSON files into live data assets and template objects, and keeps the lookups
 * by id, resource path and build index. Loading runs in passes: parse the files, create assets,
 * create templates in dependency order, read fields, then call OnLoaded, so a field can refer to
 * something from any file. Bad content is reported to problems_ and skipped where possible, which
 * lets one load report many problems. Single documents can be added later through the same
 * helpers.
 */
#include "engine/content/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine {

namespace fs = std::filesystem;
using content::ProblemSink;

namespace {
// The JSON library's find gives end() for a value that is not an object, so callers may pass any
// document. The result points into `j` and lives only as long as it does.
const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Scene names become file names: keep them to plain names so the build list cannot reach outside scenes/.
bool IsPlainName(std::string_view name) {
    // The leading dot test rules out "." and "..", and the character list below has no slash or
    // backslash.
    if (name.empty() || name.front() == '.' || name.size() > 200) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
               c == '-' || c == '.';
    });
}
}  // namespace

AssetDatabase::AssetDatabase(Runtime& rt) : rt_(rt), templateHolder_(std::make_unique<Scene>("Templates", -1)) {}

AssetDatabase::~AssetDatabase() = default;

fs::path AssetDatabase::DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("TILLBROOK_CONTENT_DIR"); dir && *dir) return dir;
    return "content";
}

bool AssetDatabase::LoadContent(const fs::path& root) {
    if (loaded_) {
        Log::Warning("Content is already loaded from '{}'", root_.string());
        return problems_.empty();
    }
    // Set before the folder is checked, so a failed attempt counts too and a later call returns
    // early.
    loaded_ = true;
    root_ = root;
    ProblemSink sink(&problems_);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        sink.Report(root.string(), "/", "the content folder does not exist");
        return false;
    }

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) sink.Report(root.string(), "/", "the content folder cannot be read: " + ec.message());
    // Directory iteration has no fixed order. Sorting makes creation order, and which of two
    // duplicate template ids is met first, the same on each run.
    std::sort(files.begin(), files.end());

    enum class Kind { Assets, Template };
    struct Doc {
        Kind kind;
        std::string file;
        std::string resourcePath;
        std::string stem;
        Json json;
    };
    std::vector<Doc> docs;
    for (auto& path : files) {
        std::string rel = path.lexically_relative(root).generic_string();
        // The build list is read last, by ReadBuildList.
        if (rel == "scenes.json") continue;
        // A file directly in the root has no slash, so its whole name becomes `top` and it is
        // reported below as misplaced.
        std::string top = rel.substr(0, rel.find('/'));
        Doc doc;
        doc.file = rel;
        doc.stem = path.stem().string();
        if (top == "assets") {
            doc.kind = Kind::Assets;
        } else if (top == "resources") {
            doc.kind = Kind::Assets;
            // The resource path drops the folder and the extension: "resources/ui/menu.json"
            // becomes "ui/menu".
            doc.resourcePath = rel.substr(std::string("resources/").size());
            doc.resourcePath.resize(doc.resourcePath.size() - std::string(".json").size());
        } else if (top == "templates") {
            doc.kind = Kind::Template;
        } else if (top == "scenes") {
            // Scenes load on request; only files directly in scenes/ can be named.
            if (rel.find('/', top.size() + 1) != std::string::npos)
                sink.Report(rel, "/", "scene files go directly in scenes/");
            continue;
        } else {
            sink.Report(rel, "/", "not a content location: files go under assets/, resources/, templates/ or scenes/");
            continue;
        }
        std::string text;
        if (!content::ReadTextFile(path, text)) {
            sink.Report(rel, "/", "the file cannot be read");
            continue;
        }
        if (!content::ParseDocument(text, rel, sink, doc.json)) continue;
        docs.push_back(std::move(doc));
    }

    // Everything that can be referenced exists before any field is read.
    std::vector<PendingAsset> pending;
    // These pointers, and the field pointers inside `pending`, refer into docs, so docs must not
    // grow from here on and must outlive the field passes.
    std::vector<const Doc*> templateDocs;
    for (auto& d : docs) {
        if (d.kind == Kind::Assets)
            CreateAssets(d.json, d.file, d.resourcePath, d.stem, pending, sink);
        else
            templateDocs.push_back(&d);
    }
    // A template is built after the templates it instances. An instance that would make a template contain
    // itself is reported instead of followed: in this order it names a template that is not built yet.
    std::map<std::string, size_t, std::less<>> docOfId;
    for (size_t i = 0; i < templateDocs.size(); ++i)
        if (const Json* id = Member(templateDocs[i]->json, "id"); id && id->is_string())
            docOfId.emplace(id->get<std::string>(), i);
    // Filled by a depth-first walk with its own stack, each template after those it uses: if A
    // uses B and B uses C, the order is C, B, A.
    std::vector<size_t> order;
    std::vector<int> state(templateDocs.size(), 0);  // 0 unseen, 1 being visited, 2 ordered
    std::vector<std::pair<size_t, size_t>> stack;    // doc, next use to visit
    std::vector<std::vector<content::TemplateUse>> uses(templateDocs.size());
    for (size_t i = 0; i < templateDocs.size(); ++i) uses[i] = content::TemplateUses(templateDocs[i]->json, "");
    for (size_t start = 0; start < templateDocs.size(); ++start) {
        if (state[start]) continue;
        state[start] = 1;
        stack.push_back({start, 0});
        while (!stack.empty()) {
            // References into the top stack entry. The push_back below can move the entries, so
            // neither name may be used after it.
            auto& [doc, next] = stack.back();
            if (next == uses[doc].size()) {
                state[doc] = 2;
                order.push_back(doc);
                stack.pop_back();
                continue;
            }
            auto it = docOfId.find(uses[doc][next++].id);
            // Ids that belong to no template file are passed over here and left to the lookup
            // during building. State 1 means the template is already on the current path, a cycle,
            // and is not entered again.
            if (it != docOfId.end() && state[it->second] == 0) {
                state[it->second] = 1;
                stack.push_back({it->second, 0});
            }
        }
    }
    // The inverse of `order`: rank[doc] is the place at which that document is built.
    std::vector<size_t> rank(templateDocs.size());
    for (size_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
    std::vector<std::unique_ptr<content::ObjectTreeBuilder>> builders;
    std::vector<Ref<SceneObject>> roots(templateDocs.size());
    for (size_t doc : order) {
        // `doc` is captured by value because the builder holding this lookup outlives the
        // iteration.
        auto lookup = [this, &docOfId, &rank, doc](std::string_view id, std::string& why) -> SceneObject* {
            // If A and B use each other and the walk starts at A, B gets rank 0 and A rank 1. B's
            // instance of A is refused since 1 >= 0, while A's instance of B is allowed. Equal
            // ranks catch a template that instances itself.
            if (auto it = docOfId.find(id); it != docOfId.end() && rank[it->second] >= rank[doc]) {
                why = "template '" + std::string(id) + "' contains itself through this instance";
                return nullptr;
            }
            return FindTemplate(id, why);
        };
        auto b = StartTemplate(templateDocs[doc]->json, templateDocs[doc]->file, sink, lookup);
        if (!b) continue;
        b->CreateObjects(SIZE_MAX);
        // Registered at once, because FindTemplate searches templates_ when a later template
        // instances this one.
        for (auto& r : b->Roots()) {
            templates_.push_back(r);
            roots[doc] = r;
        }
        builders.push_back(std::move(b));
    }
    // By now the assets and template objects exist, so references resolve whichever file they
    // point to.
    ReadAssetFields(pending, sink);
    for (auto& b : builders) b->ReadFields(SIZE_MAX);
    // Runs after both field passes, so an asset's OnLoaded can look at other assets and templates
    // with their fields filled in. The Ref is checked again because an earlier OnLoaded may have
    // destroyed the asset.
    for (auto& p : pending)
        if (auto* a = p.asset.Get()) a->OnLoaded();
    // Rebuilt from `roots` to go from build order to sorted file order, leaving out documents that
    // gave no object.
    templates_.clear();
    for (auto& r : roots)
        if (r) templates_.push_back(r);

    ReadBuildList(sink);
    return sink.Count() == 0;
}

// The same create, read and notify passes as LoadContent, for one document. Its assets may refer
// to each other in any order, because they are created before any field is read. Returns those
// still alive; an unreadable document gives an empty list.
std::vector<DataAsset*> AssetDatabase::AddAssetDocument(std::string_view text, const std::string& file,
                                                        const std::string& resourcePath) {
    ProblemSink sink(&problems_);
    Json doc;
    if (!content::ParseDocument(text, file, sink, doc)) return {};
    std::vector<PendingAsset> pending;
    std::string stem = fs::path(file).stem().string();
    CreateAssets(doc, file, resourcePath, stem.empty() ? file : stem, pending, sink);
    ReadAssetFields(pending, sink);
    std::vector<DataAsset*> made;
    for (auto& p : pending)
        if (auto* a = p.asset.Get()) {
            a->OnLoaded();
            made.push_back(a);
        }
    return made;
}

SceneObject* AssetDatabase::AddTemplateDocument(std::string_view text, const std::string& file) {
    ProblemSink sink(&problems_);
    Json doc;
    if (!content::ParseDocument(text, file, sink, doc)) return nullptr;
    std::string ownId;
    if (const Json* id = doc.is_object() ? Member(doc, "id") : nullptr; id && id->is_string())
        ownId = id->get<std::string>();
    // The new root joins templates_ only after Finish, so without this test an instance of the
    // document's own id would get a misleading reason from FindTemplate. Capturing ownId by
    // reference works because the builder does not outlive this call.
    auto builder = StartTemplate(doc, file, sink, [this, &ownId](std::string_view id, std::string& why) {
        if (id == ownId) {
            why = "template '" + ownId + "' contains itself through this instance";
            return static_cast<SceneObject*>(nullptr);
        }
        return FindTemplate(id, why);
    });
    if (!builder) return nullptr;
    builder->Finish();
    if (builder->Roots().empty()) return nullptr;
    templates_.push_back(builder->Roots().front());
    return builder->Roots().front().Get();
}

void AssetDatabase::CreateAssets(const Json& doc, const std::string& file, const std::string& resourcePath,
                                 const std::string& defaultName, std::vector<PendingAsset>& out, ProblemSink& sink) {
    // The pointer passed on locates the asset within the file: "/0" for the first list entry,
    // empty for a document that is itself one asset.
    if (doc.is_array()) {
        // Assets of a list are named after their ids unless they say otherwise.
        for (size_t i = 0; i < doc.size(); ++i)
            CreateAsset(doc[i], file, "/" + std::to_string(i), resourcePath, {}, out, sink);
    } else if (doc.is_object()) {
        CreateAsset(doc, file, "", resourcePath, defaultName, out, sink);
    } else {
        sink.Report(file, "/", "expected an asset {\"id\", \"type\", \"name\", \"fields\"} or a list of assets");
    }
}

// Checks everything it needs before creating anything. A bad id or type ends the call with a
// report and no asset; an unknown key, a bad name or bad fields are reported and the asset is
// still made.
void AssetDatabase::CreateAsset(const Json& j, const std::string& file, const std::string& p,
                                const std::string& resourcePath, const std::string& defaultName,
                                std::vector<PendingAsset>& out, ProblemSink& sink) {
    if (!j.is_object()) return sink.Report(file, p, "expected an asset {\"id\", \"type\", \"name\", \"fields\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "id" && it.key() != "type" && it.key() != "name" && it.key() != "fields")
            sink.Report(file, p + "/" + content::PointerSegment(it.key()), "unknown key '" + it.key() + "'");
    const Json* id = Member(j, "id");
    if (!id || !id->is_string() || id->get<std::string>().empty())
        return sink.Report(file, p + "/id", "an asset needs a non-empty \"id\"");
    const Json* typeName = Member(j, "type");
    if (!typeName || !typeName->is_string()) return sink.Report(file, p + "/type", "an asset needs a \"type\" name");
    auto tname = typeName->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(tname);
    static const TypeInfo* assetType = TypeRegistry::Of<DataAsset>();
    if (!type) return sink.Report(file, p + "/type", "unknown type '" + tname + "'");
    if (!assetType || !type->IsA(*assetType))
        return sink.Report(file, p + "/type", "'" + tname + "' is not a data asset type");
    if (type->IsAbstract()) return sink.Report(file, p + "/type", "'" + tname + "' cannot be created");
    // The name comes from "name" if that is a string, else from the default (the file's stem),
    // else from the id. List entries get an empty default and so fall to the id.
    std::string name = defaultName.empty() ? id->get<std::string>() : defaultName;
    if (const Json* v = Member(j, "name")) {
        if (v->is_string())
            name = v->get<std::string>();
        else
            sink.Report(file, p + "/name", "expected a string");
    }
    const Json* fields = Member(j, "fields");
    if (fields && !fields->is_object()) {
        sink.Report(file, p + "/fields", "expected an object of fields");
        fields = nullptr;
    }

    auto made = type->CreateAs<DataAsset>();
    if (!made) return sink.Report(file, p + "/type", "'" + tname + "' cannot be created");
    // The runtime takes ownership; from here on the database holds only references and the raw
    // pointer serves this call.
    DataAsset* asset = rt_.AddAsset(std::move(made));
    asset->SetName(std::move(name));
    asset->SetContentId(id->get<std::string>());
    asset->SetSourceFile(file);
    // A duplicate id does not undo the creation: the asset still gets its resource path and its
    // fields.
    if (!ids_.Add(asset->ContentId(), asset)) sink.Report(file, p + "/id", "duplicate id '" + asset->ContentId() + "'");
    // Assets from one list file share a resource path and are kept under it in list order.
    if (!resourcePath.empty()) resources_[resourcePath].emplace_back(asset);
    // Only list entries are recorded, so PointerOf returns an empty string for an asset that is a
    // whole document.
    if (!p.empty()) pointers_[asset->InstanceId()] = p;
    // `fields` points into the caller's JSON, which must stay alive until ReadAssetFields has run.
    out.push_back({Ref<DataAsset>(asset), type, fields, file, p + "/fields"});
}

void AssetDatabase::ReadAssetFields(std::vector<PendingAsset>& pending, ProblemSink& sink) {
    for (auto& p : pending) {
        DataAsset* a = p.asset.Get();
        // An asset without usable fields keeps its type's defaults; the callers still invoke its
        // OnLoaded.
        if (!a || !p.fields) continue;
        content::ContentReadContext ctx(ids_, sink, p.file, p.pointer);
        detail::ReadFieldObject(p.type->AllFields(), static_cast<Object*>(a), *p.fields, ctx);
    }
}

SceneObject* AssetDatabase::FindTemplate(std::string_view id, std::string& why) const {
    // The id table also holds assets, so a hit is not enough: the object must be in templates_
    // too. The two failures give different reasons, and `why` is untouched on success.
    Object* found = ids_.Find(id);
    if (!found) {
        why = "unknown template '" + std::string(id) + "'";
        return nullptr;
    }
    for (auto& t : templates_)
        if (t.Get() == found) return t.Get();
    why = "'" + std::string(id) + "' is not a template";
    return nullptr;
}

std::unique_ptr<content::ObjectTreeBuilder> AssetDatabase::StartTemplate(const Json& doc, const std::string& file,
                                                                         ProblemSink& sink,
                                                                         content::TemplateLookup lookup) {
    if (!doc.is_object()) {
        sink.Report(file, "/", "expected a template: one root object");
        return nullptr;
    }
    const Json* id = Member(doc, "id");
    if (!id || !id->is_string() || id->get<std::string>().empty()) {
        sink.Report(file, "/id", "a template needs a non-empty \"id\"");
        return nullptr;
    }
    // The objects go into the separate holder scene. The caller drives the builder from here:
    // LoadContent creates objects and reads fields in two passes, AddTemplateDocument calls
    // Finish.
    auto builder = std::make_unique<content::ObjectTreeBuilder>(rt_, *templateHolder_, ids_, sink, file);
    builder->SetTemplates(std::move(lookup));
    builder->AddRoot(doc, "");
    return builder;
}

void AssetDatabase::ReadBuildList(ProblemSink& sink) {
    const std::string file = "scenes.json";
    std::string text;
    if (!content::ReadTextFile(root_ / file, text)) return sink.Report(file, "/", "the build list is missing");
    Json doc;
    if (!content::ParseDocument(text, file, sink, doc)) return;
    if (!doc.is_object()) return sink.Report(file, "/", "expected {\"scenes\": [scene names in build order]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes")
            sink.Report(file, "/" + content::PointerSegment(it.key()), "unknown key '" + it.key() + "'");
    const Json* scenes = Member(doc, "scenes");
    if (!scenes || !scenes->is_array()) return sink.Report(file, "/scenes", "expected a list of scene names");
    // Holds the valid names met so far, to detect repeats.
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& v = (*scenes)[i];
        std::string p = "/scenes/" + std::to_string(i);
        if (!v.is_string()) {
            sink.Report(file, p, "expected a scene name");
            buildList_.emplace_back();  // keeps the build indices of the scenes after it
            continue;
        }
        auto name = v.get<std::string>();
        // Added before the checks, so a refused, repeated or missing scene still takes its index.
        // In ["Menu", 5, "Level"] the number leaves an empty entry and "Level" stays at index 2.
        buildList_.push_back(name);
        std::string sceneFile = SceneFile(name);
        std::error_code ec;
        if (sceneFile.empty())
            sink.Report(file, p, "'" + name + "' cannot be a scene file name");
        else if (!seen.insert(name).second)
            sink.Report(file, p, "scene '" + name + "' is listed twice");
        else if (!fs::is_regular_file(root_ / sceneFile, ec))
            sink.Report(file, p, "scene file '" + sceneFile + "' is missing");
    }
}

std::string AssetDatabase::PointerOf(const DataAsset& asset) const {
    auto it = pointers_.find(asset.InstanceId());
    return it == pointers_.end() ? std::string() : it->second;
}

int AssetDatabase::BuildIndexOf(std::string_view name) const {
    // Empty entries stand in for list items that were not strings, and an empty name must not
    // match them.
    if (name.empty()) return -1;
    // A scene listed twice resolves to its first index.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string AssetDatabase::SceneFile(std::string_view name) {
    // An empty result means the name was refused, and ReadBuildList tests for it. "Level 1" gives
    // "scenes/Level 1.json".
    if (!IsPlainName(name)) return {};
    return "scenes/" + std::string(name) + ".json";
}

}  // namespace engine
