// game/screens/price_color.h — the colour of a price: white while the coins reach it, red when
// they fall short. The armory and the upgrade tutorial show prices alike.
#pragma once

#include <glm/vec4.hpp>

#include "game/core/player_system.h"

namespace game {

inline glm::vec4 PriceColorFor(int price) {
    constexpr glm::vec4 affordable{1, 1, 1, 1};
    constexpr glm::vec4 shortOf{1, 0.25f, 0.2f, 1};
    return PlayerSystem::Coin < price ? shortOf : affordable;
}

}  // namespace game
