/*
 * Turns pointer events and frame updates into the state of the interactive controls, shows that
 * state on graphics, text and rectangles, and raises their events. Buttons and toggles choose a
 * tint from their flags, while toggle groups switch their other members off. Sliders and scroll
 * views first convert screen positions to rectangle space, then clamp, so drags and calls from
 * code pass the same limits. The text field gathers a frame's typing in a copy before committing
 * it. Setters here store the new value and refresh the visuals before raising value-changed, so a
 * handler reads the new state.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/render/font.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

// ---- Button ----

void Button::OnCreated() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

// Press and hover start afresh, while selection is read back from the UI system, which holds it.
// The tint is set at once, so the button doesn't fade in from an old state.
void Button::OnEnabled() {
    pressed = hovered = false;
    selected = GetUi(GetWorld()).Selected() == &Object();
    ShowState(true);
}

void Button::OnDisabled() {
    pressed = hovered = selected = false;
    fade.Kill();
}

// Walks from the button's own object to the root. One active, enabled group that isn't
// interactable is enough to block it, and a disabled group has no say.
bool Button::GroupsAllow() const {
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled() && !group->interactable)
            return false;
    return true;
}

void Button::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    // Drops a press in progress, so that switching the button on again doesn't show it still held.
    if (!value) pressed = false;
    ShowState();
}

void Button::ShowState(bool instant) {
    Graphic* target = targetGraphic.Get();
    if (!target) return;
    // Ends the previous fade first, or two tweens would write the same tint.
    fade.Kill();
    if (transition == Transition::None) {
        // Back to white, so no tint from an earlier state lingers after the transition is switched
        // to None.
        target->tint = glm::vec4(1);
        return;
    }
    glm::vec4 want = normalColor;
    if (!interactable || !GroupsAllow()) {
        want = disabledColor;
    } else if (pressed) {
        want = pressedColor;
    } else if (selected) {
        want = selectedColor;
    } else if (hovered) {
        want = highlightedColor;
    }
    // Scales alpha as well as colour: a multiplier of 2 turns the default disabled alpha of 0.5
    // into 1.
    want *= colorMultiplier;
    if (instant || fadeDuration <= 0 || !target->IsActiveAndEnabled()) {
        target->tint = want;
        return;
    }
    // The getter supplies the present tint as the start, so a state change halfway through a fade
    // goes on from the colour on screen.
    fade = tween::Color(
               *target, [target] { return target->tint; }, [target](const glm::vec4& c) { target->tint = c; }, want,
               fadeDuration)
               .SetEase(Ease::Linear);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable || !GroupsAllow()) return;
    // Set before the selection changes, so a ShowState run by OnSelect already finds the press,
    // which outranks selected.
    pressed = true;
    GetUi(GetWorld()).SetSelected(&Object());
    ShowState();
}

void Button::OnSelect() {
    selected = true;
    ShowState();
}

void Button::OnDeselect() {
    selected = false;
    ShowState();
}

// Unlike the press, this has no interactable check: a button disabled while held must still be
// released.
void Button::OnPointerUp(PointerEventData&) {
    pressed = false;
    ShowState();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!interactable || !GroupsAllow() || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered = true;
    ShowState();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered = false;
    ShowState();
}

// ---- Toggle ----

void Toggle::OnCreated() {
    Button::OnCreated();
    // Joining a group while on switches the other members off, and their value-changed events
    // fire. This toggle raises none for its initial state.
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
        if (isOn) g->NotifyToggleOn(*this);
    }
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn);
}

void Toggle::OnDestroyed() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

// Bypasses the group as well as the event, so a caller that needs one member on at a time must
// switch the others off itself.
void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(value);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    ToggleGroup* g = group.Get();
    // The last one on in a group that may not be empty stays on.
    if (!value && g && !g->allowSwitchOff && g->ActiveToggle() == this) return;
    SetIsOnWithoutNotify(value);
    // The other members go off, with their events, before this toggle reports that it is on.
    if (value && g) g->NotifyToggleOn(*this);
    onValueChanged.Invoke(value);
}

// The value flips before onClick, so its handlers read the new state. onClick comes even when the
// group refused to let the toggle go off.
void Toggle::OnPointerClick(PointerEventData&) {
    if (!interactable || !GroupsAllow() || !IsActiveAndEnabled()) return;
    SetIsOn(!isOn);
    onClick.Invoke();
}

void ToggleGroup::Register(Toggle& toggle) {
    for (auto& t : toggles)
        if (t.Get() == &toggle) return;
    toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out references whose toggle no longer exists.
    std::erase_if(toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Goes through a copy of the list: a value-changed handler may register or unregister toggles,
    // which would invalidate iterators into the original.
    for (auto& ref : std::vector<Ref<Toggle>>(toggles)) {
        Toggle* t = ref.Get();
        if (!t || t == &on || !t->IsOn()) continue;
        t->SetIsOnWithoutNotify(false);
        t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

// The first member that is on, in order of registration, or null when none is.
Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& ref : toggles)
        if (Toggle* t = ref.Get(); t && t->IsOn()) return t;
    return nullptr;
}

// ---- Slider ----

float Slider::NormalizedValue() const {
    // An empty or reversed range gives 0 and avoids dividing by zero. Otherwise a value of 15
    // between 10 and 30 gives 0.25.
    if (maxValue <= minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
    // The bounds are put in order because std::clamp requires its low bound not to exceed its high
    // one.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value = v;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding: with whole numbers, setting 3.2 on a slider at 3
    // raises nothing.
    if (value != before) onValueChanged.Invoke(value);
}

// Works through the horizontal anchors alone: the fill spans 0 to the share, and the handle has
// both anchors at it. Vertical anchors keep their values.
void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0, fill->AnchorMin().y});
        fill->SetAnchorMax({n, fill->AnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchorMin({n, handle->AnchorMin().y});
        handle->SetAnchorMax({n, handle->AnchorMax().y});
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || !interactable) return;
    const glm::vec2 local = rect->ScreenToLocal(screen);
    const float width = rect->Size().x;
    if (width <= 0) return;
    // Share of the width from the left edge: 50 units into a 200-unit slider gives 0.25. A drag
    // beyond either end holds at that end.
    const float n = std::clamp((local.x - rect->RectMin().x) / width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnPointerDown(PointerEventData& event) { SetFromPointer(event.position); }
void Slider::OnDrag(PointerEventData& event) { SetFromPointer(event.position); }

// ---- InputField ----

void InputField::SetText(const std::string& value) {
    std::string next = value;
    if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit) next.resize(characterLimit);
    if (next == text) return;
    text = std::move(next);
    Show();
    onValueChanged.Invoke(text);
}

void InputField::Focus() {
    if (focused) return;
    focused = true;
    GetWorld().GetSystem<Input>().StartTextInput();
    Show();
}

void InputField::Unfocus() {
    if (!focused) return;
    // Cleared before the event, so a handler that calls Unfocus again, or disables the field,
    // doesn't end the edit twice.
    focused = false;
    GetWorld().GetSystem<Input>().StopTextInput();
    Show();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) {
    // Tells the next OnFrame that the press was on this field, so it doesn't count as a press
    // elsewhere.
    clickedThisFrame = true;
    Focus();
}

// Ends an edit in progress, so text input stops and onEndEdit still comes. Does nothing without
// focus.
void InputField::OnDisabled() { Unfocus(); }

void InputField::OnFrame(float dt) {
    const bool clicked = clickedThisFrame;
    clickedThisFrame = false;
    if (!focused) return;
    Input& input = GetWorld().GetSystem<Input>();
    // A press anywhere else ends the editing.
    if (!clicked && input.PrimaryPointerDown()) {
        auto* rect = GetComponent<RectTransform>();
        if (!rect || !rect->Contains(input.PrimaryPointerPosition())) {
            Unfocus();
            return;
        }
    }
    // Edits a copy, so a frame with several characters and a Backspace raises at most one
    // value-changed event, through SetText.
    std::string next = text;
    for (size_t i = 0; i < input.FrameText().size();) {
        const size_t start = i;
        const unsigned cp = NextCodepoint(input.FrameText(), i);
        // A minus sign passes only as the first character. Other rejected characters are skipped
        // and the rest of the frame's text is still read.
        if (digitsOnly && !(cp >= '0' && cp <= '9') && !(cp == '-' && next.empty())) continue;
        // The limit counts UTF-8 bytes, not characters: "é" takes two. A character that doesn't
        // fit whole is left out, along with what follows it.
        if (characterLimit > 0 && static_cast<int>(next.size() + (i - start)) > characterLimit) break;
        next += input.FrameText().substr(start, i - start);
    }
    if (input.KeyDownOrRepeat(Key::Backspace) && !next.empty()) {
        // Take off one whole UTF-8 character.
        size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        // For "é", bytes C3 A9, the cut steps back over the continuation byte A9 to C3, and both
        // go.
        next.erase(cut);
    }
    if (next != text) SetText(next);
    blink += dt;
    Show();
    // Comes last, so text typed in the same frame as Enter is part of what onEndEdit receives.
    if (input.KeyDown(Key::Enter)) Unfocus();
}

void InputField::Show() {
    if (Text* label = textComponent.Get()) {
        // The caret shows for the first half of each second: a blink of 2.3 shows it, 2.7 hides
        // it. It is added to the label only, never to the stored text.
        const bool caret = focused && std::fmod(blink, 1.0f) < 0.5f;
        label->SetText(caret ? text + "|" : text);
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty() && !focused);
}

// ---- ScrollRect ----

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::ScreenToView(glm::vec2 screen) const {
    RectTransform* view = View();
    return view ? view->ScreenToLocal(screen) : screen;
}

// Needs both content and a view, which callers check first. The content's box is built from its
// world corners, so its own scale and rotation count.
void ScrollRect::Bounds(glm::vec2& cMin, glm::vec2& cMax, glm::vec2& vMin, glm::vec2& vMax) const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    vMin = view->RectMin();
    vMax = vMin + view->Size();
    cMin = glm::vec2(1e30f);
    cMax = glm::vec2(-1e30f);
    for (const glm::vec3& corner : c->WorldCorners()) {
        const glm::vec2 p(view->GetTransform().InverseTransformPoint(corner));
        cMin = glm::min(cMin, p);
        cMax = glm::max(cMax, p);
    }
}

glm::vec2 ScrollRect::MoveContent(glm::vec2 offset) {
    RectTransform* c = content.Get();
    if (!c || !View()) return glm::vec2(0);
    // A locked axis asks for no movement but still goes through the clamp below, which can bring
    // content that is out of range back.
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    glm::vec2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    // Keep the viewport covered; content smaller than it stays at its top-left.
    for (int axis = 0; axis < 2; ++axis) {
        const float contentSize = cMax[axis] - cMin[axis], viewSize = vMax[axis] - vMin[axis];
        float lo, hi;  // allowed offsets
        if (contentSize <= viewSize) {
            const float toStart = axis == 0 ? vMin.x - cMin.x : vMax.y - cMax.y;
            lo = hi = toStart;
        } else {
            // With a view of 0 to 100 and content of -50 to 100, the offset may run from 0 to 50:
            // beyond either, a gap would open at one edge.
            lo = vMax[axis] - cMax[axis];
            hi = vMin[axis] - cMin[axis];
        }
        const float clamped = std::clamp(offset[axis], lo, hi);
        // Reaching an edge ends the glide on that axis, while the other axis keeps its speed.
        if (clamped != offset[axis]) velocity[axis] = 0;
        offset[axis] = clamped;
    }
    // The offset is in viewport units; the content's parent may scale differently.
    const glm::vec3 worldDelta = View()->GetTransform().TransformDirection(glm::vec3(offset, 0)) *
                                 View()->GetTransform().LossyScale();
    Transform* parent = c->GetTransform().Parent();
    const glm::vec3 localDelta = parent ? parent->InverseTransformDirection(worldDelta) / parent->LossyScale() : worldDelta;
    c->SetAnchoredPosition(c->GetAnchoredPosition() + glm::vec2(localDelta));
    // The move in world space, which under a canvas is screen pixels, after clamping: it can be
    // less than was asked for.
    return glm::vec2(worldDelta);
}

glm::vec2 ScrollRect::ScrollIntoView(const RectTransform& child) {
    RectTransform* view = View();
    if (!content || !view) return glm::vec2(0);
    glm::vec2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : child.WorldCorners()) {
        const glm::vec2 p(view->GetTransform().InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 offset(0);
    for (int axis = 0; axis < 2; ++axis) {
        // A child at -30 to 10 in a view of 0 to 100 needs an offset of 30. One that sticks out on
        // both sides is aligned by its lower or left edge.
        if (lo[axis] < vMin[axis]) {
            offset[axis] = vMin[axis] - lo[axis];
        } else if (hi[axis] > vMax[axis]) {
            offset[axis] = vMax[axis] - hi[axis];
        }
    }
    // A child already in view leaves a running glide alone.
    if (offset == glm::vec2(0)) return offset;
    StopMovement();
    return MoveContent(offset);
}

glm::vec2 ScrollRect::ScrollBy(glm::vec2 screenPixels) {
    RectTransform* view = View();
    if (!content || !view) return glm::vec2(0);
    const Transform& place = view->GetTransform();
    const glm::vec3 scale = place.LossyScale();
    const glm::vec3 local = place.InverseTransformDirection(glm::vec3(screenPixels, 0));
    StopMovement();
    // From pixels to view units: 30 pixels at a scale of 1.5 are 20 units. An axis scaled to zero
    // gets no movement instead of a division by zero.
    return MoveContent({scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0});
}

glm::vec2 ScrollRect::GetNormalizedPosition() const {
    if (!content || !View()) return {0, 0};
    glm::vec2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    glm::vec2 n(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
        // 0 is left or bottom, 1 right or top. Content that fits has no range and reports left and
        // top, where MoveContent keeps it.
        n[axis] = range > 0 ? std::clamp((vMin[axis] - cMin[axis]) / range, 0.0f, 1.0f) : (axis == 1 ? 1.0f : 0.0f);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    if (!content || !View()) return;
    glm::vec2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    glm::vec2 offset(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
        if (range <= 0) continue;
        // With a view of 0 to 100 and content of -50 to 100 the range is 50, so position 0.5 wants
        // the content's minimum at -25: an offset of 25.
        const float wantMin = vMin[axis] - std::clamp(position[axis], 0.0f, 1.0f) * range;
        offset[axis] = wantMin - cMin[axis];
    }
    const bool h = horizontal, v = vertical;
    horizontal = vertical = true;  // set by code: both axes, whatever the drag allows
    MoveContent(offset);
    // MoveContent reads these flags, so the drag settings go back only after it has run.
    horizontal = h;
    vertical = v;
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({GetNormalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, GetNormalizedPosition().y}); }

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    dragging = true;
    velocity = glm::vec2(0);
    dragStartPointer = ScreenToView(event.position);
    lastPosition = dragStartPointer;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging) return;
    const glm::vec2 here = ScreenToView(event.position);
    // Measured in the viewport's space, which stays put while the content moves, so the movement
    // doesn't feed back into the next step.
    const glm::vec2 step = here - lastPosition;
    lastPosition = here;
    MoveContent(step);
    // The floor keeps a frame with zero delta time from dividing by zero.
    const float dt = std::max(GetWorld().DeltaTime(), 1e-4f);
    // A running average of the finger's speed, for the glide after release.
    velocity = glm::mix(velocity, step / dt, 0.5f);
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
    if (!inertia) velocity = glm::vec2(0);
}

void ScrollRect::OnAfterUpdate() {
    const float dt = GetWorld().DeltaTime();
    if (!dragging && glm::length(velocity) > 1e-3f) {
        // Raising the rate to dt makes the slowing independent of frame rate: at 0.135 and 60
        // frames a second, each frame keeps about 0.967 of the speed.
        velocity *= std::pow(decelerationRate, dt);
        if (glm::length(velocity) < 1.0f) velocity = glm::vec2(0);
        MoveContent(velocity * dt);
    }
    const glm::vec2 n = GetNormalizedPosition();
    // Compares positions instead of tracking who moved the content, so drags, glides, calls from
    // code and changes of content size are all reported here, at most once per update.
    if (n != lastNormalized) {
        // The starting value of -1 lies outside the 0 to 1 range of real positions, so the first
        // update records the position without raising an event.
        const bool first = lastNormalized.x < 0;
        lastNormalized = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

}  // namespace engine
