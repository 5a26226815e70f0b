/*
 * Turns the event system's graphics into commands on a Dear ImGui draw list. Draw walks the
 * graphics in draw order, projects the corners to a quad in list units, settles the stencil state
 * and clip rectangle, then records an image, a text or a plain quad. Open masks form a stack whose
 * depth is the stencil value that pixels inside them hold, so masks are closed before a graphic
 * outside them is recorded. Stencil changes travel as callbacks that run when the list is
 * rendered, after Draw has returned, and they read their state from this object, which has to live
 * until then.
 */
#include "engine/window/UiDrawer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/cameras/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::window {

namespace {

constexpr float kPi = 3.14159265f;

ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.f, 1.f))); }
ImVec2 Im(const Vec2& v) { return {v.x, v.y}; }

// A point of the unit square (origin bottom left) on the element's quad.
Vec2 OnQuad(const std::array<Vec2, 4>& q, Vec2 p) {
    // Interpolates along the bottom and top edges by p.x, then between them by p.y, so it follows
    // rotated and slanted quads too; (0.5, 0.5) gives the average of the four corners.
    Vec2 bottom = q[0] + (q[3] - q[0]) * p.x;
    Vec2 top = q[1] + (q[2] - q[1]) * p.x;
    return bottom + (top - bottom) * p.y;
}

// Where a ray from inside (or on the edge of) the unit square leaves it.
Vec2 LeaveSquare(Vec2 from, float angle) {
    // For each axis, t is the distance to the wall the ray is heading for, and the nearer wall
    // wins. From (0.5, 0.5) at angle 0 the ray leaves at (1, 0.5). An axis the ray runs almost
    // parallel to is left out, as its division would blow up.
    Vec2 d(std::cos(angle), std::sin(angle));
    float t = FLT_MAX;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] > 1e-6f) t = std::min(t, (1.f - from[axis]) / d[axis]);
        if (d[axis] < -1e-6f) t = std::min(t, -from[axis] / d[axis]);
    }
    return from + d * (t == FLT_MAX ? 0.f : t);
}

