/*
 * Draws the developer windows over the running game: object tree, inspector, stored settings,
 * console, frame timings and the game's own debug panels. Draw rebuilds them all each frame from
 * live data, and edits go back at once. The tree and the inspector share selected_, and a log
 * subscription fills lines_ for the console. The inspector edits component fields by writing them
 * to JSON, changing the JSON and reading it back. Every Begin is matched by an End, even when the
 * window is collapsed and its contents are skipped.
 */
#include "engine/window/DebugOverlay.h"

#include <imgui.h>
#include <imgui_stdlib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/DebugPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"

namespace engine::window {

namespace {
constexpr size_t kConsoleLines = 500;

// Applies an edited field through the same reader content loading uses, so its checks apply too.
class EditContext : public ReadContext {
public:
    explicit EditContext(std::string field) : field_(std::move(field)) {}
    Object* FindById(std::string_view) override { return nullptr; }
    void Error(std::string_view reason) override { Log::Warning("Debug: field '{}' not changed: {}", field_, reason); }

private:
    std::string field_;
};

// Where a panel first opens, as fractions of the display, so the panels tile a portrait or a landscape
// window alike.
void Place(float x, float y, float w, float h) {
    constexpr float kGap = 4.f;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // FirstUseEver leaves the window alone once it has a remembered place, so moving a panel by
    // hand sticks. On a 1000 by 800 display, Place(0.5, 0.38, 0.5, 0.3) gives position 504, 308
    // and size 492 by 232, which leaves 8 units between neighbours.
    ImGui::SetNextWindowPos(ImVec2(display.x * x + kGap, display.y * y + kGap), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * w - 2 * kGap, display.y * h - 2 * kGap), ImGuiCond_FirstUseEver);
}

// One editor for a field's current value by its kind; true when the value was changed.
bool EditValue(const char* label, FieldKind kind, Json& v) {
    if (kind == FieldKind::Bool && v.is_boolean()) {
        bool b = v.get<bool>();
        if (!ImGui::Checkbox(label, &b)) return false;
        v = b;
        return true;
    }
    if (kind == FieldKind::Int && v.is_number_integer()) {
        int i = v.get<int>();
        if (!ImGui::InputInt(label, &i)) return false;
        v = i;
        return true;
    }
    if (kind == FieldKind::Float && v.is_number()) {
        float f = v.get<float>();
        if (!ImGui::DragFloat(label, &f, 0.05f)) return false;
        v = f;
        return true;
    }
    if ((kind == FieldKind::String || kind == FieldKind::Enum) && v.is_string()) {
        std::string s = v.get<std::string>();
        // Reports a change only on Enter, so half-typed text, such as part of an enum name, is not
        // sent to the reader.
        if (!ImGui::InputText(label, &s, ImGuiInputTextFlags_EnterReturnsTrue)) return false;
        v = s;
        return true;
    }
    if ((kind == FieldKind::Vector || kind == FieldKind::Color || kind == FieldKind::Rotation) && v.is_array() &&
        v.size() >= 2 && v.size() <= 4) {
        // Works on a copy of up to four floats; an element that is not a number ends the edit with
        // nothing drawn.
        float f[4] = {};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            f[i] = v[i].get<float>();
        }
        bool changed = false;
        // Only four-part colours get the colour editor; a colour with three parts is edited as
        // plain numbers.
        if (kind == FieldKind::Color && v.size() == 4)
            changed = ImGui::ColorEdit4(label, f);
        else if (v.size() == 2)
            changed = ImGui::DragFloat2(label, f, 0.05f);
        else if (v.size() == 3)
            changed = ImGui::DragFloat3(label, f, 0.05f);
        else
            changed = ImGui::DragFloat4(label, f, 0.05f);
        if (!changed) return false;
        // Writes back only as many elements as were there, so the array keeps its length.
        for (size_t i = 0; i < v.size(); ++i) v[i] = f[i];
        return true;
    }
    // References, lists and records are shown as their content text.
    ImGui::TextDisabled("%s: %s", label, v.dump().c_str());
    return false;
}
// The debug panels' controls in Dear ImGui.
class ImGuiControls : public DebugGui {
public:
    void Label(std::string_view text) override { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }
    void Separator() override { ImGui::Separator(); }
    bool Button(std::string_view label, bool enabled) override {
        Disabled off(enabled);
        // The button is drawn first and enabled tested second; the other way round a disabled
        // button would vanish.
        return ImGui::Button(std::string(label).c_str()) && enabled;
    }
    bool Toggle(std::string_view label, bool& value, bool enabled) override {
        Disabled off(enabled);
        bool v = value;
        // A click on a disabled box flips only the local v, so the caller's value stays as it was.
        if (!ImGui::Checkbox(std::string(label).c_str(), &v) || !enabled) return false;
        value = v;
        return true;
    }
    bool Slider(std::string_view label, float& value, float min, float max, bool enabled) override {
        Disabled off(enabled);
        float v = value;
        if (!ImGui::SliderFloat(std::string(label).c_str(), &v, min, max) || !enabled) return false;
        value = v;
        return true;
    }
    bool Choice(std::string_view label, int& index, const std::vector<std::string>& items, bool enabled) override {
        Disabled off(enabled);
        // An index outside the list, such as -1 for no choice, shows an empty preview.
        const char* current = index >= 0 && static_cast<size_t>(index) < items.size() ? items[index].c_str() : "";
        bool changed = false;
        if (ImGui::BeginCombo(std::string(label).c_str(), current)) {
            for (size_t i = 0; i < items.size(); ++i)
                if (ImGui::Selectable(items[i].c_str(), static_cast<int>(i) == index) && enabled) {
                    index = static_cast<int>(i);
                    changed = true;
                }
            // EndCombo belongs only to a combo that is open, unlike the End of a window.
            ImGui::EndCombo();
        }
        return changed;
    }
    bool ColorPicker(std::string_view label, Color& value) override {
        float rgba[4] = {value.r, value.g, value.b, value.a};
        if (!ImGui::ColorPicker4(std::string(label).c_str(), rgba, ImGuiColorEditFlags_AlphaBar)) return false;
        value = {rgba[0], rgba[1], rgba[2], rgba[3]};
        return true;
    }

private:
    // Greys out what a panel cannot use, for the length of one control.
    struct Disabled {
        explicit Disabled(bool enabled) : on(!enabled) {
            // Half of the current alpha rather than a fixed one, so it also looks right inside an
            // already faded style.
            if (on) ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.5f);
        }
        ~Disabled() {
            if (on) ImGui::PopStyleVar();
        }
        // Kept from construction so that the pop matches the push.
        bool on;
    };
};

}  // namespace

