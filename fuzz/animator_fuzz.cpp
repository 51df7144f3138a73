// fuzz/animator_fuzz.cpp — the animator loader: an input is the text of an animator file
// ("Animators/<name>.json"). A controller it accepts is then played for a second and a half on
// an object that has every child its tracks name, with each of its triggers set in turn, so
// the clips' keys, ends and events are walked as a game would walk them. A file the loader
// refuses throws engine::AssetError; anything else escaping, a crash, a sanitizer report or a
// hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/register_engine.h"
#include "engine/res/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "fuzz/quiet_log.h"

namespace {

// The object at `path` below `root` ("Arms/Gun"), made with every object on the way.
void MakePath(engine::World& world, engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* at = root;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string name(path.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        engine::SceneObject* child = at->Find(name);
        at = child ? child : world.CreateObject(name, at);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const bool registered = (engine::RegisterEngineComponents(), true);
    (void)registered;
    const std::string file = "Animators/FuzzCase.json";
    engine::AnimatorControllerPtr controller;
    try {
        controller = engine::AnimatorController::FromJson(
            engine::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), file), file);
    } catch (const engine::AssetError&) {
        return 0;
    }

    engine::World world(1);
    engine::SceneObject* root = world.CreateObject("Animated");
    // A few hundred objects at most: the text's own size bounds how many tracks it holds.
    for (const engine::AnimationClipPtr& clip : controller->clips)
        for (const engine::AnimationTrack& track : clip->tracks) MakePath(world, root, track.path);
    engine::Animator* animator = root->AddComponent<engine::Animator>();
    animator->SetController(controller);
    constexpr int frames = 90;
    for (int frame = 0; frame < frames; ++frame) {
        if (!controller->parameters.empty() && frame % 10 == 0)
            animator->SetTrigger(controller->parameters[static_cast<std::size_t>(frame / 10) % controller->parameters.size()]);
        world.RunFrame(1.0 / 60.0);
    }
    return 0;
}
