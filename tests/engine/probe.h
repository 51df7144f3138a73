// A registered test component with one field of each kind templates can set.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component_registry.h"
#include "recorder.h"

namespace testing_support {

class Probe : public engine::Component {
public:
    int count = 0;
    std::string label;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> partner;
    std::vector<glm::vec3> offsets;
    bool awakeSawFields = false;

    static void Register() {
        engine::ComponentRegistry::Global()
            .Register<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("label", &Probe::label)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner)
            .Field("offsets", &Probe::offsets);
    }

protected:
    void OnCreated() override {
        // Fields and references are set before any hook of the tree runs.
        awakeSawFields = !label.empty() || count != 0;
        if (Recorder::journal) Recorder::journal->Add((label.empty() ? "probe" : label) + ".created");
    }
    void OnDestroyed() override {
        if (Recorder::journal) Recorder::journal->Add((label.empty() ? "probe" : label) + ".destroyed");
    }
};

}  // namespace testing_support
