/*
 * Inserts a clip's events in time order by binary search; an event goes after those of equal time.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

void AnimationClip::AddEvent(const AnimationEvent& event) {
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, event);
}

}  // namespace engine
