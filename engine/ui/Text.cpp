/*
 * Turns a label's tagged string into styled runs. Runs() scans the string once, gathers plain
 * characters in a pending buffer, and hands each bracketed piece to ParseTag and then to the apply
 * step, which changes the current style or adds a sprite. A piece that either of them refuses
 * stays in the text as written. The pending text must be flushed before any style change, because
 * a run takes the style in force when it is flushed.
 */
#include "engine/ui/Text.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::ui::Text, "UI.Text", engine::ui::Graphic)

namespace engine::ui {

namespace {

// One parsed tag: <sprite="sheet" name="coin"> gives name sprite, value sheet and one attribute,
// name = coin.
struct Tag {
    std::string name;
    bool closing = false;
    bool hasValue = false;
    std::string value;
    std::vector<std::pair<std::string, std::string>> attributes;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A value after '=': quoted, or up to the next space.
bool ReadValue(std::string_view body, size_t& i, std::string& out) {
    // On entry i is just past the '='. On success it is moved past the value and any closing
    // quote, so the caller can go on from there. An unclosed quote or an empty unquoted value
    // fails.
    if (i >= body.size()) return false;
    if (body[i] == '"' || body[i] == '\'') {
        const char quote = body[i];
        size_t end = body.find(quote, i + 1);
        if (end == std::string_view::npos) return false;
        out = std::string(body.substr(i + 1, end - i - 1));
        i = end + 1;
        return true;
    }
    size_t end = body.find(' ', i);
    if (end == std::string_view::npos) end = body.size();
    out = std::string(body.substr(i, end - i));
    i = end;
    return !out.empty();
}

bool ParseTag(std::string_view body, Tag& tag) {
    if (body.empty()) return false;
    if (body[0] == '/') {
        tag.closing = true;
        // The whole rest is the name, so "/b " with a trailing space matches no known tag and is
        // shown as written.
        tag.name = Lower(body.substr(1));
        return !tag.name.empty();
    }
    size_t i = 0;
    while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
    tag.name = Lower(body.substr(0, i));
    if (tag.name.empty()) return false;
    if (i < body.size() && body[i] == '=') {
        ++i;
        if (!ReadValue(body, i, tag.value)) return false;
        tag.hasValue = true;
    }
    while (i < body.size()) {
        if (body[i] == ' ') {
            ++i;
            continue;
        }
        // Every attribute needs its '='; a bare word after the tag name makes the whole tag fail.
        size_t eq = body.find('=', i);
        if (eq == std::string_view::npos) return false;
        std::string key = Lower(body.substr(i, eq - i));
        i = eq + 1;
        std::string value;
        if (key.empty() || !ReadValue(body, i, value)) return false;
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

bool ParseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The parse must use up the whole string, so "3x" is not a number.
    return ec == std::errc{} && p == s.data() + s.size();
}

bool ParseHexColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    float c[4] = {1.f, 1.f, 1.f, 1.f};
    // Reads two hex digits at a time after the '#': three pairs for 7 characters, four for 9. With
    // three pairs c[3] keeps its 1, which makes the colour opaque. "#FF8000" gives 1, 128/255 and
    // 0.
    for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
        int v;
        auto part = s.substr(1 + k * 2, 2);
        auto [p, ec] = std::from_chars(part.data(), part.data() + 2, v, 16);
        if (ec != std::errc{} || p != part.data() + 2) return false;
        c[k] = static_cast<float>(v) / 255.f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ParseColor(std::string_view s, Color& out) {
    if (!s.empty() && s[0] == '#') return ParseHexColor(s, out);
    static const std::pair<const char*, Color> kNames[] = {{"black", {0, 0, 0, 1}},
                                                           {"blue", {0, 0, 1, 1}},
                                                           {"green", {0, 1, 0, 1}},
                                                           {"orange", {1, 0.5f, 0, 1}},
                                                           {"purple", {0.63f, 0.13f, 0.94f, 1}},
                                                           {"red", {1, 0, 0, 1}},
                                                           {"white", {1, 1, 1, 1}},
                                                           {"yellow", {1, 1, 0, 1}}};
    std::string name = Lower(s);
    for (auto& [n, c] : kNames)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

// A percentage is taken of base, the size in force around the tag: "50%" inside size 36 gives 18,
// and the same again inside that gives 9. Negative sizes are refused.
bool ParseSize(std::string_view s, float base, float& out) {
    bool percent = !s.empty() && s.back() == '%';
    if (percent) s.remove_suffix(1);
    float v;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || v < 0.f) return false;
    out = percent ? base * v / 100.f : v;
    return true;
}

}  // namespace

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("spriteSheet", &Text::spriteSheet);
}

std::vector<TextRun> Text::Runs() const {
    std::vector<TextRun> runs;
    // Colours and sizes are stacks whose first entry is the label's own setting. Closing tags
    // never pop that entry, so back() is always valid.
    std::vector<Color> colors{color};
    std::vector<float> sizes{fontSize};
    // Counters rather than flags, so in <b><b>x</b>y</b> the y is still bold.
    int bold = 0, italic = 0;
    std::string pending;
    std::vector<std::string> missing;

    auto styled = [&](TextRun r) {
        r.color = colors.back();
        r.size = sizes.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        return r;
    };
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun r = styled({});
        auto& last = runs.empty() ? r : runs.back();
        // Text in the same style as the run before it is joined to that run. In "a<b></b>c"
        // nothing is pending at the closing tag, so "c" is added to the run holding "a". A sprite
        // run is never extended.
        if (!runs.empty() && !last.isSprite && last.color == r.color && last.size == r.size && last.bold == r.bold &&
            last.italic == r.italic) {
            last.text += pending;
        } else {
            r.text = pending;
            runs.push_back(std::move(r));
        }
        pending.clear();
    };
    auto sprite = [&](const Tag& tag, std::string_view written) {
        TextRun r = styled({});
        r.isSprite = true;
        int index = -1;
        std::string name, sheetName;
        // A tag value that is a whole number is the sprite index; otherwise it is the name of the
        // sheet.
        if (tag.hasValue && !ParseInt(tag.value, index)) sheetName = tag.value;
        for (auto& [key, value] : tag.attributes) {
            if (key == "name")
                name = value;
            else if (key == "index" && !ParseInt(value, index))
                index = -1;
        }
        const SpriteSheet* sheet = spriteSheet.Get();
        if (sheet && (sheetName.empty() || sheetName == sheet->Name())) {
            // A name is looked up last, so it wins over an index given in the same tag.
            if (!name.empty()) index = sheet->IndexOf(name);
            if (auto* entry = sheet->At(index)) {
                r.spriteIndex = index;
                r.spriteName = entry->name;
                r.sprite = entry->sprite;
            }
        }
        // An unresolved sprite still gets a run, with index -1 and the name as asked for, and its
        // written tag is kept for the warning below.
        if (r.spriteIndex < 0) {
            r.spriteName = name;
            missing.emplace_back(written);
        }
        runs.push_back(std::move(r));
    };
    // Applies a tag; false leaves it as written text.
    auto apply = [&](const Tag& tag, std::string_view written) {
        if (tag.closing) {
            if (tag.name == "b" || tag.name == "i" || tag.name == "color" || tag.name == "size") {
                flush();
                // A closing tag with no open partner is still consumed; the guards only keep the
                // counters and stacks from going below their base.
                if (tag.name == "b" && bold > 0) --bold;
                if (tag.name == "i" && italic > 0) --italic;
                if (tag.name == "color" && colors.size() > 1) colors.pop_back();
                if (tag.name == "size" && sizes.size() > 1) sizes.pop_back();
                return true;
            }
            return false;
        }
        // The bold and italic tags take no value or attributes; <b=1> is left as text.
        if ((tag.name == "b" || tag.name == "i") && !tag.hasValue && tag.attributes.empty()) {
            flush();
            ++(tag.name == "b" ? bold : italic);
            return true;
        }
        if (tag.name == "color" && tag.hasValue) {
            Color c;
            // The value is parsed before the flush, so a refused tag changes neither the runs nor
            // the style.
            if (!ParseColor(tag.value, c)) return false;
            flush();
            colors.push_back(c);
            return true;
        }
        if (tag.name == "size" && tag.hasValue) {
            float v;
            if (!ParseSize(tag.value, sizes.back(), v)) return false;
            flush();
            sizes.push_back(v);
            return true;
        }
        if (tag.name == "sprite") {
            // Puts the text before the sprite into the list first, to keep the reading order.
            flush();
            sprite(tag, written);
            return true;
        }
        return false;
    };

