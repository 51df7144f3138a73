// engine/anim/animation_clip.h — a clip: keyframe tracks on children of the animated object
// over a length, and events that call an operation by name at a time in the clip. A track
// moves a child's transform (local position, rotation in Euler degrees, scale), switches it on
// and off (active), or drives its UI: the colour of its graphic, the alpha of its canvas group
// and the anchored position of its rectangle, so panels fade and slide. Clips belong to a
// controller and are shared by every animator that uses it, so an event added at run time
// reaches all of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string argument;
};

struct AnimationTrack {
    std::string path;  // child of the animated object ("" = the object itself)
    template <class V>
    struct Key {
        float time;
        V value;
    };
    std::vector<Key<glm::vec3>> position;
    std::vector<Key<glm::quat>> rotation;
    std::vector<Key<glm::vec3>> scale;
    std::vector<Key<bool>> active;
    std::vector<Key<glm::vec4>> color;             // of the child's Graphic
    std::vector<Key<float>> alpha;                 // of its CanvasGroup
    std::vector<Key<glm::vec2>> anchoredPosition;  // of its RectTransform
};

class AnimationClip {
public:
    std::string name;
    float length = 1;
    std::vector<AnimationTrack> tracks;

    const std::vector<AnimationEvent>& Events() const { return events; }
    // Adds an event, kept in time order.
    void AddEvent(const AnimationEvent& event);
    void AddEvent(float time, const std::string& functionName) { AddEvent({time, functionName, {}}); }

private:
    std::vector<AnimationEvent> events;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
