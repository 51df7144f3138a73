/*
 * Moves a selection among the controls of the top panel by arrow keys or stick, and presses the
 * selected one. Update turns the input into one push or press, has Gather rebuild the control list
 * if the UI plan changed, and then reveals, moves or taps. The lists controls and rects run in
 * parallel, so an index means the same control in both, and rects must be measured anew before
 * they are searched. A scroll is followed up on a later Update, through reselectPending and
 * reselectAt. Draw only marks what is selected.
 */
#include "engine/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/render/overlay.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

glm::vec2 Centre(const glm::vec4& r) { return (glm::vec2(r.x, r.y) + glm::vec2(r.z, r.w)) / 2.0f; }
float Area(const glm::vec4& r) { return std::max(0.0f, r.z - r.x) * std::max(0.0f, r.w - r.y); }
bool Usable(const glm::vec4& r) { return r.z >= r.x; }
// Stands in for a control that cannot be used now, failing Usable because 0 is less than 1, so
// that the list keeps one entry per control and indices still match. A rectangle of no width
// passes Usable.
constexpr glm::vec4 unusable{1, 1, 0, 0};

glm::vec2 Step(UiNavigation::Direction d) {
    switch (d) {
        case UiNavigation::Direction::Left: return {-1, 0};
        case UiNavigation::Direction::Right: return {1, 0};
        case UiNavigation::Direction::Up: return {0, 1};
        case UiNavigation::Direction::Down: return {0, -1};
        case UiNavigation::Direction::None: break;
    }
    return {0, 0};
}

}  // namespace

// Returns the index of the best candidate in the pushed direction, or -1 when none lies that way
// or the direction is None. The lowest score wins, and a tie keeps the earlier candidate.
int UiNavigation::Nearest(const std::vector<glm::vec4>& candidates, glm::vec4 from, Direction direction) {
    const glm::vec2 way = Step(direction);
    if (way == glm::vec2(0)) return -1;
    // A rectangle holds its low corner in components 0 and 1 and its high corner in 2 and 3, so
    // across + 2 is the far edge on the same axis.
    const int along = way.x != 0 ? 0 : 1, across = 1 - along;
    const glm::vec2 start = Centre(from);
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const glm::vec4& r = candidates[i];
        if (!Usable(r)) continue;
        const glm::vec2 centre = Centre(r);
        const float ahead = (centre[along] - start[along]) * way[along];
        if (ahead < 1) continue;  // not that way (or the control itself)
        // Controls that overlap the selection across the push are in line with it: the gap
        // between the two rectangles counts, not between their centres.
        const float gap = std::max({0.0f, r[across] - from[across + 2], from[across] - r[across + 2]});
        // Straying sideways costs twice its distance. From a control spanning 0 to 40 across, one
        // 200 ahead and centred in line scores 200, while one 120 ahead spanning 90 to 130 scores
        // 120 + 2 * 50 + 0.1 * 90 = 229 and loses.
        const float score = ahead + 2 * gap + 0.1f * std::abs(centre[across] - start[across]);
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// ---- a frame ----

void UiNavigation::Update(World& world, UiSystem& ui, Input& input) {
    // A finger or mouse press hides the mark. The taps that Press injects carry the navigation id
    // and are passed over, or each press would hide its own mark.
    for (const PointerEvent& e : input.FrameEvents())
        if (e.kind == PointerEvent::Kind::Down && e.pointerId != PointerEvent::navigation) {
            shown = false;
            reselectPending = false;
        }
    // Keys typed into a field are the field's.
    if (input.TextInputActive()) return;
    // Read even while the mark is hidden, so that held and the repeat time stay in step with the
    // keys.
    const Direction push = Pushed(input, world.GetClock().realtimeSinceStartup);
    const bool press = input.KeyDown(Key::Space) || input.KeyDown(Key::Enter);
    if (!shown && push == Direction::None && !press) return;

    const bool regathered = Gather(ui);
    if (!scope) {
        // Over none of the menus (a battle's HUD): the keys and the stick are the game's.
        shown = false;
        return;
    }
    if (!shown) {
        // The first push only shows where the selection is.
        Reveal(ui);
        return;
    }
    if (reselectPending) {
        // A scroll moved the rows: the selection is the row that came to where it was aimed.
        reselectPending = false;
        // Select or Move left this for a later Update, so the rows are measured again before the
        // nearest is sought.
        MeasureRects();
        int nearest = -1;
        float distance = 0;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!Usable(rects[i])) continue;
            const float d = glm::distance(Centre(rects[i]), reselectAt);
            if (nearest < 0 || d < distance) {
                nearest = static_cast<int>(i);
                distance = d;
            }
        }
        if (nearest >= 0) Select(nearest, ui);
    } else if (regathered && IndexOf(selected.Get()) < 0) {
        // A dialog opened over the selection, or the panel it was on closed.
        Reveal(ui);
        return;
    }
    if (push != Direction::None) {
        Move(push, ui);
    } else if (press) {
        Press(input);
    }
}

