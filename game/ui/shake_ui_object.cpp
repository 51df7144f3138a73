#include "game/ui/shake_ui_object.h"

#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace game {
namespace {

constexpr float TurnSeconds = 0.1f;
constexpr int TurnsEachWay = 3;

// Three quick turns each way, then back to rest: 0.7 s.
void AppendShake(engine::Sequence& shake, engine::Transform& t, const glm::vec3& turn) {
    for (int i = 0; i < TurnsEachWay; ++i) {
        shake.Append(engine::tween::LocalRotate(t, turn, TurnSeconds));
        shake.Append(engine::tween::LocalRotate(t, -turn, TurnSeconds));
    }
    shake.Append(engine::tween::LocalRotate(t, {0, 0, 0}, TurnSeconds));
}

}  // namespace

void ShakeUIObject::OnCreated() {
    BindCall("RotationUI", &ShakeUIObject::RotationUI);
    BindCall("StartShaking", &ShakeUIObject::StartShaking);
}

void ShakeUIObject::OnFirstFrame() { Invoke("StartShaking", FirstShake); }

void ShakeUIObject::RotationUI() {
    engine::Sequence shake(GetWorld(), this);
    AppendShake(shake, GetTransform(), rotationDr);
}

void ShakeUIObject::StartShaking() {
    // One looping sequence, made once: a shake, then rest until the next interval. Making the
    // shake's tweens anew every two seconds would allocate in the middle of a battle.
    engine::Sequence shake(GetWorld(), this);
    AppendShake(shake, GetTransform(), rotationDr);
    shake.AppendInterval(ShakeInterval - (2 * TurnsEachWay + 1) * TurnSeconds);
    shake.SetLoops(-1);
}

}  // namespace game
