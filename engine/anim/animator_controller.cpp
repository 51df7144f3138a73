/*
 * Turns a controller's JSON into states, transitions and clips that refer to one another by index
 * or shared pointer, and keeps loaded controllers in a cache for the process. Load looks in the
 * cache under a lock and, on a miss, passes the parsed file to FromJson. That reads parameters,
 * clips, states, the entry and transitions in this order, because each later part looks up names
 * in the lists filled before it. Bad input leaves as an exception, so a controller is handed out
 * whole or not at all.
 */
#include "engine/anim/animator_controller.h"

#include <map>
#include <mutex>

#include "engine/core/json_glm.h"
#include "engine/core/json_number.h"
#include "engine/res/assets.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

using nlohmann::json;

// Being noreturn, it lets a caller go on after a check as if the value were good, and lets
// FromJson end in its catch block without a return.
[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw AssetError(file + ": " + what); }

// A number of the file within [low, high], as a float; `what` names it in the message.
float Number(const json& value, double low, double high, const std::string& file, const std::string& what) {
    if (!value.is_number()) Fail(file, what + " must be a number, not " + DescribeJsonValue(value));
    const double number = value.get<double>();
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // refused too. The range is checked on the double, before narrowing to float can round it.
    if (!(number >= low && number <= high))
        Fail(file, what + " is " + value.dump() + ", outside " + json(low).dump() + " to " + json(high).dump());
    return static_cast<float>(number);
}

// An empty array gives an empty list, which Animator::Pose treats as the track not having that
// channel. What `convert` throws on a bad value is not caught here but goes up to FromJson.
template <class V, class Convert>
std::vector<AnimationTrack::Key<V>> ReadKeys(const json& keys, const std::string& file, const std::string& where,
                                             Convert convert) {
    std::vector<AnimationTrack::Key<V>> out;
    if (!keys.is_array()) Fail(file, where + ": keys must be an array of [time, value]");
    for (auto& key : keys) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number())
            Fail(file, where + ": a key must be [time, value]");
        // A time may be negative: such a key still shapes the blend. With keys at -1 and 1, a clip
        // at time 0 is posed halfway between them.
        out.push_back({Number(key[0], -maxClipLength, maxClipLength, file, where + ": a key's time"), convert(key[1])});
    }
    // The animator's Sample finds its keys by binary search, which needs this order. Equal times
    // pass and make a jump: with keys at 0, 0.5, 0.5 and 1, the pose nears the second key's value
    // up to 0.5 and starts from the third's at 0.5.
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].time < out[i - 1].time) Fail(file, where + ": keys must be in time order");
    return out;
}

AnimationClipPtr ReadClip(const json& j, const std::string& file) {
    auto clip = std::make_shared<AnimationClip>();
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) Fail(file, "a clip needs a \"name\"");
    clip->name = j["name"].get<std::string>();
    const std::string where = "clip '" + clip->name + "'";
    // The lower bound above zero matters to Animator::Step, which subtracts the length once per
    // pass of a looping clip: with a length of 0 that loop would not end.
    if (j.contains("length")) clip->length = Number(j["length"], minClipLength, maxClipLength, file, where + ": the length");
    if (j.contains("tracks")) {
        for (auto& t : j["tracks"]) {
            AnimationTrack track;
            track.path = t.value("path", "");
            const std::string w = where + ", track '" + track.path + "'";
            if (t.contains("position"))
                track.position = ReadKeys<glm::vec3>(t["position"], file, w, [](const json& v) { return v.get<glm::vec3>(); });
            // Euler angles become quaternions here, and the animator slerps between those along
            // the shorter way. A whole turn between two keys therefore shows no motion; it needs
            // keys in between.
            if (t.contains("rotation"))
                track.rotation = ReadKeys<glm::quat>(t["rotation"], file, w, [](const json& v) {
                    return Transform::QuatFromEuler(v.get<glm::vec3>());
                });
            if (t.contains("scale"))
                track.scale = ReadKeys<glm::vec3>(t["scale"], file, w, [](const json& v) { return v.get<glm::vec3>(); });
            // These values are not blended: the earlier key holds until the next one's time. With
            // [0, true] and [0.5, false] the child stays on until 0.5.
            if (t.contains("active"))
                track.active = ReadKeys<bool>(t["active"], file, w, [](const json& v) { return v.get<bool>(); });
            if (t.contains("color"))
                track.color = ReadKeys<glm::vec4>(t["color"], file, w, [](const json& v) { return v.get<glm::vec4>(); });
            if (t.contains("alpha"))
                track.alpha = ReadKeys<float>(t["alpha"], file, w, [](const json& v) { return ReadJsonNumber<float>(v); });
            if (t.contains("anchoredPosition"))
                track.anchoredPosition = ReadKeys<glm::vec2>(t["anchoredPosition"], file, w,
                                                             [](const json& v) { return v.get<glm::vec2>(); });
            clip->tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        for (auto& e : j["events"]) {
            if (!e.contains("function") || !e["function"].is_string())
                Fail(file, where + ": an event needs a \"function\"");
            // Without a time the event sits at 0, so it fires in the first step that advances each
            // pass. Times are not compared with the clip's length, and the step windows span 0 to
            // that length, so an event outside them is kept but not called.
            const float time =
                e.contains("time") ? Number(e["time"], -maxClipLength, maxClipLength, file, where + ": an event's time")
                                   : 0.0f;
            clip->AddEvent({time, e["function"].get<std::string>(), e.value("argument", "")});
        }
    }
    return clip;
}

}  // namespace

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::HasParameter(std::string_view name) const {
    for (auto& p : parameters)
        if (p == name) return true;
    return false;
}

