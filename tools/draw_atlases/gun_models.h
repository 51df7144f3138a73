// Side views of the game's gun models, muzzle to the right, built from flat parts. The same
// parts give the armory's colour icon and the HUD's silhouette, so the two always agree.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "palette.h"

namespace atlas {

struct GunPart {
    Shape shape;  // in the model's own units, y down
    Rgba colour;
    bool detail = false;  // grooves and screws: no outline, not part of the silhouette
};

struct GunModel {
    std::string model;  // the weapon table's Model: "Handgun5", "AssaultRifle3", ...
    std::string name;   // as the armory names it
    std::vector<GunPart> parts;  // back to front
};

// Every gun model of the weapon table, in the table's order.
const std::vector<GunModel>& GunModels();
// The model of that name; throws std::out_of_range when there is none.
const GunModel& FindGun(const std::string& model);

// The gun in colour, turned by angle (radians) and fitted into area; its outline lies
// just outside area.
void DrawGunIcon(Canvas& canvas, const GunModel& gun, Box area, float angle = 0.0f);
// Its silhouette inside an ink outline; white by default, so the HUD can tint it.
void DrawGunSilhouette(Canvas& canvas, const GunModel& gun, Box area, float angle = 0.0f,
                       Rgba fill = palette::White);
// The margin to leave for a gun's outline and drop shadow.
inline constexpr float kGunMargin = 7.5f;

}  // namespace atlas
