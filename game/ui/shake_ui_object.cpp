#include "game/ui/shake_ui_object.h"

#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace game {

void ShakeUIObject::OnCreated() { BindCall("RotationUI", &ShakeUIObject::RotationUI); }

void ShakeUIObject::OnFirstFrame() { InvokeRepeating("RotationUI", FirstShake, ShakeInterval); }

void ShakeUIObject::RotationUI() {
    engine::Transform& t = GetTransform();
    engine::Sequence shake(GetWorld(), this);
    for (int i = 0; i < 3; ++i) {
        shake.Append(engine::tween::LocalRotate(t, rotationDr, 0.1f));
        shake.Append(engine::tween::LocalRotate(t, -rotationDr, 0.1f));
    }
    shake.Append(engine::tween::LocalRotate(t, {0, 0, 0}, 0.1f));
}

}  // namespace game
