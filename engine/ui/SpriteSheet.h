// A sprite sheet: the named sprites that inline sprite tags in text labels pick by name or index.
//
// Registered types: "UI.SpriteSheet".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Texture.h"

namespace engine::ui {

struct SpriteSheetEntry {
    std::string name;
    Ref<Sprite> sprite;

    static void Describe(Schema<SpriteSheetEntry>& s) {
        s.Field("name", &SpriteSheetEntry::name).Field("sprite", &SpriteSheetEntry::sprite);
    }
};

class SpriteSheet : public DataAsset {
public:
    std::vector<SpriteSheetEntry> sprites;

    static void Describe(Schema<SpriteSheet>& s);

    // The first entry with that name, or -1.
    int IndexOf(std::string_view name) const;
    // Nullptr for an index out of range or a missing sprite.
    const SpriteSheetEntry* At(int index) const;
};

}  // namespace engine::ui
