// A component that writes every hook it receives into a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace testing_support {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    // Only the lines that start with `prefix` (a component's label).
    std::vector<std::string> Of(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind(prefix + ".", 0) == 0) out.push_back(l);
        return out;
    }
};

class Recorder : public engine::Component {
public:
    static inline Journal* journal = nullptr;
    // Hooks run inside AddComponent, so the label is set before the component exists.
    static inline std::string nextLabel = "r";
    static inline bool nextRecordFrames = true;
    std::string label = nextLabel;
    bool recordFrames = nextRecordFrames;

    void Log(const std::string& hook) {
        if (journal) journal->Add(label + "." + hook);
    }

protected:
    void OnCreated() override { Log("created"); }
    void OnEnabled() override { Log("enabled"); }
    void OnDisabled() override { Log("disabled"); }
    void OnFirstFrame() override { Log("first"); }
    void OnFrame(float) override {
        if (recordFrames) Log("frame");
    }
    void OnPhysicsStep(float) override {
        if (recordFrames) Log("step");
    }
    void OnAfterUpdate() override {
        if (recordFrames) Log("after");
    }
    void OnDestroyed() override { Log("destroyed"); }
    void OnApplicationPaused(bool paused) override { Log(paused ? "paused" : "resumed"); }
};

// Adds a recorder with a label.
inline Recorder* AddRecorder(engine::SceneObject* object, const std::string& label, bool frames = true) {
    Recorder::nextLabel = label;
    Recorder::nextRecordFrames = frames;
    auto* r = object->AddComponent<Recorder>();
    Recorder::nextLabel = "r";
    Recorder::nextRecordFrames = true;
    return r;
}

}  // namespace testing_support
