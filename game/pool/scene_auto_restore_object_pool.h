// game/pool/scene_auto_restore_object_pool.h — the scene's pool of copies of one template
// (zombies, tracers, blood bursts). Its own template sets what it copies, where the copies go
// and how many: "template", "parent", "maxCount", "initCount". It makes initCount idle copies
// when created, gives back every frame whatever its checkers release, and destroys all it made,
// idle or handed out, when it is cleared or destroyed with its scene.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/pool/active_restore_object_pool.h"
#include "game/pool/i_active_restore_object_pool.h"

namespace game {

class SceneAutoRestoreObjectPool final : public engine::Component,
                                         public IActiveRestoreObjectPool<engine::Ref<engine::SceneObject>> {
public:
    using PooledObject = engine::Ref<engine::SceneObject>;
    using Wrapper = AutoRestoreObjectPtr<PooledObject>;

    // Ids 0, 1, 2 … in the order pools are first asked; never reused while the game runs.
    int id() const;

    void CheckRestore() override;
    Wrapper Take() override;
    void Restore(Wrapper t) override;
    void AddObject() override;
    int IdleCount() const override;
    int ActiveCount() const override;
    void Clear() override;

    // What every factory of the game does first: takes a copy and gives its scene object,
    // with the hand-out in `wrapper` to set a checker on; nullptr when the pool has nothing
    // to copy (the empty hand-out goes straight back, so the check list holds only real ones).
    engine::SceneObject* TakeObject(Wrapper& wrapper);

    // The pool on a factory's own object, looked for again while there is none (a pool added
    // after its factory is found on first use). The first miss logs that `missing` is not
    // shown; `reported` remembers it, so a machine gun does not repeat it ten times a second.
    static SceneAutoRestoreObjectPool* OfFactory(engine::Component& factory, engine::Ref<SceneAutoRestoreObjectPool>& pool,
                                                 bool& reported, const char* missing);

    // Template fields, read when the pool is built (when created, or first asked).
    std::string templatePath;               // "template": the resource path of what it copies
    engine::Ref<engine::Transform> parent;  // where the copies go; none: the scene root
    int maxCount = 0;                       // the most idle copies kept
    int initCount = 0;                      // copies made when created (at most maxCount)

    // The most maxCount and initCount may be, and the most objects maxCount idle copies may
    // add up to. The largest pools keep 32 copies (shamblers of 107 objects each, 3,424 in
    // all); a damaged size must not fill the memory before the battle starts.
    static constexpr int MaxCopies = 1000;
    static constexpr int MaxObjects = 50'000;

protected:
    void OnCreated() override;
    void OnFrame(float deltaSeconds) override;
    void OnDestroyed() override;

private:
    // Built when created; a pool asked before its object was ever active builds itself then.
    ActiveRestoreObjectPool<PooledObject>& Pool();

    std::unique_ptr<ActiveRestoreObjectPool<PooledObject>> pool;
    static inline int idGenerate = 0;
    mutable int _id = -1;
};

void RegisterObjectPools();

}  // namespace game
