/*
 * Turns authored JSON into dormant scene objects in two phases. Queue flattens each object tree
 * into entries with parents ahead of children. CreateObjects then makes an object or a template
 * instance per entry, registers ids in an IdScope and puts field values on a pending list.
 * ReadFields works through that list once every object exists, so a reference may name an object
 * that comes later in the file. Both phases take a budget and remember their position, so a load
 * can be spread over several calls. Bad input goes to a ProblemSink and is skipped while the rest
 * carries on.
 */
#include "engine/content/ContentReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine::content {

// The text is logged before the problem is moved into the kept list. The count grows with or
// without such a list. An empty pointer becomes "/", so a problem with the whole document still
// shows a place.
void ProblemSink::Report(const std::string& file, std::string pointer, std::string reason) {
    ContentProblem p{file, pointer.empty() ? "/" : std::move(pointer), std::move(reason)};
    Log::Write(LogLevel::Error, p.Text());
    if (keep_) keep_->push_back(std::move(p));
    ++count_;
}

std::string PointerSegment(std::string_view key) { return engine::PointerSegment(key); }

// Binary mode keeps the bytes as they are in the file. `out` is assigned only on success. An empty
// file counts as read and gives an empty text, which ParseDocument then reports as malformed.
bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(ss).str();
    return true;
}

// Turns the parser's exception into a report, so callers only test the result. `out` is assigned
// after a complete parse and keeps its old value on failure.
bool ParseDocument(std::string_view text, const std::string& file, ProblemSink& sink, Json& out) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." -> "parse error at ..."
        if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        sink.Report(file, "/", "malformed JSON: " + what);
        return false;
    }
}

// The result points into `doc`, which must outlive it. Unknown keys are reported but do not stop
// the load. Whether "objects" is really a list is left to AddRootList.
const Json* SceneObjects(const Json& doc, const std::string& file, ProblemSink& sink) {
    if (!doc.is_object()) {
        sink.Report(file, "/", "expected a scene {\"objects\": [...]}");
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") sink.Report(file, "/" + PointerSegment(it.key()), "unknown key '" + it.key() + "'");
    auto objects = doc.find("objects");
    if (objects == doc.end()) {
        sink.Report(file, "/objects", "a scene needs a list of \"objects\"");
        return nullptr;
    }
    return &*objects;
}

// The first holder of an id keeps it: a second Add returns false and changes nothing. An id the
// outer scope can find is refused too, so a scene cannot hide an id of the loaded content.
bool IdScope::Add(const std::string& id, Object* object) {
    if (outer_ && outer_->Find(id)) return false;
    return ids_.try_emplace(id, Ref<Object>(object)).second;
}

Object* IdScope::Find(std::string_view id) const {
    auto it = ids_.find(id);
    // An entry in this scope ends the search even when its reference yields null; the outer scope
    // is asked only about ids that have no entry here.
    if (it != ids_.end()) return it->second.Get();
    return outer_ ? outer_->Find(id) : nullptr;
}

// Joins the place of the value in its file with the place inside the value. With base
// "/objects/0/transform" and inner pointer "/position" the report names
// "/objects/0/transform/position"; an inner "/" means the value itself, so the base is used
// without a trailing slash.
void ContentReadContext::Error(std::string_view reason) {
    std::string p = Pointer();
    sink_.Report(file_, p == "/" ? base_ : base_ + p, std::string(reason));
}

// ---- object trees ----

namespace {
const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
}  // namespace

// Lists the templates a tree names, in document order, without creating anything. Malformed parts
// are passed over silently, because Queue and FindTemplate report them when the tree is built. The
// depth limit is the one Queue uses, so no use is listed that the builder would not reach.
std::vector<TemplateUse> TemplateUses(const Json& root, const std::string& pointer) {
    std::vector<TemplateUse> uses;
    struct Item {
        const Json* json;
        std::string pointer;
        int depth;
    };
    std::vector<Item> stack{{&root, pointer, 0}};
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        if (!item.json->is_object() || item.depth >= ObjectTreeBuilder::kMaxDepth) continue;
        if (const Json* t = Member(*item.json, "template"); t && t->is_string())
            uses.push_back({t->get<std::string>(), item.pointer + "/template"});
        const Json* children = Member(*item.json, "children");
        if (!children || !children->is_array()) continue;
        // Pushed last to first, so that the first child is popped first. Testing before the
        // decrement keeps the unsigned index from wrapping when the list is empty.
        for (size_t i = children->size(); i-- > 0;)
            stack.push_back({&(*children)[i], item.pointer + "/children/" + std::to_string(i), item.depth + 1});
    }
    return uses;
}

