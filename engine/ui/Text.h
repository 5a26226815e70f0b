// A text label. Its text keeps its rich-text tags as written; Runs() reads them: <b>, <i>, <color=#RRGGBB>
// (or #RRGGBBAA, or a colour name), <size=N> or <size=N%>, their closing tags, and inline sprites
// <sprite=N>, <sprite index=N>, <sprite name="coin"> (optionally <sprite="sheet" name="coin">, naming the
// sheet), resolved against the label's sprite sheet. Any other tag is shown as written. A sprite tag that
// does not resolve logs a warning (once per text) and is drawn as nothing.
//
// Registered types: "UI.Text".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteSheet.h"

namespace engine::ui {

// A stretch of text in one style, or one inline sprite.
struct TextRun {
    std::string text;
    Color color = Color::White();
    float size = 0.f;
    bool bold = false;
    bool italic = false;
    bool isSprite = false;
    std::string spriteName;  // as the tag names it (by name), else the entry's name
    int spriteIndex = -1;    // in the sheet; -1 when it does not resolve
    Ref<Sprite> sprite;
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    Ref<SpriteSheet> spriteSheet;

    static void Describe(Schema<Text>& s);

    std::vector<TextRun> Runs() const;
    // The text without its tags; inline sprites are left out.
    std::string PlainText() const;

private:
    mutable std::string warnedFor_;
};

}  // namespace engine::ui
