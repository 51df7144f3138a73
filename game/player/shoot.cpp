/*
 * Remembers which pointers fired, by ID in `firing`, so that a release raises OnShoot(false) only
 * for one of them. Space runs beside this through keyFiring, polled each frame.
 */
#include "game/player/shoot.h"

#include "engine/input/input.h"
#include "engine/render/render_world.h"
#include "engine/scene/world.h"
#include "game/core/player_system.h"

namespace game {

float Shoot::HalfScreenWidth() const { return GetWorld().ScreenSize().x / 2; }

void Shoot::OnPointerDown(engine::PointerEventData& event) {
    if (event.pointerId < -1) return;
    pointDownPositionX = event.position.x;
    if (pointDownPositionX < HalfScreenWidth()) return;
    if (firingCount < firing.size()) firing[firingCount++] = event.pointerId;
    PlayerSystem::OnShoot(true);
}

void Shoot::OnPointerUp(engine::PointerEventData& event) {
    if (event.pointerId < -1) return;
    for (size_t i = 0; i < firingCount; ++i) {
        if (firing[i] != event.pointerId) continue;
        // Order does not matter, so the last ID fills the gap: 3, 5, 7 without 3 becomes 7, 5.
        firing[i] = firing[--firingCount];
        PlayerSystem::OnShoot(false);
        return;
    }
}

void Shoot::OnFrame(float) {
    if (!readsKeys) return;
    const engine::Input& input = GetWorld().GetSystem<engine::Input>();
    if (input.KeyDown(engine::Key::Space) && !keyFiring) {
        keyFiring = true;
        PlayerSystem::OnShoot(true);
    } else if (keyFiring && !input.KeyHeld(engine::Key::Space)) {
        keyFiring = false;
        PlayerSystem::OnShoot(false);
    }
}

}  // namespace game