namespace {
// Reads an override: an id of a part of the template names that part's copy in this instance.
class InstanceReadContext : public ContentReadContext {
public:
    // The clone map is held by reference: the Instance that owns it must outlive this context. In
    // ReadFields the pending entry keeps it alive.
    InstanceReadContext(const CloneContext& map, const IdScope& ids, ProblemSink& sink, std::string file,
                        std::string base)
        : ContentReadContext(ids, sink, std::move(file), std::move(base)), map_(map) {}
    // The id is looked up as usual and the result then passed through the clone map. An unknown id
    // stays null and never reaches the map.
    Object* FindById(std::string_view id) override {
        Object* found = ContentReadContext::FindById(id);
        return found ? map_.Map(found) : nullptr;
    }

private:
    const CloneContext& map_;
};

// Counts the root and all its descendants, so a lone object gives 1. An explicit stack keeps the
// depth of the tree off the call stack.
size_t CountObjects(const SceneObject& root) {
    size_t count = 0;
    std::vector<const SceneObject*> stack{&root};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++count;
        for (auto* child : o->GetTransform().Children()) stack.push_back(&child->Owner());
    }
    return count;
}

// Visits an object, then its components, then each child's subtree. CreateObject registers part
// ids in this order, so when two parts would get the same id the earlier one keeps it.
template <class Fn>
void ForEachInTree(const SceneObject& o, Fn&& fn) {
    fn(static_cast<const Object&>(o));
    for (auto& c : o.Components()) fn(static_cast<const Object&>(*c));
    for (auto* child : o.GetTransform().Children()) ForEachInTree(child->Owner(), fn);
}
}  // namespace

// Only queues; CreateObjects does the making. A parent of -1 marks a root. The index in each
// pointer is the place in the list, so it stays right when an earlier element is rejected.
void ObjectTreeBuilder::AddRootList(const Json& list, const std::string& pointer) {
    if (!list.is_array()) return Report(pointer, "expected a list of objects");
    for (size_t i = 0; i < list.size(); ++i) Queue(list[i], pointer + "/" + std::to_string(i), -1, 0);
}

void ObjectTreeBuilder::AddRoot(const Json& entry, const std::string& pointer) { Queue(entry, pointer, -1, 0); }

// Appends the tree to entries_ in document order, each parent before its children. CreateObject
// depends on this, since it attaches an object to a parent that must already be made. A rejected
// element takes its whole subtree with it, because its children are never pushed.
void ObjectTreeBuilder::Queue(const Json& root, const std::string& rootPointer, int rootParent, int rootDepth) {
    // Depth first without recursion, so a deep tree in a broken file cannot exhaust the stack.
    struct Item {
        const Json* json;
        std::string pointer;
        int parent;
        int depth;
    };
    std::vector<Item> stack{{&root, rootPointer, rootParent, rootDepth}};
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        const Json& j = *item.json;
        if (!j.is_object()) {
            Report(item.pointer, "expected an object");
            continue;
        }
        // The root has depth 0, so depths up to kMaxDepth - 1 are accepted. The first object
        // beyond that is reported once and nothing below it is looked at.
        if (item.depth >= kMaxDepth) {
            Report(item.pointer, "the hierarchy is deeper than " + std::to_string(kMaxDepth) + " levels");
            continue;
        }
        int index = static_cast<int>(entries_.size());
        // Entries keep pointers into the JSON, as the pending fields do later, so the document
        // must stay alive and unchanged until ReadFields is done.
        entries_.push_back({&j, item.parent, item.pointer});
        // Counts the components written in this document only; those an instance copies from its
        // template are not included.
        if (const Json* comps = Member(j, "components"); comps && comps->is_array())
            componentEstimate_ += comps->size();
        const Json* children = Member(j, "children");
        if (!children) continue;
        if (!children->is_array()) {
            Report(item.pointer + "/children", "expected a list of objects");
            continue;
        }
        // Children carry the index of this entry as their parent. If entry 0 has children A and B,
        // B is pushed first and A popped first: A becomes entry 1, A's descendants follow, then
        // comes B, and both A and B have parent 0.
        for (size_t i = children->size(); i-- > 0;)
            stack.push_back({&(*children)[i], item.pointer + "/children/" + std::to_string(i), index, item.depth + 1});
    }
}

