// engine/anim/animator_controller.h — an animation state machine described in JSON
// ("Animators/<name>"):
//   { "parameters": ["IsShoot", "IsReload"],
//     "entry": "Idle",
//     "states": [ { "name": "Idle", "clip": "GunIdle", "speed": 1.0, "loop": true }, ... ],
//     "transitions": [ { "from": "Any", "to": "Shoot", "trigger": "IsShoot" },
//                      { "from": "Shoot", "to": "Idle", "atEnd": true } ],
//     "clips": [ { "name": "GunIdle", "length": 1.0,
//                  "tracks": [ { "path": "Arms", "position": [[0, [0, 0, 0]], [0.5, [0, 0.02, 0]]],
//                                "rotation": [[0, [0, 0, 0]]], "scale": [...], "active": [[0, true]] },
//                              { "path": "Panel", "alpha": [[0, 0], [0.25, 1]],
//                                "anchoredPosition": [[0, [0, -300]], [0.25, [0, 0]]],
//                                "color": [[0, [1, 1, 1, 1]], [0.25, [1, 0.8, 0.2, 1]]] } ],
//                  "events": [ { "time": 0.3, "function": "OnShootComplete" } ] } ] }
// A clip lasts from minClipLength to maxClipLength seconds (1 by default), its key and event
// times lie within ±maxClipLength, and a state's speed within ±maxStateSpeed (a speed at or
// below 0 holds the state still).
// Parameters are triggers. A transition from "Any" is taken from every state. One with a
// trigger is taken when the trigger is set (and consumes it); one with "atEnd" when the state's
// clip has played to its end (a looping state never ends).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"

namespace engine {

class Assets;

inline constexpr double minClipLength = 0.001;
inline constexpr double maxClipLength = 3600;
inline constexpr double maxStateSpeed = 100;

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be empty: a state that only waits for a trigger
    float speed = 1;
    bool loop = false;
};

struct AnimatorTransition {
    int from = -1;  // a state index, or -1 for any state
    int to = 0;
    std::string trigger;  // empty: taken at the end of the clip
    bool atEnd = false;
};

class AnimatorController {
public:
    std::string path;
    std::vector<std::string> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationClipPtr> clips;
    int entry = 0;

    int StateIndex(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    AnimationClipPtr FindClip(std::string_view name) const;

    // Builds a controller from its JSON; throws AssetError naming `file` and the fault.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, const std::string& file);
    // The controller at a resource path, loaded once per process and shared; nullptr when
    // there is none.
    static std::shared_ptr<AnimatorController> Load(const Assets& assets, std::string_view path);
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace engine
