/*
 * Turns a thumb on the left half of the screen, the steering keys or a controller's stick into one
 * steering value, handed out through OnValueChanged. A press claims the finger and moves the stick
 * under it, drags move the handle, and OnFrame reads the handle back and reports it each frame
 * until the release. With no finger down, OnFrame reports the keys instead, so a finger wins over
 * the keys. Both ways end in PlayerSystem::OnPointUp, and both start only while
 * PlayerSystem::IsCanGuideShoot is set.
 */
#include "game/player/joystick.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/player_system.h"
#include "game/player/shoot.h"  // registered with the stick: the two touch controls

namespace game {

void RegisterTouchControls() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Joystick>("Joystick")
        .Field("maxRadius", &Joystick::maxRadius)
        .Field("activatedAxis", &Joystick::activatedAxis)
        .Field("showDirection", &Joystick::showDirection);
    r.Register<Shoot>("Shoot").Field("readsKeys", &Shoot::readsKeys);
}

float Joystick::HalfScreenWidth() const { return GetWorld().ScreenSize().x / 2; }

// A missing child or RectTransform leaves its handle empty rather than failing, which is why the
// methods below test each one before use.
void Joystick::OnCreated() {
    auto find = [this](const char* path) {
        engine::SceneObject* o = Object().Find(path);
        return engine::Ref<engine::RectTransform>(o ? o->GetComponent<engine::RectTransform>() : nullptr);
    };
    background = find("Background");
    handle = find("Background/Handle");
    direction = find("Background/Direction");
    if (background) background->Object().SetActive(false);
    if (direction) direction->Object().SetActive(false);
}

void Joystick::OnPointerDown(engine::PointerEventData& event) {
    // While a finger holds the stick a second press leaves before pointDownPositionX is written,
    // so the running drag keeps the start position its half-screen checks rely on.
    if (!PlayerSystem::IsCanGuideShoot || event.pointerId < -1 || IsDraging()) return;
    pointDownPositionX = event.position.x;
    if (pointDownPositionX > HalfScreenWidth()) return;  // the fire area's half
    fingerId = event.pointerId;
    if (!background) return;
    background->Object().SetActive(true);
    // The stick's canvas is drawn on the screen without a camera: its depth is its world z.
    const float depth = background->GetTransform().Position().z;
    backgroundPressedPostion = {event.position.x, event.position.y, depth};
    background->GetTransform().SetPosition(backgroundPressedPostion);
}

// Clamps the length and keeps the direction, then drops the axes that are not activated. With
// maxRadius 100 an offset of (120, 160) is 200 long, so the handle stands at (60, 80); with
// Horizontal alone it stands at (60, 0). A zero offset is not normalized, as that would divide by
// zero.
void Joystick::MoveHandle(glm::vec2 offset) {
    const float length = std::min(glm::length(offset), maxRadius);
    const glm::vec2 unit = glm::length(offset) > 0 ? glm::normalize(offset) : glm::vec2(0);
    const float x = HasAxis(activatedAxis, Direction::Horizontal) ? unit.x * length : 0.0f;
    const float y = HasAxis(activatedAxis, Direction::Vertical) ? unit.y * length : 0.0f;
    if (handle) handle->GetTransform().SetLocalPosition({x, y, 0});
    if (!direction) return;
    if (showDirection && (x != 0 || y != 0)) {
        direction->Object().SetActive(true);
        // acos yields 0 to 180 degrees and cannot tell up from down, so the sign comes from y:
        // (60, 80) gives about 53 degrees and (60, -80) about -53. The clamp keeps rounding from
        // pushing the ratio outside acos's domain.
        float angle = std::acos(glm::clamp(x / std::sqrt(x * x + y * y), -1.0f, 1.0f)) * 57.29578f;
        if (!(y > 0)) angle = -angle;
        direction->GetTransform().SetLocalEulerAngles({0, 0, angle});
    } else if (direction->Object().ActiveSelf()) {
        direction->Object().SetActive(false);
    }
}

void Joystick::OnDrag(engine::PointerEventData& event) {
    if (!PlayerSystem::IsCanGuideShoot || event.pointerId != fingerId) return;
    if (pointDownPositionX > HalfScreenWidth()) return;
    MoveHandle(event.position - glm::vec2(backgroundPressedPostion));
}

void Joystick::OnPointerUp(engine::PointerEventData& event) {
    // Unlike a press or a drag, a release does not ask IsCanGuideShoot: a finger already down must
    // be let go even if the tutorial has locked the stick meanwhile.
    if (event.pointerId != fingerId || pointDownPositionX > HalfScreenWidth()) return;
    fingerId = NoFinger;
    if (background) background->Object().SetActive(false);
    if (direction) direction->Object().SetActive(false);
    if (handle) handle->GetTransform().SetLocalPosition({0, 0, 0});
    PlayerSystem::OnPointUp();
}

// Opposite keys cancel out. Axes are dropped before the length is limited, so W and D together
// give about (0.71, 0.71) with both axes but a full (1, 0) with Horizontal alone. A controller
// push shorter than 1 keeps its strength.
glm::vec2 Joystick::KeyboardValue() const {
    const engine::Input& input = GetWorld().GetSystem<engine::Input>();
    using engine::Key;
    glm::vec2 v(0);
    if (input.KeyHeld(Key::A) || input.KeyHeld(Key::Left)) v.x -= 1;
    if (input.KeyHeld(Key::D) || input.KeyHeld(Key::Right)) v.x += 1;
    if (input.KeyHeld(Key::W) || input.KeyHeld(Key::Up)) v.y += 1;
    if (input.KeyHeld(Key::S) || input.KeyHeld(Key::Down)) v.y -= 1;
    // A game controller's left stick steers as far as it is pushed.
    v += input.ControllerStick();
    if (!HasAxis(activatedAxis, Direction::Horizontal)) v.x = 0;
    if (!HasAxis(activatedAxis, Direction::Vertical)) v.y = 0;
    return glm::length(v) > 1 ? glm::normalize(v) : v;
}

void Joystick::OnFrame(float) {
    if (IsDraging()) {
        // The handle's offset from the stick's centre, as a share of the reach.
        const glm::vec2 at = handle ? glm::vec2(handle->GetTransform().LocalPosition()) : glm::vec2(0);
        // Read from the handle rather than from the drag event, because a thumb held still must go
        // on steering. A handle at (60, 80) with maxRadius 100 reports (0.6, 0.8).
        joystickValue = at / maxRadius;
        OnValueChanged.Invoke(joystickValue);
        return;
    }
    // The keys steer like a thumb would: only once the tutorial lets the stick work, and a
    // release of every key is the stick's release.
    const glm::vec2 keys = PlayerSystem::IsCanGuideShoot ? KeyboardValue() : glm::vec2(0);
    const bool steering = keys != glm::vec2(0);
    if (steering) {
        joystickValue = keys;
        OnValueChanged.Invoke(joystickValue);
    } else if (keysSteering) {
        // Sent once, on the first frame without steering, and also when the keys are still held
        // but IsCanGuideShoot has been switched off.
        PlayerSystem::OnPointUp();
    }
    keysSteering = steering;
}

}  // namespace game
