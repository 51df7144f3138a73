/*
 * Builds the pool from its template fields when the component is created, or earlier if Take or
 * AddObject comes first. Each frame then asks the checkers which copies may go back, and
 * destruction clears whatever was made. Calls that only count, give back or clear never build the
 * pool: without one they do nothing or answer 0.
 */
#include "game/pool/scene_auto_restore_object_pool.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/component_registry.h"
#include "game/pool/template_factory.h"
#include "game/pool/time_base_checker.h"

namespace game {

void RegisterObjectPools() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<SceneAutoRestoreObjectPool>("SceneAutoRestoreObjectPool")
        .Field("template", &SceneAutoRestoreObjectPool::templatePath)
        .Field("parent", &SceneAutoRestoreObjectPool::parent)
        .Field("maxCount", &SceneAutoRestoreObjectPool::maxCount, 0, SceneAutoRestoreObjectPool::MaxCopies)
        .Field("initCount", &SceneAutoRestoreObjectPool::initCount, 0, SceneAutoRestoreObjectPool::MaxCopies);
    r.Register<TimeBaseChecker>("TimeBaseChecker").Field("time", &TimeBaseChecker::time);
}

// -1 means not asked yet, so a pool whose id nobody reads uses up no number.
int SceneAutoRestoreObjectPool::id() const {
    if (_id == -1) _id = idGenerate++;
    return _id;
}

// The fields are read once: changing the template path, parent or maxCount after this has no
// effect on the built pool. A missing template still gets a pool, so the error is logged once and
// each Take hands out an empty handle.
ActiveRestoreObjectPool<SceneAutoRestoreObjectPool::PooledObject>& SceneAutoRestoreObjectPool::Pool() {
    if (pool) return *pool;
    engine::Templates* templates = engine::Templates::Current();
    std::shared_ptr<const engine::Template> source = templates ? templates->Load(templatePath) : nullptr;
    if (!source)
        engine::Log::Error("SceneAutoRestoreObjectPool on '" + Object().Path() + "': no template at '" + templatePath +
                           "'; it makes nothing");
    // The sizes are within MaxCopies (their fields say so); what they copy may still be large.
    const long long copies = maxCount;
    // The product is worked out in long long, so it cannot overflow an int. At 107 objects a copy,
    // 467 copies (49,969) pass and 468 (50,076) throw. The throw comes before `pool` is set, so
    // the next call tries again.
    if (source && copies * source->objects > MaxObjects)
        throw engine::AssetError(source->file + ": a pool of " + std::to_string(copies) + " copies ('" +
                                 Object().Path() + "') would make " + std::to_string(copies * source->objects) +
                                 " objects of " + std::to_string(source->objects) + " each; one pool may make " +
                                 std::to_string(MaxObjects));
    // `source` is moved away here, so the size check has to come first.
    pool = std::make_unique<ActiveRestoreObjectPool<PooledObject>>(
        std::make_shared<TemplateFactory>(GetWorld(), std::move(source), parent), maxCount);
    // With maxCount 8 and initCount 20, the field itself becomes 8 and eight idle copies are made.
    if (initCount > maxCount) initCount = maxCount;
    for (int i = 0; i < initCount; ++i) pool->AddObject();
    return *pool;
}

void SceneAutoRestoreObjectPool::OnCreated() { Pool(); }

void SceneAutoRestoreObjectPool::OnFrame(float) { CheckRestore(); }

// What it made goes with it, whichever of them the end of the scene reaches first.
void SceneAutoRestoreObjectPool::OnDestroyed() { Clear(); }

void SceneAutoRestoreObjectPool::CheckRestore() {
    if (pool) pool->CheckRestore();
}

SceneAutoRestoreObjectPool::Wrapper SceneAutoRestoreObjectPool::Take() { return Pool().Take(); }

engine::SceneObject* SceneAutoRestoreObjectPool::TakeObject(Wrapper& wrapper) {
    wrapper = Take();
    engine::SceneObject* object = wrapper ? wrapper->Get().Get() : nullptr;
    // Take has already counted the hand-out, so an empty one must go back or ActiveCount would
    // stay one too high. The caller's `wrapper` stays set but is off the check list.
    if (!object && wrapper) Restore(wrapper);
    return object;
}

// `pool` and `reported` belong to the calling factory, so each factory reports its own first miss.
// `reported` is not reset when a pool is found.
SceneAutoRestoreObjectPool* SceneAutoRestoreObjectPool::OfFactory(engine::Component& factory,
                                                                  engine::Ref<SceneAutoRestoreObjectPool>& pool,
                                                                  bool& reported, const char* missing) {
    if (!pool) pool = engine::Ref<SceneAutoRestoreObjectPool>(factory.GetComponent<SceneAutoRestoreObjectPool>());
    if (SceneAutoRestoreObjectPool* own = pool.Get()) return own;
    if (!reported)
        engine::Log::Error(factory.TypeName() + " on '" + factory.Object().Path() +
                           "': no SceneAutoRestoreObjectPool on its object; " + missing + " shown");
    reported = true;
    return nullptr;
}

void SceneAutoRestoreObjectPool::Restore(Wrapper t) {
    if (pool) pool->Restore(std::move(t));
}

void SceneAutoRestoreObjectPool::AddObject() { Pool().AddObject(); }

int SceneAutoRestoreObjectPool::IdleCount() const { return pool ? pool->IdleCount() : 0; }

int SceneAutoRestoreObjectPool::ActiveCount() const { return pool ? pool->ActiveCount() : 0; }

// The built pool stays after this, so a later Take makes new copies from the same template.
void SceneAutoRestoreObjectPool::Clear() {
    if (pool) pool->Clear();
}

}  // namespace game