// Gives the direction to act on this frame, or None. A new direction acts at once, again after
// repeatDelay, and then at each repeatInterval while held. Arrow keys come before the stick, which
// is read only when no arrow is held.
UiNavigation::Direction UiNavigation::Pushed(const Input& input, double now) {
    static constexpr std::array<std::pair<Key, Direction>, 4> arrows{
        {{Key::Left, Direction::Left}, {Key::Right, Direction::Right}, {Key::Up, Direction::Up}, {Key::Down, Direction::Down}}};
    for (const auto& [key, direction] : arrows)
        if (input.KeyDown(key)) {
            held = input.KeyHeld(key) ? direction : Direction::None;
            nextRepeat = now + repeatDelay;
            return direction;
        }
    Direction holding = Direction::None;
    for (const auto& [key, direction] : arrows)
        if (input.KeyHeld(key)) holding = direction;
    if (holding == Direction::None) {
        const glm::vec2 stick = input.ControllerStick();
        const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
        // The limit depends on whether the stick is already out: stickPush to start a push,
        // stickRelease to keep it going.
        stickOut = reach >= (stickOut ? stickRelease : stickPush);
        if (stickOut) {
            holding = std::abs(stick.x) >= std::abs(stick.y) ? (stick.x < 0 ? Direction::Left : Direction::Right)
                                                             : (stick.y < 0 ? Direction::Down : Direction::Up);
        }
    }
    if (holding != held) {
        held = holding;
        nextRepeat = now + repeatDelay;
        return holding;
    }
    if (holding != Direction::None && now >= nextRepeat) {
        // Counted from now, so a long frame yields one repeat and not a burst.
        nextRepeat = now + repeatInterval;
        return holding;
    }
    return Direction::None;
}

// ---- the controls of the panel on top ----

bool UiNavigation::Gather(UiSystem& ui) {
    ui.Plan();
    // The list belongs to one plan of the UI and is kept while the plan count is unchanged.
    // Changes of interactable in between are caught by UsableNow.
    if (ui.plans == gatheredPlan) return false;
    gatheredPlan = ui.plans;
    scope.Reset();
    // Goes from the last canvas and the last child backwards, so the first panel found with a
    // control is the one on top. Counting down inside the condition ends the loop before the
    // unsigned index is used below zero.
    for (size_t c = ui.plannedCanvases.size(); c-- > 0;) {
        SceneObject& root = ui.plannedCanvases[c]->Object();
        for (size_t i = root.ChildCount(); i-- > 0;) {
            SceneObject& panel = *root.Child(i);
            controls.clear();
            GatherUnder(panel);
            if (controls.empty()) continue;
            // A refused panel ends the search instead of handing the keys to a panel beneath it;
            // scope stays empty, which Update takes as no menu.
            if (panelFilter && !panelFilter(panel)) {
                controls.clear();
                return true;
            }
            scope = Ref<SceneObject>(&panel);
            return true;
        }
    }
    controls.clear();
    return true;
}

void UiNavigation::GatherUnder(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled() && !group->blocksRaycasts)
        return;  // taps go through it: nothing under it can be pressed
    if (auto* rect = object.GetComponent<RectTransform>()) {
        for (const auto& owned : object.Components()) {
            Component* c = owned.get();
            if (!c->IsActiveAndEnabled()) continue;
            const auto* asSlider = dynamic_cast<const Slider*>(c);
            const bool slider = asSlider != nullptr;
            if (slider && !asSlider->interactable) continue;  // a gauge, not a control
            // A text field takes the keys once pressed: it is left to the pointer.
            if (!slider && (!Handles<IPointerClickHandler>(*c) || dynamic_cast<InputField*>(c))) continue;
            controls.push_back({Ref<SceneObject>(&object), Ref<Component>(c), Ref<RectTransform>(rect), slider});
            // One control per object: the first component that qualifies.
            break;
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) GatherUnder(*object.Child(i));
}

