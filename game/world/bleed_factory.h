// game/world/bleed_factory.h — hands out the battle's blood bursts from the pool on its own
// object ("BleedObjectPool"). The battle director adds it to the pool object; a zombie that
// is hit asks `BleedFactory::Instance` for a burst. When it goes with the battle scene it
// destroys its pool's copies.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "game/pool/scene_auto_restore_object_pool.h"
#include "game/world/bleed.h"

namespace game {

class BleedFactory final : public engine::Component {
public:
    // The factory of the present battle; empty before one is made and once it is gone.
    static inline engine::Ref<BleedFactory> Instance;

    // A burst on `zombie` for a hit of Define::HeadShotType `headShotType`; nullptr (logged)
    // when there is no pool on this object.
    Bleed* CreateBleed(engine::Transform& zombie, int headShotType);

    SceneAutoRestoreObjectPool* Pool() const { return pool.Get(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Ref<SceneAutoRestoreObjectPool> pool;
    bool reportedNoPool = false;
};

}  // namespace game