    const std::string_view s = text;
    for (size_t i = 0; i < s.size();) {
        if (richText && s[i] == '<') {
            size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                Tag tag;
                // A refused tag costs only its '<': the scan goes on at the next character. In "a
                // < b <b>x</b>" the first '<' pairs with the '>' of <b> and is refused, and the
                // real <b> is still found later.
                if (ParseTag(s.substr(i + 1, close - i - 1), tag) && apply(tag, s.substr(i, close - i + 1))) {
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += s[i++];
    }
    // The text after the last tag has no style change to flush it.
    flush();

    // Remembers the last text warned about, so repeated calls stay quiet until the text differs.
    if (!missing.empty() && warnedFor_ != text) {
        warnedFor_ = text;
        const SpriteSheet* sheet = spriteSheet.Get();
        for (auto& tag : missing)
            Log::Warning(
                "Text '{}': {} matches no sprite in {}", Owner().Name(), tag,
                sheet ? "sprite sheet '" + sheet->Name() + "'" : std::string("its sprite sheet (none is set)"));
    }
    return runs;
}

std::string Text::PlainText() const {
    std::string out;
    // Goes through the full parse, so it can log the same sprite warning as Runs().
    for (auto& r : Runs())
        if (!r.isSprite) out += r.text;
    return out;
}

}  // namespace engine::ui
