// The pieces every content loader shares: file reading and parsing with located errors, id scopes that
// references resolve through, and the builder that turns JSON object trees into dormant scene objects.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine::content {

// Logs every problem as one error line and keeps it when asked.
class ProblemSink {
public:
    explicit ProblemSink(std::vector<ContentProblem>* keep = nullptr) : keep_(keep) {}
    void Report(const std::string& file, std::string pointer, std::string reason);
    size_t Count() const { return count_; }

private:
    std::vector<ContentProblem>* keep_;
    size_t count_ = 0;
};

// Escapes one JSON pointer segment ("~" and "/").
std::string PointerSegment(std::string_view key);

bool ReadTextFile(const std::filesystem::path& path, std::string& out);
// Parses a document; a syntax error is reported at "/" with nlohmann's line and column.
bool ParseDocument(std::string_view text, const std::string& file, ProblemSink& sink, Json& out);

// The "objects" list of a scene document, or nullptr after reporting why there is none.
const Json* SceneObjects(const Json& doc, const std::string& file, ProblemSink& sink);

// Content ids that references can name: this scope's own, then the enclosing one's.
class IdScope {
public:
    explicit IdScope(const IdScope* outer = nullptr) : outer_(outer) {}
    // False when the id is already taken here or in an enclosing scope.
    bool Add(const std::string& id, Object* object);
    Object* Find(std::string_view id) const;

private:
    const IdScope* outer_;
    std::map<std::string, Ref<Object>, std::less<>> ids_;
};

// Field reading against an id scope, with problems reported under a base pointer.
class ContentReadContext : public ReadContext {
public:
    ContentReadContext(const IdScope& ids, ProblemSink& sink, std::string file, std::string base)
        : ids_(ids), sink_(sink), file_(std::move(file)), base_(std::move(base)) {}
    Object* FindById(std::string_view id) override { return ids_.Find(id); }
    void Error(std::string_view reason) override;

private:
    const IdScope& ids_;
    ProblemSink& sink_;
    std::string file_;
    std::string base_;
};

// Finds the template an instance names: its root, or nullptr with the reason it cannot be used.
using TemplateLookup = std::function<SceneObject*(std::string_view id, std::string& why)>;

// The template ids that a template or scene object tree instances, each with the pointer of its
// "template" key, in document order.
struct TemplateUse {
    std::string id;
    std::string pointer;
};
std::vector<TemplateUse> TemplateUses(const Json& root, const std::string& pointer);

// Builds JSON object trees into a scene as dormant objects: first every object with its components, then
// (once everything that can be referenced exists) every component's fields. Work is done in budgets so a
// background load can spread it over frames. The JSON must outlive the builder.
class ObjectTreeBuilder {
public:
    static constexpr int kMaxDepth = 128;
    // The most objects one template instance may copy: templates nested in templates multiply, and a few
    // levels of them would otherwise fill the memory.
    static constexpr size_t kMaxInstanceObjects = 10000;

    ObjectTreeBuilder(Runtime& rt, Scene& scene, IdScope& ids, ProblemSink& sink, std::string file)
        : rt_(rt), scene_(scene), ids_(ids), sink_(sink), file_(std::move(file)) {}

    // Where instances find their templates; without it an instance is reported.
    void SetTemplates(TemplateLookup lookup) { templates_ = std::move(lookup); }

    // Queues a list of root objects (a scene's "objects") or one root object (a template), depth first.
    void AddRootList(const Json& list, const std::string& pointer);
    void AddRoot(const Json& entry, const std::string& pointer);

    // Objects plus components still to do; a measure of the work for progress.
    size_t TotalWork() const { return entries_.size() + componentEstimate_; }
    size_t DoneWork() const { return nextEntry_ + nextPending_; }
    // Creates up to `budget` queued objects with their components; returns the work done.
    size_t CreateObjects(size_t budget);
    // Reads the fields of up to `budget` created components; returns the work done.
    size_t ReadFields(size_t budget);
    bool ObjectsDone() const { return nextEntry_ == entries_.size(); }
    bool Done() const { return ObjectsDone() && nextPending_ == pending_.size(); }
    void Finish() {
        CreateObjects(SIZE_MAX);
        ReadFields(SIZE_MAX);
    }

    // Root objects in authored order.
    const std::vector<Ref<SceneObject>>& Roots() const { return roots_; }

private:
    struct Entry {
        const Json* json;
        int parent;
        std::string pointer;
        SceneObject* made = nullptr;
    };
    // A template copied in place: its fields are copied once every object exists, then overridden.
    struct Instance {
        CloneContext map;
        Runtime::ClonedComponents components;
    };
    struct PendingFields {
        Ref<Component> component;  // empty for the step that copies an instance's template fields
        const TypeInfo* type;
        const Json* fields;
        std::string pointer;
        std::shared_ptr<Instance> instance;  // references in an override name the instance's own parts
    };
    void Report(const std::string& pointer, std::string reason) { sink_.Report(file_, pointer, std::move(reason)); }
    void Queue(const Json& entry, const std::string& pointer, int parent, int depth);
    void CreateObject(Entry& e);
    // The template an instance entry names, or nullptr after reporting why not.
    SceneObject* FindTemplate(const Json& j, const std::string& pointer);
    void ReadOverrides(const Json& j, const std::string& pointer, SceneObject& copy, const SceneObject& original,
                       const std::shared_ptr<Instance>& instance);
    void ReadTransform(SceneObject& o, const Json& j, const std::string& pointer);
    void CreateComponent(SceneObject& o, const Json& j, const std::string& pointer);

    Runtime& rt_;
    Scene& scene_;
    IdScope& ids_;
    ProblemSink& sink_;
    std::string file_;
    TemplateLookup templates_;
    std::vector<Entry> entries_;
    std::vector<PendingFields> pending_;
    std::vector<Ref<SceneObject>> roots_;
    size_t componentEstimate_ = 0;
    size_t nextEntry_ = 0;
    size_t nextPending_ = 0;
};

}  // namespace engine::content
