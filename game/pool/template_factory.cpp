/*
 * Works out one name for the copies at construction, builds each copy from the shared template
 * under that name, and shows, hides or destroys only what a handle still reaches.
 */
#include "game/pool/template_factory.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"

namespace game {
namespace {

// Without a string "name" in the root, a path "a/b/c" gives "c", and a path with no slash is used
// whole.
std::string NameOf(const engine::Template& source) {
    if (source.root.contains("name") && source.root["name"].is_string()) return source.root["name"].get<std::string>();
    const size_t slash = source.path.rfind('/');
    return slash == std::string::npos ? source.path : source.path.substr(slash + 1);
}

}  // namespace

TemplateFactory::TemplateFactory(engine::World& world, std::shared_ptr<const engine::Template> templateResource,
                                 engine::Ref<engine::Transform> parent)
    : world(world), templateResource(std::move(templateResource)), parent(std::move(parent)) {
    // The parameter of the same name has been moved from by now, so this must read the member.
    if (this->templateResource) name = NameOf(*this->templateResource);
}

TemplateFactory::PooledObject TemplateFactory::CreateObject(bool doActive) {
    if (!templateResource) return {};
    // Name, place and active flag are the root's before it is built, so its components are
    // created (or not) once, already in place.
    engine::Transform* under = parent.Get();
    return PooledObject(engine::Instantiate(world, *templateResource, under ? &under->Object() : nullptr,
                                            engine::InstanceRoot{name, glm::vec3(0), doActive}));
}

void TemplateFactory::DestroyObject(PooledObject t) {
    if (engine::SceneObject* o = t.Get()) o->GetWorld().Destroy(o);
}

void TemplateFactory::ActivateObject(PooledObject t) {
    if (engine::SceneObject* o = t.Get()) o->SetActive(true);
}

// This call itself resets nothing but the active flag, so a taker should set up again whatever the
// last use changed.
void TemplateFactory::UnActivateObject(PooledObject t) {
    if (engine::SceneObject* o = t.Get()) o->SetActive(false);
}

}  // namespace game