DebugOverlay::DebugOverlay() {
    // The handler captures this, so the subscription must not outlive the overlay.
    logSubscription_ = Log::OnMessage().Add([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
        // Drops the oldest line once there are more than 500, which bounds the memory used.
        if (lines_.size() > kConsoleLines) lines_.pop_front();
    });
}

DebugOverlay::~DebugOverlay() = default;

void DebugOverlay::Draw(Runtime& runtime, const FrameStats& stats) {
    // Only drawing stops while the overlay is hidden; log lines are still collected.
    if (!shown) return;
    ObjectTree(runtime);
    Inspector();
    Settings();
    // Comes after the inspector, so a warning from a refused edit shows in the same frame.
    Console();
    Frame(stats);
    Panels();
}

void DebugOverlay::Panels() {
    // A copy of the list, since ticking a box or drawing a panel may change the set of panels.
    std::vector<DebugPanel*> listed;
    for (DebugPanel* p : DebugPanel::All())
        if (p->DebugPanelListed()) listed.push_back(p);
    if (listed.empty()) return;
    Place(0.f, 0.68f, 1.f, 0.12f);
    if (ImGui::Begin("Debug windows")) {
        for (DebugPanel* p : listed) {
            // The pointer serves as the ID, so two panels with the same name keep separate
            // checkboxes.
            ImGui::PushID(p);
            bool open = p->DebugPanelOpen();
            if (ImGui::Checkbox(p->DebugPanelName().c_str(), &open)) p->SetDebugPanelOpen(open);
            ImGui::PopID();
        }
    }
    ImGui::End();
    ImGuiControls controls;
    // A panel's controls may open, close or even destroy others while it draws: each is looked up again.
    for (DebugPanel* p : listed) {
        const auto& all = DebugPanel::All();
        // The pointer is looked for in the live list before it is used; the order of the two tests
        // matters, because a destroyed panel must not be asked whether it is open.
        if (std::find(all.begin(), all.end(), p) == all.end() || !p->DebugPanelOpen()) continue;
        ImGui::SetNextWindowSize(ImVec2(320, 0), ImGuiCond_FirstUseEver);
        bool keep = true;
        // ImGui hides what follows "##" but counts it in the window's identity, so a panel named
        // "Console" does not merge with the overlay's own console window.
        const std::string title = p->DebugPanelName() + "##panel";
        if (ImGui::Begin(title.c_str(), &keep)) p->DrawDebugPanel(controls);
        ImGui::End();
        // The title bar's close box clears keep, and the panel is told after its window has ended.
        if (!keep) p->SetDebugPanelOpen(false);
    }
}

