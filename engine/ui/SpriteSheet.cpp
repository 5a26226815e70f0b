/*
 * Looks up sprite entries in a plain list, by a linear search on the name or by a checked index,
 * so the -1 of a failed IndexOf can go straight into At.
 */
#include "engine/ui/SpriteSheet.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::ui::SpriteSheet, "UI.SpriteSheet", engine::DataAsset)

namespace engine::ui {

void SpriteSheet::Describe(Schema<SpriteSheet>& s) { s.Field("sprites", &SpriteSheet::sprites); }

int SpriteSheet::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].name == name) return static_cast<int>(i);
    return -1;
}

const SpriteSheetEntry* SpriteSheet::At(int index) const {
    // The negative test comes first, since a cast of -1 to size_t would be a huge number.
    if (index < 0 || static_cast<size_t>(index) >= sprites.size() || !sprites[static_cast<size_t>(index)].sprite)
        return nullptr;
    return &sprites[static_cast<size_t>(index)];
}

}  // namespace engine::ui
