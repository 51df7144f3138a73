#include "app/demo/effects_showcase.h"

#include <string>

#include "engine/core/log.h"
#include "engine/res/templates.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "game/core/define.h"
#include "game/player/bullet_factory.h"
#include "game/player/rpg_projectile.h"
#include "game/world/bleed_factory.h"

namespace app {
namespace {

// The rig shows its rockets at this scale; the model is built ten times life size or so.

template <class Factory>
void MakePool(engine::World& world, const std::string& name) {
    engine::SceneObject* pool = engine::InstantiateResource(world, "Prefabs/ObjectPools/" + name);
    if (!pool) {
        engine::Log::Error("EffectsShowcase: no template at 'Prefabs/ObjectPools/" + name + "'");
        return;
    }
    pool->SetName(name);
    pool->AddComponent<Factory>();
}

}  // namespace

void RegisterEffectsShowcase() {
    engine::ComponentRegistry::Global()
        .Register<EffectsShowcase>("EffectsShowcase")
        .Field("muzzle", &EffectsShowcase::muzzle)
        .Field("launcher", &EffectsShowcase::launcher)
        .Field("targets", &EffectsShowcase::targets)
        .Field("fireInterval", &EffectsShowcase::fireInterval)
        .Field("rocketInterval", &EffectsShowcase::rocketInterval)
        .Field("headShotEvery", &EffectsShowcase::headShotEvery);
}

void EffectsShowcase::OnCreated() {
    MakePool<game::BulletFactory>(GetWorld(), "BulletObjectPool");
    MakePool<game::BleedFactory>(GetWorld(), "BleedObjectPool");
}

void EffectsShowcase::OnFirstFrame() {
    if (fireInterval > 0) InvokeRepeating(&EffectsShowcase::Fire, fireInterval, fireInterval);
    // The first rocket leaves at once, so a picture of the first second has one in the air.
    if (rocketInterval > 0) InvokeRepeating(&EffectsShowcase::FireRocket, 0.05f, rocketInterval);
}

void EffectsShowcase::Fire() {
    engine::SceneObject* row = targets.Get();
    engine::Transform* from = muzzle.Get();
    if (!row || !from || row->ChildCount() == 0) return;
    engine::SceneObject& target = *row->Child(static_cast<size_t>(shots) % row->ChildCount());
    ++shots;
    // As in a battle: the hit bleeds the zombie at once, then the tracer flies to it.
    const bool headShot = headShotEvery > 0 && shots % headShotEvery == 0;
    if (game::BleedFactory* bleeds = game::BleedFactory::Instance.Get())
        bleeds->CreateBleed(target.GetTransform(),
                            headShot ? game::Define::HeadShotType::HeadShot : game::Define::HeadShotType::Normal);
    if (game::BulletFactory* bullets = game::BulletFactory::Instance.Get())
        bullets->CreateBullet(from->Position(), target.GetTransform());
}

void EffectsShowcase::FireRocket() {
    engine::Transform* from = launcher.Get();
    if (!from) return;
    game::RPGProjectile* rocket = game::RPGProjectile::Launch(GetWorld(), from->Position());
    if (!rocket) {
        engine::Log::Error("EffectsShowcase: no template at 'Prefabs/Models/RPGProjectile'");
        CancelInvoke(&EffectsShowcase::FireRocket);
        return;
    }
    // A spent rocket stays in a battle until the scene ends; a showcase that runs for ever
    // tidies its own.
    GetWorld().Destroy(&rocket->Object(), 2.0f);
}

}  // namespace app