bool UiNavigation::UsableNow(const Control& control) const {
    const Component* c = control.handler.Get();
    if (!c || !c->IsActiveAndEnabled() || !control.rect) return false;
    if (const auto* button = dynamic_cast<const Button*>(c); button && !button->IsInteractable()) return false;
    if (const auto* slider = dynamic_cast<const Slider*>(c); slider && !slider->interactable) return false;
    // A group anywhere from the control up to its panel can switch it off; the walk ends at the
    // panel.
    for (const SceneObject* o = &c->Object(); o; o = o->Parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>();
            group && group->IsActiveAndEnabled() && (!group->interactable || !group->blocksRaycasts))
            return false;
        if (o == scope.Get()) break;
    }
    return true;
}

void UiNavigation::MeasureRects() {
    rects.clear();
    for (const Control& control : controls) rects.push_back(UsableNow(control) ? ScreenRect(control) : unusable);
}

glm::vec4 UiNavigation::ScreenRect(const Control& control) const {
    const RectTransform* rect = control.rect.Get();
    if (!rect) return unusable;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : rect->WorldCorners()) {
        lo = glm::min(lo, glm::vec2(corner));
        hi = glm::max(hi, glm::vec2(corner));
    }
    return {lo, hi};
}

int UiNavigation::IndexOf(const SceneObject* object) const {
    if (!object) return -1;
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].object.Get() == object) return static_cast<int>(i);
    return -1;
}

// ---- moving and pressing ----

void UiNavigation::Reveal(UiSystem& ui) {
    // Recalled reads rects, so they are measured first.
    MeasureRects();
    int choice = Recalled();
    if (choice < 0) {
        // The panel's main control: its largest (the menu's PLAY); of equals, the first in
        // reading order.
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!Usable(rects[i])) continue;
            if (choice < 0) {
                choice = static_cast<int>(i);
                continue;
            }
            const glm::vec4& best = rects[static_cast<size_t>(choice)];
            const float a = Area(rects[i]), b = Area(best);
            // Areas within about 5% count as equal: against a best of 1000, 1051 wins outright,
            // while 1040 is settled by reading order.
            if (a > b * 1.05f) {
                choice = static_cast<int>(i);
            } else if (a >= b / 1.05f) {
                const glm::vec2 here = Centre(rects[i]), there = Centre(best);
                if (here.y > there.y + 1 || (std::abs(here.y - there.y) <= 1 && here.x < there.x)) choice = static_cast<int>(i);
            }
        }
    }
    if (choice < 0) {
        shown = false;
        return;
    }
    shown = true;
    Select(choice, ui);
}

void UiNavigation::Select(int index, UiSystem& ui) {
    const Control& control = controls[static_cast<size_t>(index)];
    SceneObject* object = control.object.Get();
    if (!object) return;
    selected = control.object;
    ui.SetSelected(object);
    Remember();
    // A row half out of its scroll view comes into sight.
    if (auto* scroll = object->GetComponentInParent<ScrollRect>(); scroll && control.rect)
        if (const glm::vec2 moved = scroll->ScrollIntoView(*control.rect.Get()); moved != glm::vec2(0)) {
            // Aims at the centre measured here plus the distance scrolled; a later Update selects
            // whichever usable control is nearest that point.
            reselectPending = true;
            reselectAt = Centre(ScreenRect(control)) + moved;
        }
}

void UiNavigation::Move(Direction direction, UiSystem& ui) {
    const int at = IndexOf(selected.Get());
    if (at < 0) {
        Reveal(ui);
        return;
    }
    const Control& from = controls[static_cast<size_t>(at)];
    if (auto* slider = dynamic_cast<Slider*>(from.handler.Get());
        slider && UsableNow(from) && (direction == Direction::Left || direction == Direction::Right)) {
        // A tenth of the range per push. With wholeNumbers it is at least 1: a range of 3 gives
        // 0.3, rounds to 0 and becomes 1; a range of 24 gives 2.4 and becomes 2.
        float step = (slider->maxValue - slider->minValue) / 10;
        if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
        slider->SetValue(slider->GetValue() + (direction == Direction::Left ? -step : step));
        return;
    }
    MeasureRects();
    const glm::vec4 here = ScreenRect(from);
    if (const int next = Nearest(rects, here, direction); next >= 0) {
        Select(next, ui);
        return;
    }
    // Nothing further that way on the screen: the scroll view brings the next row in, and the
    // selection goes to what comes to where it is.
    SceneObject* object = from.object.Get();
    ScrollRect* scroll = object ? object->GetComponentInParent<ScrollRect>() : nullptr;
    if (!scroll) return;
    // For a push down on a row 50 high, the step (0, -1) becomes a scroll of (0, 55): the row's
    // height and a tenth more.
    const glm::vec2 size(here.z - here.x, here.w - here.y);
    // The content moves against the push: pushing down brings up what is below.
    const glm::vec2 moved = scroll->ScrollBy(-Step(direction) * size * 1.1f);
    if (glm::length(moved) < 1) return;
    reselectPending = true;
    // Unlike in Select, the aim is the old place itself, since another row is to arrive there.
    reselectAt = Centre(here);
}