// The part of the unit square an image's fill shows, as a fan or convex polygon.
std::vector<Vec2> FillPolygon(const ui::Image& image) {
    // A fill of zero or less gives an empty polygon, which DrawImage drops because it has fewer
    // than three points.
    const float a = image.FillAmount();
    const std::vector<Vec2> whole{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (image.type != ui::ImageType::Filled || a >= 1.f) return whole;
    if (a <= 0.f) return {};
    // Keeps the origin inside the four-entry tables below, so an origin of 5 is read as 1.
    const int origin = image.fillOrigin & 3;
    switch (image.fillMethod) {
        case ui::FillMethod::Horizontal: {
            // Origin 1 fills from the right, the others from the left: with a = 0.25 that is x
            // from 0.75 to 1, or from 0 to 0.25.
            float x0 = origin == 1 ? 1.f - a : 0.f, x1 = origin == 1 ? 1.f : a;
            return {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
        }
        case ui::FillMethod::Vertical: {
            float y0 = origin == 1 ? 1.f - a : 0.f, y1 = origin == 1 ? 1.f : a;
            return {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
        }
        default:
            break;
    }
    // Radial fills sweep from the origin's edge or corner, clockwise by default.
    Vec2 centre(0.5f);
    float start = 0.f, total = 2.f * kPi;
    if (image.fillMethod == ui::FillMethod::Radial360) {
        // Angles run counter-clockwise from the x axis with y up, so origins 0 to 3 start at the
        // bottom, right, top and left.
        const float starts[] = {-0.5f * kPi, 0.f, 0.5f * kPi, kPi};
        start = starts[origin];
    } else if (image.fillMethod == ui::FillMethod::Radial180) {
        // The centre is the middle of an edge and the start angle lies along that edge. Origin 0
        // starts at the left of the bottom edge and turns clockwise over the top to the right.
        const Vec2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[] = {kPi, 0.5f * kPi, 0.f, -0.5f * kPi};
        centre = centres[origin];
        start = starts[origin];
        total = kPi;
    } else {
        const Vec2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[] = {0.5f * kPi, 0.f, -0.5f * kPi, kPi};
        centre = centres[origin];
        start = starts[origin];
        total = 0.5f * kPi;
    }
    float direction = -1.f;
    // A counter-clockwise sweep of a half or quarter turn begins at the other end of the same
    // range, otherwise it would turn out of the square. For a quarter from corner (0, 0) the start
    // goes from 90 degrees to 0. A full turn starts at the same angle both ways.
    if (!image.fillClockwise) {
        direction = 1.f;
        if (total < 2.f * kPi) start -= total;
    }
    const float sweep = total * a;
    std::vector<float> steps;
    constexpr int kSegments = 48;
    for (int k = 0; k <= kSegments; ++k) steps.push_back(sweep * static_cast<float>(k) / kSegments);
    // The square's corners inside the sweep keep its edges straight.
    for (Vec2 corner : whole) {
        Vec2 d = corner - centre;
        // In a quarter fill the centre is itself a corner and has no direction from itself.
        if (glm::length(d) < 1e-6f) continue;
        float rel = std::atan2(d.y, d.x) - start;
        rel *= direction;
        // Adding two full turns before fmod keeps the angle positive, since fmod keeps the sign of
        // its input. Clockwise from the top (90 degrees), corner (1, 1) at 45 degrees comes out as
        // 45 degrees into the sweep.
        rel = std::fmod(rel + 4.f * kPi, 2.f * kPi);
        if (rel > 0.f && rel < sweep) steps.push_back(rel);
    }
    // The corners were appended after the even steps; out of order, the fan's triangles would fold
    // over each other.
    std::sort(steps.begin(), steps.end());
    std::vector<Vec2> fan{centre};
    for (float s : steps) fan.push_back(LeaveSquare(centre, start + direction * s));
    return fan;
}

// Indexed by the engine's StencilCompare value; anything outside 0 to 8 lets all pixels pass.
GLenum GlCompare(int compare) {
    static const GLenum table[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return compare >= 0 && compare <= 8 ? table[compare] : GL_ALWAYS;
}

void ApplyStencil(const ImDrawList*, const ImDrawCmd* cmd) {
    const auto& s = *static_cast<const UiDrawer::StencilState*>(cmd->UserCallbackData);
    // Comparing with "always" still needs the test enabled when there is a write, because OpenGL
    // does not update the stencil while the test is disabled.
    const bool off = s.compare == 8 && s.write == 0;
    if (off) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glEnable(GL_STENCIL_TEST);
        // The stencil holds how many masks cover a pixel; the test reads it the other way round from its name
        // (reference compare stored value).
        glStencilFunc(GlCompare(s.compare), s.ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, s.write > 0 ? GL_INCR : s.write < 0 ? GL_DECR : GL_KEEP);
    }
    const GLboolean c = s.color ? GL_TRUE : GL_FALSE;
    // Set in the off case as well, so going back to the default state also turns colour writes on
    // again.
    glColorMask(c, c, c, c);
}

// One piece of text that wrapping does not split: a word, a run of spaces, a line break or an
// inline sprite. "ab  cd" gives "ab", two spaces together, and "cd".
struct Token {
    std::string text;
    ImFont* font = nullptr;
    float size = 0;  // list units
    ImU32 color = 0;
    Sprite* sprite = nullptr;
    float width = 0;
    bool space = false;
    bool newline = false;
};

}  // namespace

// Records a callback only when the state changes, since a callback splits the draw commands. The
// callback keeps the address of the stored state, which holds because a deque's push_back does not
// move its elements; a vector's could.
void UiDrawer::SetStencil(const StencilState& state) {
    if (state == current_) return;
    current_ = state;
    states_.push_back(state);
    list_->AddCallback(ApplyStencil, &states_.back());
}

// Returns false when the graphic cannot be placed: no root canvas, a world-space canvas without a
// camera, or a corner behind the camera. One such corner drops the whole graphic; it is not cut at
// the camera.
bool UiDrawer::CornersOf(const ui::Graphic& g, Quad& quad) const {
    auto& rect = g.GetRectTransform();
    ui::Canvas* root = rect.RootCanvas();
    if (!root) return false;
    const Camera* camera = root->EventCamera();
    if (!camera && root->renderMode == ui::RenderMode::WorldSpace) return false;
    auto corners = rect.WorldCorners();
    for (size_t i = 0; i < 4; ++i) {
        if (camera && camera->WorldToScreenPoint(corners[i]).z <= 0.f) return false;  // behind the camera
        Vec2 p = ui::RectTransform::WorldToScreenPoint(camera, corners[i]);
        // List units have their origin at the top left. With height 600 and scale 2, the screen
        // point (100, 500) becomes (50, 50).
        quad[i] = {p.x / scale_.x, (height_ - p.y) / scale_.y};
    }
    return true;
}

// Pops masks from the innermost outwards until one belongs to the element or one of its ancestors.
// An owner that reads as null counts as not above, so its mask is closed too.
void UiDrawer::CloseMasksNotAbove(const SceneObject& element) {
    while (!masks_.empty()) {
        SceneObject* owner = masks_.back().owner.Get();
        bool above = false;
        for (const SceneObject* o = &element; o && owner; o = o->ParentObject()) above |= o == owner;
        if (above) return;
        // Lower the mask's pixels back to the level around it.
        OpenMask m = masks_.back();
        masks_.pop_back();
        // Only pixels still at the mask's own level are lowered, so the whole quad can be drawn
        // even where a partly filled or clipped mask raised fewer pixels. A mask opened at level 0
        // stored 1, and closing it takes those pixels from 1 back to 0.
        SetStencil({static_cast<int>(ui::StencilCompare::Equal), m.level, -1, false});
        DrawFilledQuad(m.quad, IM_COL32_WHITE);
    }
}

void UiDrawer::DrawFilledQuad(const Quad& q, unsigned color) {
    list_->AddQuadFilled(Im(q[0]), Im(q[1]), Im(q[2]), Im(q[3]), color);
}

void UiDrawer::Draw(ImDrawList& list, ui::EventSystem& events, float height, Vec2 scale) {
    list_ = &list;
    height_ = height;
    scale_ = scale;
    elements_ = 0;
    masks_.clear();
    // This frees what the last Draw's callbacks point to, so that list must have been rendered by
    // now.
    states_.clear();
    current_ = {};
    // Placed over the screen once, not again by every corner read below.
    for (ui::Canvas* c : events.RootCanvasesInOrder()) c->GetRectTransform().Sync();
    ui::RectTransform::RootsHeld held;
    for (ui::Graphic* g : events.GraphicsInDrawOrder()) {
        // Comes before the corner test, so a graphic that is then skipped still closes the masks
        // it lies outside.
        CloseMasksNotAbove(g->Owner());
        Quad quad;
        if (!CornersOf(*g, quad)) continue;
        const int level = static_cast<int>(masks_.size());
        ui::Mask* mask = nullptr;
        for (auto* m : g->Owner().GetComponents<ui::Mask>())
            if (m->IsActiveAndEnabled()) mask = m;

        StencilState stencil;
        if (mask) {
            // A mask draws inside the masks around it and raises those pixels by one; with
            // showMaskGraphic off it leaves just the stencil mark.
            stencil = {static_cast<int>(ui::StencilCompare::Equal), level, +1, mask->showMaskGraphic};
        } else if (Material* m = g->MaterialForRendering(); m && m->HasFloat("_StencilComp")) {
            // The material picks the comparison but not the reference, which stays the number of
            // open masks. A "not equal" inside one mask therefore draws outside that mask.
            stencil = {m->GetInt("_StencilComp"), level, 0, true};
        } else if (level > 0) {
            stencil = {static_cast<int>(ui::StencilCompare::Equal), level, 0, true};
        }
        SetStencil(stencil);

        // Clip rectangles of the RectMask2Ds above, intersected.
        ImVec2 clipMin(-FLT_MAX, -FLT_MAX), clipMax(FLT_MAX, FLT_MAX);
        bool clipped = false;
        // Starts at the parent, so a RectMask2D does not clip a graphic on its own object.
        for (const SceneObject* o = g->Owner().ParentObject(); o; o = o->ParentObject())
            for (auto* rm : o->GetComponents<ui::RectMask2D>()) {
                if (!rm->IsActiveAndEnabled()) continue;
                Rect r = ui::RequireRectTransform(const_cast<SceneObject&>(*o)).ScreenRect();
                clipMin.x = std::max(clipMin.x, r.x / scale_.x);
                clipMax.x = std::min(clipMax.x, (r.x + r.width) / scale_.x);
                // The y axis flips, so the rectangle's top edge gives the minimum: y 100 and
                // height 50 in a drawable 600 high, at scale 1, clip from 450 to 500.
                clipMin.y = std::max(clipMin.y, (height_ - r.y - r.height) / scale_.y);
                clipMax.y = std::min(clipMax.y, (height_ - r.y) / scale_.y);
                clipped = true;
            }
        if (clipped) {
            if (clipMin.x >= clipMax.x || clipMin.y >= clipMax.y) continue;
            list.PushClipRect(clipMin, clipMax, true);
        }
        if (auto* image = dynamic_cast<ui::Image*>(g))
            DrawImage(*image, quad);
        else if (auto* text = dynamic_cast<ui::Text*>(g))
            DrawText(*text, quad);
        else
            DrawFilledQuad(quad, ToU32(g->DrawColor()));
        if (clipped) list.PopClipRect();
        ++elements_;
        // Pushed after the mask's own drawing, with the value its pixels now hold.
        if (mask) masks_.push_back({Ref<SceneObject>(&g->Owner()), quad, level + 1});
    }
    // Hands a disabled stencil test and full colour writes to whatever is rendered after these
    // commands.
    SetStencil({});
    list_ = nullptr;
}

void UiDrawer::DrawImage(const ui::Image& image, const Quad& quad) {
    const Color color = image.DrawColor();
    // With colour writes off the image is there for its stencil mark, so a zero alpha must not
    // skip it.
    if (color.a <= 0.f && current_.color) return;
    const std::vector<Vec2> polygon = FillPolygon(image);
    if (polygon.size() < 3) return;
    Sprite* sprite = image.sprite.Get();
    ImTextureID texture = ImGui::GetIO().Fonts->TexID;
    // Without a sprite, all vertices sample the font atlas's white pixel, which leaves the plain
    // vertex colour.
    Vec2 uvMin(ImGui::GetIO().Fonts->TexUvWhitePixel.x, ImGui::GetIO().Fonts->TexUvWhitePixel.y), uvMax = uvMin;
    if (sprite) {
        Texture* t = sprite->texture.Get();
        texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gpu_.TextureFor(t)));
        uvMin = Vec2(0.f);
        uvMax = Vec2(1.f);
        if (t && t->width > 0 && t->height > 0 && sprite->rect.z > 0 && sprite->rect.w > 0) {
            const Vec2 size(static_cast<float>(t->width), static_cast<float>(t->height));
            // The sprite's rectangle is in texture pixels: (64, 32) sized 64 by 32 in a 256 by 128
            // texture spans 0.25 to 0.5 both ways. With an empty size the whole texture is used.
            uvMin = Vec2(sprite->rect.x, sprite->rect.y) / size;
            uvMax = Vec2(sprite->rect.x + sprite->rect.z, sprite->rect.y + sprite->rect.w) / size;
        }
    }
    const ImU32 col = ToU32(color);
    list_->PushTextureID(texture);
    if (sprite && image.type == ui::ImageType::Sliced && sprite->border != Vec4(0.f)) {
        // Borders keep their size: a sprite pixel is one canvas unit at 100 pixels per unit.
        const Vec2 rect = image.GetRectTransform().Size();
        const float unitsPerPixel = sprite->pixelsPerUnit > 0.f ? 100.f / sprite->pixelsPerUnit : 1.f;
        for (const SpriteSlice& s : SliceSprite(*sprite, rect, unitsPerPixel)) {
            const Vec2 corners[] = {s.min, {s.min.x, s.max.y}, s.max, {s.max.x, s.min.y}};
            const Vec2 uvs[] = {s.uvMin, {s.uvMin.x, s.uvMax.y}, s.uvMax, {s.uvMax.x, s.uvMin.y}};
            list_->PrimReserve(6, 4);
            // Read after PrimReserve, which may start a new vertex range and reset the counter,
            // and before the vertices are written, which advances it.
            const auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
            for (int k = 0; k < 4; ++k)
                list_->PrimWriteVtx(Im(OnQuad(quad, corners[k])), Im(uvMin + (uvMax - uvMin) * uvs[k]), col);
            for (int k : {0, 1, 2, 0, 2, 3}) list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
        }
        list_->PopTextureID();
        return;
    }
    const auto n = static_cast<int>(polygon.size());
    // The counts must match what is written below: n points make a fan of n - 2 triangles, so 4
    // points need 6 indices.
    list_->PrimReserve((n - 2) * 3, n);
    const auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (const Vec2& p : polygon) list_->PrimWriteVtx(Im(OnQuad(quad, p)), Im(uvMin + (uvMax - uvMin) * p), col);
    for (int k = 1; k + 1 < n; ++k) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + k + 1));
    }
    list_->PopTextureID();
}

