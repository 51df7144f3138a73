// "Gun": the armory's weapon icons, one per gun model, in colour.
#include "gun_models.h"
#include "sprite_recipe.h"

namespace atlas {

AtlasRecipe GunAtlas() {
    AtlasRecipe atlas{"Gun", "Weapon icons in colour: the armory's tiles (`Icon` of the weapon table).", {}};
    for (const GunModel& gun : GunModels()) {
        atlas.sprites.push_back(Sprite("Icon_" + gun.model, 248, 120, gun.name + " in colour, side view pointing right",
                                       [&gun](Canvas& c) { DrawGunIcon(c, gun, c.Bounds().Expanded(-kGunMargin)); }));
    }
    return atlas;
}

}  // namespace atlas
