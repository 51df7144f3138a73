/*
 * Turns raw pointer, key and text events into a snapshot that stays fixed for a frame. The Feed
 * and Inject calls end in QueuePointer, QueueKey or the text queue, which check each event against
 * the live state (liveHeld, liveKeys) as it arrives. PrepareFrame later moves the queues into the
 * frame's state (held, keysHeld, frameEvents), which the query methods read. The two sets differ
 * between frames: a press shows in liveHeld at once, but in held only after the next PrepareFrame.
 */
#include "engine/input/input.h"

namespace engine {

void Input::SetScreenSize(int widthPixels, int heightPixels) {
    GetWorld().SetScreenSize({widthPixels, heightPixels});
}

void Input::FeedMouseButton(int pointerId, bool down, glm::vec2 drawablePixels) {
    const glm::vec2 position = FromDrawable(drawablePixels);
    // A press on a letterboxed window's bars is nothing; a release there ends a press as usual.
    if (down && !InPicture(position)) return;
    QueuePointer(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, pointerId, position);
}

void Input::FeedMouseMotion(glm::vec2 drawablePixels) {
    const glm::vec2 position = FromDrawable(drawablePixels);
    // A mouse without a button held is not dragging anything: no event.
    for (int id : {PointerEvent::mouseLeft, PointerEvent::mouseRight, PointerEvent::mouseMiddle})
        if (liveHeld.count(id)) QueuePointer(PointerEvent::Kind::Move, id, position);
}

// Numbers come from liveHeld: with fingers 0 and 1 down, lifting 0 makes the next finger to land 0
// again, while 1 keeps its number.
void Input::FeedFinger(PointerEvent::Kind kind, int64_t device, int64_t finger, glm::vec2 drawablePixels) {
    const std::pair<int64_t, int64_t> key{device, finger};
    const glm::vec2 position = FromDrawable(drawablePixels);
    auto known = fingerIds.find(key);
    if (kind == PointerEvent::Kind::Down) {
        if (known != fingerIds.end()) return;
        if (!InPicture(position)) return;  // on a letterboxed window's bars: nothing there
        if (!multiTouch && FingerHeld()) return;  // never numbered: its moves and lift are dropped too
        const int id = LowestFreeFinger();
        fingerIds.emplace(key, id);
        QueuePointer(PointerEvent::Kind::Down, id, position);
        return;
    }
    if (known == fingerIds.end()) return;
    const int id = known->second;
    // The number was copied out above because erasing invalidates the iterator.
    if (kind == PointerEvent::Kind::Up) fingerIds.erase(known);
    QueuePointer(kind, id, position);
}

void Input::FeedText(std::string_view utf8) {
    if (textInput) queuedText += utf8;
}

void Input::FeedControllerGone() {
    // What it held is let go, as a lost finger is.
    controllerStick = {0, 0};
    for (Key key : {Key::Space, Key::Escape, Key::P, Key::Up, Key::Down, Key::Left, Key::Right})
        if (liveKeys[Index(key)]) QueueKey(key, false);
}

glm::vec2 Input::FromDrawable(glm::vec2 pixels) const { return pixels - GetWorld().PictureOrigin(); }

bool Input::InPicture(glm::vec2 position) const {
    const glm::vec2 size = ScreenSize();
    // The far edges are excluded: at width 540, x = 539.5 is on the picture and x = 540 is not.
    return position.x >= 0 && position.y >= 0 && position.x < size.x && position.y < size.y;
}

bool Input::FingerHeld() const {
    // Fingers are 0 and up; the mouse buttons, below 0, sort first.
    return !liveHeld.empty() && liveHeld.rbegin()->first >= 0;
}

int Input::LowestFreeFinger() const {
    int id = 0;
    while (liveHeld.count(id)) ++id;
    return id;
}

void Input::ReleaseAll() {
    // A copy, since each Up queued below erases its entry from liveHeld.
    const auto pointers = liveHeld;
    for (const auto& [id, position] : pointers) QueuePointer(PointerEvent::Kind::Up, id, position);
    // Later moves and lifts of these fingers find no entry and are dropped until the finger lands
    // again.
    fingerIds.clear();
    for (size_t k = 0; k < keyCount; ++k)
        if (liveKeys[k]) QueueKey(static_cast<Key>(k), false);
}

void Input::InjectPointer(PointerEvent::Kind kind, int pointerId, glm::vec2 position) {
    QueuePointer(kind, pointerId, position);
}

void Input::InjectKey(Key key, bool down) {
    // Key::Count is one past the last key, so as an index it would run off the end of the key
    // arrays.
    if (key != Key::Count) QueueKey(key, down);
}

void Input::InjectText(std::string utf8) {
    if (textInput) queuedText += utf8;
}

// A delta is measured from the pointer's previous event, not from the previous frame: Down at (10,
// 10), Move to (15, 12) gives (5, 2), and an Up at that same place gives (0, 0).
void Input::QueuePointer(PointerEvent::Kind kind, int pointerId, glm::vec2 position) {
    auto it = liveHeld.find(pointerId);
    PointerEvent event{kind, pointerId, position, glm::vec2(0)};
    switch (kind) {
        case PointerEvent::Kind::Down:
            if (it != liveHeld.end()) return;
            // Checked here as well because injected pointers don't pass through FeedFinger.
            if (pointerId >= 0 && !multiTouch && FingerHeld()) return;
            liveHeld.emplace(pointerId, position);
            break;
        case PointerEvent::Kind::Move:
            if (it == liveHeld.end()) return;
            event.delta = position - it->second;
            it->second = position;
            break;
        case PointerEvent::Kind::Up:
            if (it == liveHeld.end()) return;
            event.delta = position - it->second;
            liveHeld.erase(it);
            break;
    }
    queuedPointers.push_back(event);
}

void Input::QueueKey(Key key, bool down) {
    bool& isDown = liveKeys[Index(key)];
    if (!down && !isDown) return;
    // The repeat flag needs the state from before this event, so isDown is updated only
    // afterwards. A second down without a release between is a repeat.
    queuedKeys.push_back({key, down, down && isDown});
    isDown = down;
}

void Input::StartTextInput() {
    textInput = true;
    if (textInputHook) textInputHook(true);
}

void Input::StopTextInput() {
    textInput = false;
    // Text typed but not yet taken by a frame is dropped; frameText keeps what the current frame
    // already has.
    queuedText.clear();
    if (textInputHook) textInputHook(false);
}

void Input::PrepareFrame(const World& world) {
    // Events queued after the first call in a frame wait for the next frame, so readers keep
    // seeing the same input.
    if (preparedFrame == world.FramesRun()) return;
    preparedFrame = world.FramesRun();

    // The swap hands over the queue and brings back last frame's events, which must be cleared or
    // they would be delivered again.
    frameEvents.swap(queuedPointers);
    queuedPointers.clear();
    frameText.swap(queuedText);
    queuedText.clear();
    primaryDown = false;
    for (const PointerEvent& e : frameEvents) {
        const bool primary = e.pointerId == PointerEvent::mouseLeft || e.pointerId == 0;
        // Kept after the release, so a tap that starts and ends within one frame still has a
        // position, though held no longer lists it.
        lastPosition[e.pointerId] = e.position;
        if (e.kind == PointerEvent::Kind::Up) {
            held.erase(e.pointerId);
        } else {
            held[e.pointerId] = e.position;
        }
        if (primary && e.kind == PointerEvent::Kind::Down) {
            primaryDown = true;
            lastPrimary = e.pointerId;
        }
    }

    // These three last one frame, while keysHeld carries over. A key pressed and released between
    // two frames sets both keysDown and keysUp and leaves keysHeld false.
    keysDown.fill(false);
    keysUp.fill(false);
    keysRepeated.fill(false);
    for (const KeyEvent& e : queuedKeys) {
        const size_t k = Index(e.key);
        if (e.repeat) {
            keysRepeated[k] = true;
        } else if (e.down) {
            keysDown[k] = true;
        } else {
            keysUp[k] = true;
        }
        keysHeld[k] = e.down;
    }
    queuedKeys.clear();
}

bool Input::PrimaryPointerHeld() const { return IsPointerHeld(PointerEvent::mouseLeft) || IsPointerHeld(0); }

// The primary pointer pressed last wins while it is held, then the other one if held. With neither
// held, the answer is where the last pressed one was seen.
glm::vec2 Input::PrimaryPointerPosition() const {
    if (IsPointerHeld(lastPrimary)) return PointerPosition(lastPrimary);
    const int other = lastPrimary == 0 ? PointerEvent::mouseLeft : 0;
    if (IsPointerHeld(other)) return PointerPosition(other);
    return PointerPosition(lastPrimary);
}

glm::vec2 Input::PointerPosition(int pointerId) const {
    if (auto it = held.find(pointerId); it != held.end()) return it->second;
    if (auto it = lastPosition.find(pointerId); it != lastPosition.end()) return it->second;
    return glm::vec2(0);
}

// Counts from the frame's snapshot; mouse buttons have IDs below 0 and are left out.
int Input::TouchCount() const {
    int count = 0;
    for (const auto& entry : held)
        if (entry.first >= 0) ++count;
    return count;
}

}  // namespace engine
