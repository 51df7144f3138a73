/*
 * Turns on multi-touch and sets the frame rate target for its world, once, on its first frame.
 */
#include "game/world/background.h"

#include "engine/input/input.h"
#include "engine/render/render_world.h"
#include "engine/scene/world.h"

namespace game {

void Background::OnFirstFrame() {
    engine::World& world = GetWorld();
    world.GetSystem<engine::Input>().SetMultiTouchEnabled(true);
    engine::GetRenderWorld(world).targetFrameRate = TargetFrameRate;
}

}  // namespace game