void UiDrawer::DrawText(const ui::Text& text, const Quad& quad) {
    const float rectWidth = text.GetRectTransform().GetRect().width;
    // Takes canvas scaling and camera distance from the projected bottom edge: 200 canvas units
    // drawn 400 list units long double the font size.
    const float unitsPerCanvasUnit = rectWidth > 0.f ? glm::length(quad[3] - quad[0]) / rectWidth : 1.f;
    // The box the text is laid out in, in list units.
    Vec2 lo = quad[0], hi = quad[0];
    for (const Vec2& p : quad) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float maxWidth = hi.x - lo.x;
    const Color tint = text.TransitionTint();
    const float alpha = text.TransitionAlpha() * ui::CanvasGroup::Effective(text.Owner()).alpha;

    std::vector<Token> tokens;
    for (const ui::TextRun& run : text.Runs()) {
        const float size = run.size * unitsPerCanvasUnit;
        if (size <= 0.5f) continue;
        const ImU32 color =
            ToU32({run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a * alpha});
        // The font is fetched for its size in pixels but measured and drawn in list units, so size
        // 14 at scale 2 asks for 28.
        ImFont* font = fonts_.Get(size * scale_.y, run.bold, run.italic);
        if (!font) return;
        if (run.isSprite) {
            Sprite* s = run.sprite.Get();
            if (!s) continue;
            Vec2 px = s->PixelSize();
            // Keeps the sprite's proportions at the text's height: 32 by 16 pixels at size 20 is
            // 40 wide.
            float w = px.y > 0 ? size * px.x / px.y : size;
            tokens.push_back({"", font, size, ToU32({tint.r, tint.g, tint.b, tint.a * alpha}), s, w, false, false});
            continue;
        }
        const std::string& t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            Token tok{"", font, size, color, nullptr, 0, false, false};
            if (t[i] == '\n') {
                tok.newline = true;
                ++i;
            } else {
                tok.space = t[i] == ' ';
                size_t j = i;
                while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == tok.space) ++j;
                tok.text = t.substr(i, j - i);
                tok.width =
                    font->CalcTextSizeA(size, FLT_MAX, 0.f, tok.text.c_str(), tok.text.c_str() + tok.text.size()).x;
                i = j;
            }
            tokens.push_back(std::move(tok));
        }
    }
    if (tokens.empty()) return;

    // Greedy wrapping at the rectangle's width, measured by the font.
    struct Line {
        size_t first = 0, last = 0;  // tokens [first, last)
        float width = 0, height = 0;
    };
    std::vector<Line> lines(1);
    for (size_t k = 0; k < tokens.size(); ++k) {
        Token& tok = tokens[k];
        Line& line = lines.back();
        const bool empty = line.first == k;
        // A word that would pass the width opens a new line and is then placed there. A word wider
        // than the box stays on a line that is still empty, so no blank line comes before it. The
        // half unit absorbs rounding.
        if (tok.newline || (!tok.space && !empty && line.width + tok.width > maxWidth + 0.5f)) {
            lines.push_back({k + (tok.newline ? 1 : 0), k + (tok.newline ? 1 : 0), 0, 0});
            if (tok.newline) {
                lines[lines.size() - 2].height = std::max(lines[lines.size() - 2].height, tok.size * 1.17f);
                continue;
            }
        }
        // Fetched again because push_back may have moved the lines, leaving the earlier reference
        // dangling.
        Line& current = lines.back();
        if (tok.space && current.first == k) {  // no leading spaces after a wrap
            current.first = current.last = k + 1;
            continue;
        }
        current.last = k + 1;
        current.width += tok.width;
        current.height = std::max(current.height, tok.size * 1.17f);
    }
    float total = 0;
    for (auto& l : lines) {
        // A line of trailing spaces is not measured.
        while (l.last > l.first && tokens[l.last - 1].space) l.width -= tokens[--l.last].width;
        if (l.height == 0) l.height = tokens.front().size * 1.17f;
        total += l.height;
    }
    const int anchor = static_cast<int>(text.alignment);
    // Alignment counts row by row from the top left: 5 is column 2, row 1, so right-aligned and
    // vertically centred.
    const int column = anchor % 3, row = anchor / 3;
    float y = row == 0 ? lo.y : row == 1 ? (lo.y + hi.y - total) * 0.5f : hi.y - total;
    for (auto& l : lines) {
        float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - l.width) * 0.5f : hi.x - l.width;
        for (size_t k = l.first; k < l.last; ++k) {
            Token& tok = tokens[k];
            // Tokens of different sizes share the line's bottom: beside size 20, a size 10 token
            // starts 11.7 units lower.
            const float top = y + l.height - tok.size * 1.17f;
            if (tok.sprite) {
                Texture* t = tok.sprite->texture.Get();
                auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gpu_.TextureFor(t)));
                Vec2 uv0(0.f), uv1(1.f);
                if (t && t->width > 0 && t->height > 0 && tok.sprite->rect.z > 0) {
                    const Vec2 size(static_cast<float>(t->width), static_cast<float>(t->height));
                    uv0 = Vec2(tok.sprite->rect.x, tok.sprite->rect.y) / size;
                    uv1 = Vec2(tok.sprite->rect.x + tok.sprite->rect.z, tok.sprite->rect.y + tok.sprite->rect.w) / size;
                }
                // The v coordinates are swapped because list y runs down while the sprite's
                // rectangle runs up.
                list_->AddImage(id, ImVec2(x, top + tok.size * 0.1f), ImVec2(x + tok.width, top + tok.size * 1.1f),
                                ImVec2(uv0.x, uv1.y), ImVec2(uv1.x, uv0.y), tok.color);
            } else if (!tok.space) {
                list_->AddText(tok.font, tok.size, ImVec2(x, top), tok.color, tok.text.c_str(),
                               tok.text.c_str() + tok.text.size());
            }
            x += tok.width;
        }
        y += l.height;
    }
}

}  // namespace engine::window
