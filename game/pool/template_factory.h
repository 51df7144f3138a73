// game/pool/template_factory.h — makes a pool's scene objects: copies of one template placed
// under one parent, shown and hidden by their active flag, destroyed through the world. It
// holds safe handles only, so objects destroyed elsewhere are simply skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/pool/i_object_factory.h"

namespace engine {
class World;
}

namespace game {

class TemplateFactory final : public IObjectFactory<engine::Ref<engine::SceneObject>> {
public:
    using PooledObject = engine::Ref<engine::SceneObject>;

    // Without a template nothing can be made: CreateObject gives an empty handle. Without a
    // parent (or once it is gone) copies go to the scene root.
    TemplateFactory(engine::World& world, std::shared_ptr<const engine::Template> templateResource,
                    engine::Ref<engine::Transform> parent);

    PooledObject CreateObject(bool doActive) override;
    void DestroyObject(PooledObject t) override;
    void ActivateObject(PooledObject t) override;
    void UnActivateObject(PooledObject t) override;

    // What copies are called: the template's own name, else the last part of its path.
    const std::string& TemplateName() const { return name; }

private:
    engine::World& world;
    std::shared_ptr<const engine::Template> templateResource;  // the template
    engine::Ref<engine::Transform> parent;
    std::string name;
};

}  // namespace game