// Makes up to `budget` entries and returns how many it made. Five entries with a budget of 2 give
// 2, 2, 1 and then 0. An instance counts as one, however many objects its template holds.
size_t ObjectTreeBuilder::CreateObjects(size_t budget) {
    size_t done = 0;
    while (nextEntry_ < entries_.size() && done < budget) {
        CreateObject(entries_[nextEntry_++]);
        ++done;
    }
    return done;
}

// The order of steps matters: the object exists before its id is registered, ids of template parts
// are registered before overrides look them up, and overrides are resolved before the entry's own
// components are added. Apart from the object itself, a bad member is reported and left out
// without dropping the others.
void ObjectTreeBuilder::CreateObject(Entry& e) {
    const Json& j = *e.json;
    const std::string& p = e.pointer;
    // The presence of the key decides, not its value. An entry with an invalid template is still
    // treated as an instance, so its "overrides" are not reported as unknown; they are just not
    // applied.
    const bool isInstance = Member(j, "template") != nullptr;
    // One pass finds every known member and reports the others, in document order.
    enum Key { kTemplate, kId, kName, kTag, kLayer, kActive, kTransform, kComponents, kOverrides, kChildren, kKeys };
    // The names must stand in the order of the enum, because the position found here is used as
    // the Key.
    static constexpr std::string_view kNames[kKeys] = {"template", "id",        "name",       "tag",       "layer",
                                                       "active",   "transform", "components", "overrides", "children"};
    const Json* member[kKeys] = {};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // A name that is not found gives the end of the array, so k equals kKeys and the key is
        // reported. "overrides" on an entry without "template" is reported the same way.
        auto k = static_cast<size_t>(std::find(std::begin(kNames), std::end(kNames), key) - std::begin(kNames));
        if (k < kKeys && (isInstance || k != kOverrides)) {
            member[k] = &*it;
            continue;
        }
        Report(p + "/" + PointerSegment(key), "unknown key '" + key + "'");
    }

    std::string id;
    if (const Json* v = member[kId]) {
        if (v->is_string() && !v->get<std::string>().empty())
            id = v->get<std::string>();
        else
            Report(p + "/id", "expected a non-empty id string");
    }
    // The fallback name is the id, or "Object" without one. An instance is renamed only when the
    // entry has a "name" key.
    std::string name = id.empty() ? "Object" : id;
    if (const Json* v = member[kName]) {
        if (v->is_string())
            name = v->get<std::string>();
        else
            Report(p + "/name", "expected a string");
    }

    // The parent has a lower index and was created earlier, so its `made` is set. That holds for a
    // parent whose template failed too, since it became an empty object.
    Transform* parent = e.parent >= 0 ? &entries_[static_cast<size_t>(e.parent)].made->GetTransform() : nullptr;
    SceneObject* original = nullptr;
    std::shared_ptr<Instance> instance;
    SceneObject* made = nullptr;
    if (isInstance) {
        original = FindTemplate(j, p);
        if (original) {
            // Shared with the pending entries made from this instance, so the clone map lives on
            // until their fields are read.
            instance = std::make_shared<Instance>();
            made = rt_.CloneDormantTree(*original, parent, scene_, instance->map, instance->components);
            if (member[kName]) made->SetName(name);
            // An entry without a type tells ReadFields to copy the template's field values. It is
            // queued ahead of the overrides; the other way round, the copy would come after them
            // and could undo their changes.
            pending_.push_back({{}, nullptr, nullptr, p, instance});
        }
    }
    // An instance whose template is missing stays as an empty object, so its children and the
    // references to it still load.
    if (!made) made = &rt_.CreateDormantObject(std::move(name), parent, scene_);
    SceneObject& o = *made;
    e.made = &o;
    if (!parent) roots_.emplace_back(&o);
    // Without an id on the instance, its copied parts are not registered either, so no reference
    // can name them through this scope.
    if (!id.empty()) {
        o.SetContentId(id);
        if (!ids_.Add(id, &o)) Report(p + "/id", "duplicate id '" + id + "'");
        // The copies of the template's parts answer to "<instance id>/<part id>". The parts of a template
        // that is itself an instance keep the names they have in the template it instances.
        if (instance)
            ForEachInTree(*original, [&](const Object& part) {
                Object* copy = instance->map.Map(const_cast<Object*>(&part));
                // Skips parts without an id and parts that were not copied. The template's root is
                // skipped because its copy already has the instance's own id.
                if (part.ContentId().empty() || copy == &part || &part == original) return;
                std::string_view local = part.ContentId();
                // Strips the template's own id from the front. For instance "b" of template "a",
                // part "a/gun" becomes "b/gun" and not "b/a/gun", while a part called plain "gun"
                // also becomes "b/gun". The test for '/' keeps an id such as "ab/gun" whole.
                if (std::string_view own = original->ContentId();
                    local.size() > own.size() && local.starts_with(own) && local[own.size()] == '/')
                    local.remove_prefix(own.size() + 1);
                std::string partId = id + "/" + std::string(local);
                copy->SetContentId(partId);
                // Reported at the instance's id, because the part itself has no place in this
                // file.
                if (!ids_.Add(partId, copy)) Report(p + "/id", "duplicate id '" + partId + "'");
            });
    }
    if (const Json* v = member[kTag]) {
        if (v->is_string() && !v->get<std::string>().empty())
            o.SetTag(v->get<std::string>());
        else
            Report(p + "/tag", "expected a non-empty string");
    }
    if (const Json* v = member[kLayer]) {
        // A huge unsigned value reads as negative here, so it fails the range test too.
        if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() <= 31)
            o.SetLayer(static_cast<int>(v->get<int64_t>()));
        else
            Report(p + "/layer", "expected a layer number from 0 to 31");
    }
    if (const Json* v = member[kActive]) {
        if (v->is_boolean())
            o.SetActive(v->get<bool>());
        else
            Report(p + "/active", "expected a bool");
    }
    if (const Json* v = member[kTransform]) ReadTransform(o, *v, p + "/transform");
    // An instance's own components come after the template's, so overrides never name them.
    if (const Json* v = member[kOverrides]; v && instance) ReadOverrides(*v, p + "/overrides", o, *original, instance);
    if (const Json* v = member[kComponents]) {
        if (!v->is_array()) {
            Report(p + "/components", "expected a list of components");
        } else {
            for (size_t i = 0; i < v->size(); ++i) CreateComponent(o, (*v)[i], p + "/components/" + std::to_string(i));
        }
    }
}

