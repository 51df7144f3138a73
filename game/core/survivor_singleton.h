// game/core/survivor_singleton.h — the shared body of GetInstance() of the managers that live
// for the whole process (the host bridge, the shared atlases, the sound manager): the one
// instance, or a new object of that name kept through scene loads when there is none.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace game {

// `instance` is the class's Instance handle: it reads empty once the manager is destroyed, so
// the next call makes a new one. Nothing without a world.
template <class T>
T* GetOrCreateSurvivor(engine::Ref<T>& instance, const char* objectName) {
    if (T* alive = instance.Get()) return alive;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::SceneObject* object = world->CreateObject(objectName);
    T* made = object->AddComponent<T>();
    world->DontDestroyOnLoad(object);
    instance = engine::Ref<T>(made);
    return made;
}

}  // namespace game
