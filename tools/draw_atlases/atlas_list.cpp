/*
 * Gathers the seven atlas recipes; the font must outlive them, as MainAtlas's painters reference
 * it.
 */
#include "font.h"
#include "sprite_recipe.h"

namespace atlas {

std::vector<AtlasRecipe> AllAtlasRecipes(const Font& font) {
    return {GunAtlas(), ShadowAtlas(), StageAtlas(font), CommonAtlas(font), StoreAtlas(font), MainAtlas(font), DecalsAtlas()};
}

}  // namespace atlas