void UiNavigation::Press(Input& input) {
    const int at = IndexOf(selected.Get());
    if (at < 0) return;
    const Control& control = controls[static_cast<size_t>(at)];
    if (control.slider || !UsableNow(control)) return;
    // A tap at its centre, as a finger's: whatever a tap there would reach takes it.
    const glm::vec2 centre = Centre(ScreenRect(control));
    input.InjectPointer(PointerEvent::Kind::Down, PointerEvent::navigation, centre);
    input.InjectPointer(PointerEvent::Kind::Up, PointerEvent::navigation, centre);
}

void UiNavigation::Remember() {
    // A known panel updates its own slot; a new one takes the next slot in a ring, pushing out
    // what was there.
    for (Memory& m : memory)
        if (m.panel.Get() == scope.Get()) {
            m.control = selected;
            return;
        }
    memory[nextMemory] = {scope, selected};
    nextMemory = (nextMemory + 1) % memory.size();
}

int UiNavigation::Recalled() const {
    // An empty slot is skipped, or it would match an empty scope. The result is also -1 for a
    // remembered control that is gone or unusable, and Reveal then picks the largest.
    for (const Memory& m : memory)
        if (m.panel && m.panel.Get() == scope.Get()) {
            const int i = IndexOf(m.control.Get());
            return i >= 0 && Usable(rects[static_cast<size_t>(i)]) ? i : -1;
        }
    return -1;
}

// ---- the picture ----

void UiNavigation::Draw(OverlayList& overlay, glm::vec2 screen) const {
    if (!shown) return;
    const SceneObject* object = selected.Get();
    if (!object || !object->ActiveInHierarchy()) return;
    const int at = IndexOf(object);
    if (at < 0) return;
    const glm::vec4 r = ScreenRect(controls[static_cast<size_t>(at)]);
    if (!Usable(r)) return;
    // Corner brackets just outside the control, sized for the screen: they read on round and
    // square buttons alike and leave the control's own face and label as they are.
    const float unit = std::max(1.0f, std::min(screen.x / 540.0f, screen.y / 960.0f));
    // On a 1080 by 1920 screen unit is 2, giving bars 7 thick, a gap of 8 and an edge of 3; unit
    // never drops below 1.
    const float thick = std::round(3.5f * unit), gap = std::round(4 * unit), edge = std::round(1.5f * unit);
    const glm::vec2 lo = glm::vec2(r.x, r.y) - gap, hi = glm::vec2(r.z, r.w) + gap;
    const float arm = std::max(thick * 3, std::min(hi.x - lo.x, hi.y - lo.y) * 0.3f);
    auto brackets = [&](float grow, const glm::vec4& color) {
        const glm::vec2 a = lo - grow, b = hi + grow;
        const float t = thick + 2 * grow, l = arm + 2 * grow;
        // Bottom-left, bottom-right, top-right, top-left: one bar along and one up each corner.
        overlay.AddRect(a, {a.x + l, a.y + t}, color);
        overlay.AddRect(a, {a.x + t, a.y + l}, color);
        overlay.AddRect({b.x - l, a.y}, {b.x, a.y + t}, color);
        overlay.AddRect({b.x - t, a.y}, {b.x, a.y + l}, color);
        overlay.AddRect({b.x - l, b.y - t}, b, color);
        overlay.AddRect({b.x - t, b.y - l}, b, color);
        overlay.AddRect({a.x, b.y - t}, {a.x + l, b.y}, color);
        overlay.AddRect({a.x, b.y - l}, {a.x + t, b.y}, color);
    };
    // The wider shadow is added first, so the mark follows it and leaves a rim of edge showing
    // round itself.
    brackets(edge, shadowColor);
    brackets(0, markColor);
}

}  // namespace engine