bool DebugOverlay::DebugShapesShown() const {
    auto* navigation = NavigationSystem::CurrentOrNull();
    // Navigation may be absent, so its flag is read only when the system exists.
    return physicsShapes || (navigation && navigation->drawDebug);
}

void DebugOverlay::ObjectTree(Runtime& runtime) {
    Place(0.f, 0.f, 0.5f, 0.38f);
    if (ImGui::Begin("Objects")) {
        for (auto& scene : runtime.Scenes()) {
            // Identified by address, so scenes with equal names open and close separately. A
            // closed node needs no TreePop, hence the continue.
            if (!ImGui::TreeNodeEx(scene.get(), ImGuiTreeNodeFlags_DefaultOpen, "%s", scene->Name().c_str())) continue;
            for (Transform* root : scene->Roots()) TreeNode(*root);
            ImGui::TreePop();
        }
    }
    ImGui::End();
}

// Draws one object and then, if its node is open, its children by recursion.
void DebugOverlay::TreeNode(Transform& t) {
    SceneObject& o = t.Owner();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf has no arrow, but it still counts as open and so reaches the TreePop below.
    if (t.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.Get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    // The grey is popped straight after this node's own label, before the children are drawn, so
    // each of them chooses its colour by its own state. Push and pop test the same condition,
    // which nothing in between changes.
    if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.Name().c_str());
    if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click that opens or closes the node does not also select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_.Reset(&o);
    if (!open) return;
    for (Transform* child : t.Children()) TreeNode(*child);
    ImGui::TreePop();
}

void DebugOverlay::Inspector() {
    Place(0.5f, 0.f, 0.5f, 0.38f);
    if (ImGui::Begin("Inspector")) {
        SceneObject* o = selected_.Get();
        if (!o) {
            ImGui::TextDisabled("Select an object in the tree.");
        } else {
            // Shows the object's own flag, not the effective one: an object under an inactive
            // parent can be ticked here and still be grey in the tree.
            bool active = o->ActiveSelf();
            if (ImGui::Checkbox(o->Name().c_str(), &active)) o->SetActive(active);
            ImGui::Text("tag %s, layer %d", o->Tag().c_str(), o->Layer());
            Transform& t = o->GetTransform();
            Vec3 p = t.LocalPosition();
            // ImGui is given the address of x and uses three floats from there, which relies on x,
            // y and z lying next to each other. The setter runs only when a value was dragged.
            if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
            Vec3 e = t.LocalEulerAngles();
            if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
            Vec3 s = t.LocalScale();
            if (ImGui::DragFloat3("scale", &s.x, 0.05f)) t.SetLocalScale(s);
            for (auto& c : o->Components()) {
                const TypeInfo* type = TypeRegistry::Of(*c);
                // Components without registered type information have no field list to show, so
                // they are skipped.
                if (!type) continue;
                // Two components may have fields of the same name, and each behaviour has an
                // "enabled" box; without this scope those widgets would share one ID.
                ImGui::PushID(c.get());
                if (ImGui::CollapsingHeader(type->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    // Only behaviours can be switched on and off, so other components get no such
                    // box.
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                        bool enabled = b->Enabled();
                        if (ImGui::Checkbox("enabled", &enabled)) b->SetEnabled(enabled);
                    }
                    for (const FieldInfo* f : type->AllFields()) {
                        Object* obj = c.get();
                        // The field is turned into JSON each frame, so the editor shows the live
                        // value. The reader is called only after an edit.
                        Json v = f->Write(obj);
                        if (!EditValue(f->name.c_str(), f->kind, v)) continue;
                        EditContext ctx(f->name);
                        f->Read(obj, v, ctx);
                        // After an edit to any of their fields, rectangles and colliders are told
                        // so through their own calls, as the reader was given just the object and
                        // the value.
                        if (auto* r = c->As<ui::RectTransform>()) r->MarkChanged();
                        if (auto* collider = c->As<Collider>()) collider->ShapeSettingsChanged();
                    }
                }
                ImGui::PopID();
            }
        }
    }
    ImGui::End();
}

