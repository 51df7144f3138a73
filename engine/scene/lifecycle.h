// engine/scene/lifecycle.h — the hook sequencing shared by objects and the world (internal).
#pragma once

namespace engine {

class Component;
class SceneObject;

class ComponentLifecycle {
public:
    // Creates (first time) and enables a component whose object is active in hierarchy.
    static void Wake(Component& component);
    // The object just became active in hierarchy: wake its components, then its children's.
    static void Activate(SceneObject& object);
    // The object just stopped being active in hierarchy: disable components, stop routines.
    static void Deactivate(SceneObject& object);
    // Runs OnDisabled / OnDestroyed that are still owed in the tree; true if any ran.
    static bool RunDestroyHooks(SceneObject& object);
    static bool RunDestroyHooks(Component& component);
};

}  // namespace engine