// Expects the "template" key to be present. Every failure is reported here and returns null, upon
// which CreateObject makes an empty object instead.
SceneObject* ObjectTreeBuilder::FindTemplate(const Json& j, const std::string& p) {
    const Json* t = Member(j, "template");
    if (!t->is_string() || t->get<std::string>().empty()) {
        Report(p + "/template", "expected a template id");
        return nullptr;
    }
    // This reason stands when no lookup was set; a lookup that fails can replace it with its own.
    std::string why = "templates cannot be instanced here";
    SceneObject* original = templates_ ? templates_(t->get<std::string>(), why) : nullptr;
    if (!original) {
        Report(p + "/template", why);
        return nullptr;
    }
    // Counts the template as built, so instances nested in it count in full: a root with ten
    // instances of 100 objects each makes 1001. A count equal to the limit passes. The limit
    // applies to each instance, not to the document.
    if (const size_t count = CountObjects(*original); count > kMaxInstanceObjects) {
        Report(p + "/template", "template '" + t->get<std::string>() + "' expands to " + std::to_string(count) +
                                    " objects, more than the " + std::to_string(kMaxInstanceObjects) +
                                    " one instance may copy");
        return nullptr;
    }
    return original;
}

// Finds the component each key means and queues its fields; no value is read here, since an
// override may refer to objects that do not exist yet.
void ObjectTreeBuilder::ReadOverrides(const Json& j, const std::string& p, SceneObject& copy,
                                      const SceneObject& original, const std::shared_ptr<Instance>& instance) {
    if (!j.is_object()) return Report(p, "expected an object of component ids or type names to their changed fields");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string pointer = p + "/" + PointerSegment(key);
        // A component id of the template names that component; a type name names the first component of
        // that type in the instance, root first.
        Component* target = nullptr;
        // The id may belong to a component outside this template. The map then gives back the same
        // component, and the key is tried as a type name instead, so an override never changes
        // something outside the instance.
        if (auto* part = dynamic_cast<Component*>(ids_.Find(key)))
            if (Object* mapped = instance->map.Map(part); mapped != part) target = static_cast<Component*>(mapped);
        if (const TypeInfo* type = target ? nullptr : TypeRegistry::Find(key)) {
            std::vector<Component*> all = copy.GetComponentsInChildren<Component>(true);
            for (Component* c : all) {
                const TypeInfo* of = TypeRegistry::Of(*c);
                // A derived type matches as well, so a key naming a base type picks the first
                // component that derives from it.
                if (of && of->IsA(*type)) {
                    target = c;
                    break;
                }
            }
        }
        if (!target) {
            Report(pointer, "template '" + original.ContentId() + "' has no component '" + key + "'");
            continue;
        }
        if (!it->is_object()) {
            Report(pointer, "expected an object of fields");
            continue;
        }
        // Uses the component's actual type and not the one named by the key, so a key naming a
        // base type can still set fields of the derived type. Two keys that reach the same
        // component are both queued and read in turn.
        pending_.push_back({Ref<Component>(target), TypeRegistry::Of(*target), &*it, pointer, instance});
    }
}

