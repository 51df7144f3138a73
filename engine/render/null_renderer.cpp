/*
 * Stands in for drawing: it tells the render world no picture is wanted, yet still counts frames.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_world.h"

namespace engine {

void NullRenderer::OnInput(World& world) { GetRenderWorld(world).pictureWanted = false; }

void NullRenderer::OnRender(World& world) { ++GetRenderWorld(world).framesRendered; }

}  // namespace engine