// Returns the shared pointer itself, not a copy of the clip: Animator::Rebind finds a state's clip
// among the controller's clips by comparing pointers.
AnimationClipPtr AnimatorController::FindClip(std::string_view name) const {
    for (auto& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, const std::string& file) {
    try {
        auto controller = std::make_shared<AnimatorController>();
        if (!j.is_object()) Fail(file, "expected an object");
        // value() returns a copy, which lives as long as the loop; a missing list counts as empty.
        for (auto& p : j.value("parameters", json::array())) controller->parameters.push_back(p.get<std::string>());
        for (auto& c : j.value("clips", json::array())) controller->clips.push_back(ReadClip(c, file));
        for (auto& s : j.value("states", json::array())) {
            AnimatorState state;
            state.name = s.at("name").get<std::string>();
            if (s.contains("clip")) {
                state.clip = controller->FindClip(s["clip"].get<std::string>());
                if (!state.clip)
                    Fail(file, "state '" + state.name + "' names no clip '" + s["clip"].get<std::string>() + "'");
            }
            if (s.contains("speed"))
                state.speed = Number(s["speed"], -maxStateSpeed, maxStateSpeed, file, "state '" + state.name + "': the speed");
            state.loop = s.value("loop", false);
            controller->states.push_back(std::move(state));
        }
        // Must come before the entry is read, since front() on an empty list is undefined. The
        // first state is the entry when none is named.
        if (controller->states.empty()) Fail(file, "a controller needs at least one state");
        const std::string entry = j.value("entry", controller->states.front().name);
        controller->entry = controller->StateIndex(entry);
        if (controller->entry < 0) Fail(file, "the entry state '" + entry + "' does not exist");
        for (auto& t : j.value("transitions", json::array())) {
            AnimatorTransition transition;
            const std::string from = t.at("from").get<std::string>();
            const std::string to = t.at("to").get<std::string>();
            // Here -1 has two meanings: "any state" when the file says "Any", and "not found" from
            // StateIndex. The check below tells them apart by the name, so a misspelt state cannot
            // turn into a transition from everywhere.
            transition.from = from == "Any" ? -1 : controller->StateIndex(from);
            transition.to = controller->StateIndex(to);
            if ((from != "Any" && transition.from < 0) || transition.to < 0)
                Fail(file, "a transition from '" + from + "' to '" + to + "' names a state that does not exist");
            transition.trigger = t.value("trigger", "");
            transition.atEnd = t.value("atEnd", false);
            // A transition with both a trigger and "atEnd" passes, and waits for its trigger:
            // Animator::TakeEndTransition skips those that have one.
            if (transition.trigger.empty() && !transition.atEnd)
                Fail(file, "the transition from '" + from + "' to '" + to + "' needs a \"trigger\" or \"atEnd\"");
            if (!transition.trigger.empty() && !controller->HasParameter(transition.trigger))
                Fail(file, "the transition from '" + from + "' to '" + to + "' uses the unknown trigger '" +
                               transition.trigger + "'");
            // File order is kept because it decides between rivals: the animator takes the first
            // transition that fits, trying those from "Any" before the state's own when triggers
            // are set.
            controller->transitions.push_back(std::move(transition));
        }
        return controller;
    } catch (const json::exception& e) {
        // Missing keys from at() and wrong types from get() or value() arrive here, so the caller
        // sees them as an AssetError with the file's name.
        Fail(file, e.what());
    }
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const Assets& assets, std::string_view path) {
    // Clips are shared by every animator of a controller for the whole run.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> cache;
    // Held through the load as well, so two threads asking for the same path parse it once. The
    // mutex is not recursive: nothing called below may call Load again.
    std::lock_guard lock(mutex);
    // The root is part of the key, so equal paths under two asset roots stay separate entries.
    const std::string key = assets.Root().string() + "|" + std::string(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto json = assets.LoadJson(path);
    // A miss is not cached, so a later call looks for the file again; the same holds when FromJson
    // throws.
    if (!json) return nullptr;
    auto controller = FromJson(*json, assets.Locate(path, {".json"})->string());
    controller->path = std::string(path);
    cache.emplace(key, controller);
    return controller;
}

}  // namespace engine