// Read at once and not queued, as a transform holds no references. Each value starts from the
// current one, so a key that is left out, or a part the codec does not write, keeps what the
// object already has.
void ObjectTreeBuilder::ReadTransform(SceneObject& o, const Json& j, const std::string& pointer) {
    if (!j.is_object()) return Report(pointer, "expected an object {\"position\", \"rotation\", \"scale\"}");
    Transform& t = o.GetTransform();
    ContentReadContext ctx(ids_, sink_, file_, pointer);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Puts the key on the context's pointer, so an error inside the codec names
        // "/transform/position" and not just the transform. Each Push needs the Pop at the end of
        // the loop, or later keys would be reported under earlier ones.
        ctx.Push(key);
        if (key == "position") {
            Vec3 v = t.LocalPosition();
            FieldCodec<Vec3>::Read(v, *it, ctx);
            t.SetLocalPosition(v);
        } else if (key == "rotation") {
            Quat q = t.LocalRotation();
            FieldCodec<Quat>::Read(q, *it, ctx);
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 v = t.LocalScale();
            FieldCodec<Vec3>::Read(v, *it, ctx);
            t.SetLocalScale(v);
        } else {
            Report(pointer + "/" + PointerSegment(key), "unknown key '" + key + "'");
        }
        ctx.Pop();
    }
}