void DebugOverlay::Settings() {
    Place(0.f, 0.38f, 0.5f, 0.3f);
    if (ImGui::Begin("Stored settings")) {
        // BeginTable returns false when the table is clipped or collapsed away, and EndTable may
        // be called only when it returned true.
        if (ImGui::BeginTable("settings", 3, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("key");
            ImGui::TableSetupColumn("type");
            ImGui::TableSetupColumn("value");
            ImGui::TableHeadersRow();
            // A read-only listing, taken from the settings again on each frame.
            for (const StoredEntry& e : StoredSettings::Current().Entries()) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(e.key.c_str());
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(e.type.c_str());
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(e.value.c_str());
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

void DebugOverlay::Console() {
    Place(0.f, 0.8f, 1.f, 0.2f);
    if (ImGui::Begin("Console")) {
        // Clears before the lines are walked below, so the loop never sees the list change under
        // it.
        if (ImGui::Button("Clear")) lines_.clear();
        ImGui::SameLine();
        ImGui::Checkbox("follow", &follow_);
        // A scrolling area of its own, so the button and the checkbox stay in view.
        ImGui::BeginChild("lines");
        for (auto& l : lines_) {
            ImVec4 color = l.level == LogLevel::Error     ? ImVec4(1.f, 0.45f, 0.4f, 1.f)
                           : l.level == LogLevel::Warning ? ImVec4(1.f, 0.85f, 0.4f, 1.f)
                                                          : ImGui::GetStyleColorVec4(ImGuiCol_Text);
            // The log text goes in as an argument, since it may itself contain percent signs.
            ImGui::TextColored(color, "%s", l.text.c_str());
        }
        // Follows new lines only if the view is already within one unit of the bottom; scrolling
        // up pauses it with the box still ticked.
        if (follow_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.f) ImGui::SetScrollHereY(1.f);
        ImGui::EndChild();
    }
    ImGui::End();
}

void DebugOverlay::Frame(const FrameStats& stats) {
    Place(0.5f, 0.38f, 0.5f, 0.3f);
    if (ImGui::Begin("Frame")) {
        if (ImGui::BeginTable("phases", 2, ImGuiTableFlags_SizingFixedFit)) {
            // The fixed width in the number format keeps the values lined up from row to row.
            auto row = [](std::string_view name, double ms) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(name.data(), name.data() + name.size());
                ImGui::TableNextColumn();
                ImGui::Text("%7.2f ms", ms);
            };
            row("window events", stats.eventsMs);
            // The position in phaseMs is the phase's enum value, so the two must keep the same
            // order.
            for (size_t i = 0; i < stats.phaseMs.size(); ++i)
                row(FramePhaseName(static_cast<FramePhase>(i)), stats.phaseMs[i]);
            row("  of it, scene", stats.sceneMs);
            row("  of it, UI", stats.uiMs);
            row("present", stats.presentMs);
            ImGui::EndTable();
        }
        ImGui::Text("%d draw calls (%d scene), %d instances", stats.drawCalls, stats.sceneDrawCalls, stats.instances);
        ImGui::Separator();
        // Flips the flag that DebugShapesShown reads; the navmesh box below changes the navigation
        // system's own flag instead.
        ImGui::Checkbox("physics debug draw", &physicsShapes);
        if (auto* navigation = NavigationSystem::CurrentOrNull())
            ImGui::Checkbox("navmesh debug draw", &navigation->drawDebug);
        else
            ImGui::TextDisabled("navmesh debug draw: no navigation in this run");
        float scale = Time::TimeScale();
        // Time is touched only when the slider moves, so a scale set by the game is otherwise just
        // shown.
        if (ImGui::SliderFloat("time scale", &scale, 0.f, 4.f)) Time::SetTimeScale(scale);
    }
    ImGui::End();
}

}  // namespace engine::window
