// game/world/bleed_factory.h — hands out the battle's blood bursts from the pool on its own
// object ("BleedObjectPool"). The battle director adds it to the pool object; a zombie that
// is hit asks `BleedFactory::Instance` for a burst. When it goes with the battle scene it
// destroys its pool's copies.
#pragma once

#include "engine/scene/transform.h"
#include "game/pool/pool_factory.h"
#include "game/world/bleed.h"

namespace game {

class BleedFactory final : public PoolFactory<BleedFactory, Bleed> {
public:
    // A burst on `zombie` for a hit of Define::HeadShotType `headShotType`; nullptr (logged)
    // when there is no pool on this object.
    Bleed* CreateBleed(engine::Transform& zombie, int headShotType);
};

}  // namespace game