// Problems with the type return before anything is attached to the object. After that the
// component stays, and a bad id, enabled flag or field list costs only that member.
void ObjectTreeBuilder::CreateComponent(SceneObject& o, const Json& j, const std::string& p) {
    if (!j.is_object()) return Report(p, "expected a component {\"type\", \"id\", \"enabled\", \"fields\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields")
            Report(p + "/" + PointerSegment(it.key()), "unknown key '" + it.key() + "'");
    const Json* typeName = Member(j, "type");
    if (!typeName || !typeName->is_string()) return Report(p + "/type", "a component needs a \"type\" name");
    auto name = typeName->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(name);
    // Looked up once for all components. If it is null, the test below refuses every type.
    static const TypeInfo* componentType = TypeRegistry::Of<Component>();
    if (!type) return Report(p + "/type", "unknown type '" + name + "'");
    if (!componentType || !type->IsA(*componentType))
        return Report(p + "/type", "'" + name + "' is not a component type");
    if (type->IsAbstract()) return Report(p + "/type", "'" + name + "' cannot be created");
    auto made = type->CreateAs<Component>();
    if (!made) return Report(p + "/type", "'" + name + "' cannot be created");
    // The plain pointer is taken before ownership moves to the object, since `made` is empty
    // afterwards.
    Component* component = made.get();
    component->SetName(o.Name());
    o.AddComponent(std::move(made));

    if (const Json* v = Member(j, "id")) {
        if (v->is_string() && !v->get<std::string>().empty()) {
            auto id = v->get<std::string>();
            component->SetContentId(id);
            if (!ids_.Add(id, component)) Report(p + "/id", "duplicate id '" + id + "'");
        } else {
            Report(p + "/id", "expected a non-empty id string");
        }
    }
    if (const Json* v = Member(j, "enabled")) {
        // Only a Behaviour can be switched on and off; for other components the key is reported
        // even when its value is a bool.
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (!behaviour)
            Report(p + "/enabled", "'" + name + "' has no enabled flag");
        else if (!v->is_boolean())
            Report(p + "/enabled", "expected a bool");
        else
            behaviour->SetEnabled(v->get<bool>());
    }
    // Queued with a null instance, so ReadFields resolves the ids in these fields as written and
    // not through a clone map.
    if (const Json* v = Member(j, "fields")) {
        if (!v->is_object())
            Report(p + "/fields", "expected an object of fields");
        else
            pending_.push_back({Ref<Component>(component), type, v, p + "/fields", nullptr});
    }
}

// Handles up to `budget` pending entries in the order they were queued and returns how many it
// took. 0 can mean that all is read, but also that objects are still to be made, so CreateObjects
// has to finish first.
size_t ObjectTreeBuilder::ReadFields(size_t budget) {
    // References may name any object of the tree: fields wait until every object exists.
    if (!ObjectsDone()) return 0;
    size_t done = 0;
    // Keeps the field list of the last type, so a run of components of one type collects it once.
    // It is local and starts afresh with each call.
    const TypeInfo* listed = nullptr;
    std::vector<const FieldInfo*> fields;
    while (nextPending_ < pending_.size() && done < budget) {
        auto& f = pending_[nextPending_++];
        ++done;
        // The copy of a whole instance's template values counts as one step of the budget.
        if (!f.type) {
            Runtime::CopyClonedFields(f.instance->components, f.instance->map);
            continue;
        }
        Component* c = f.component.Get();
        // The component may have been destroyed since it was queued, as calls can be spread out.
        // Its entry is dropped without a report but has used up its step.
        if (!c) continue;
        if (f.type != listed) {
            listed = f.type;
            fields = f.type->AllFields();
        }
        // Overrides carry an instance: an id of a template part in them must lead to this
        // instance's copy, where the plain context would return the template's own object.
        if (f.instance) {
            InstanceReadContext ctx(f.instance->map, ids_, sink_, file_, f.pointer);
            detail::ReadFieldObject(fields, static_cast<Object*>(c), *f.fields, ctx);
        } else {
            ContentReadContext ctx(ids_, sink_, file_, f.pointer);
            detail::ReadFieldObject(fields, static_cast<Object*>(c), *f.fields, ctx);
        }
    }
    return done;
}

}  // namespace engine::content
