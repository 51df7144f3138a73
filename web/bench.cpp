// Dead End Road's benchmark page — level 20's battle at its busiest (bench::BattleRun, the
// battle the native BM_BattleLogicFrame and BM_BattleRenderedFrame play) timed in the browser:
//  - its logic, with the null renderer: 600 frames after 600 of warm-up, their mean time and
//    the allocations they made, as BM_BattleLogicFrame measures them (and the fastest of its
//    batches of 100), once a first battle has let the browser optimise the hot wasm;
//  - the whole frame drawn with WebGL2 into a 540x960 canvas: 120 frames after 30, each read
//    back by one pixel so the browser's GPU process has drawn it to the end before the next is
//    timed (the native benchmark's glFinish), as BM_BattleRenderedFrame;
//  - the same battle under the browser's own animation frames for 120 frames: the time the
//    game's frame takes in each and the frames a second the page shows.
// It prints one JSON line starting {"bench": to the console and sets Module.benchResult to
// the same text. ?trace=N logs the call stacks of the first N allocations of measured frames.
// Run by scripts/bench-web.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "bench/battle_run.h"
#include "engine/host/web_host.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/renderer.h"
#include "game/world/zombie_system.h"
#include "bench/alloc_count.h"

namespace {

constexpr int LogicFrames = 600;
// The logic frames are also timed in batches of this many: the fastest batch is the figure
// least disturbed by the rest of a busy machine.
constexpr int LogicBatchFrames = 100;
constexpr int RenderedWarmFrames = 30;
constexpr int RenderedFrames = 120;
constexpr int AnimationFrames = 120;

EM_JS(void, HandOverResult, (const char* text), { Module.benchResult = UTF8ToString(text); });

double NowMs() { return emscripten_get_now(); }

// The smallest step the page's clock takes, in microseconds: browsers coarsen it (to 100 us on
// a page not isolated from other origins), which bounds what a batch's time can tell.
double ClockStepUs() {
    double smallest = 1e9;
    double last = NowMs();
    for (int i = 0; i < 200000; ++i) {
        const double now = NowMs();
        if (now > last) smallest = std::min(smallest, now - last);
        last = now;
    }
    return 1000 * smallest;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Waits until the GPU process has drawn everything asked of it so far.
void DrawnToTheEnd() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

struct Bench {
    nlohmann::json result = nlohmann::json::object();
    std::unique_ptr<engine::WebHost> host;
    std::unique_ptr<bench::BattleRun> rendered;
    std::vector<double> callbackMs;
    std::vector<double> intervalMs;
    uint64_t animationAllocations = 0;
    double lastFrameAt = 0;

    void Fail(const std::string& what) {
        result["error"] = what;
        Finish();
    }

    void Finish() {
        const std::string text = nlohmann::json{{"bench", result}}.dump();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        HandOverResult(text.c_str());
    }

    // The browser compiles wasm twice: quickly at first, then the functions that run often
    // again, optimised, while the page goes on. A first battle, played and not timed, lets that
    // happen before the frames native code is compared with: frames as a player who has
    // played a minute would have them.
    bool Compiled() {
        bench::BattleRun run(bench::BusyLevel, std::make_unique<engine::NullRenderer>());
        if (!run.Error().empty() || !run.MakeBusy()) {
            Fail("level 20's battle: " + run.Error());
            return false;
        }
        for (int i = 0; i < bench::WarmFrames + LogicFrames; ++i) run.BusyFrame();
        return true;
    }

    bool Logic() {
        bench::BattleRun run(bench::BusyLevel, std::make_unique<engine::NullRenderer>());
        if (!run.Error().empty() || !run.MakeBusy()) {
            Fail("level 20's battle: " + run.Error());
            return false;
        }
        for (int i = 0; i < bench::WarmFrames; ++i) run.BusyFrame();
        const uint64_t before = bench::AllocationCount();
        const double start = NowMs();
        double fastestBatch = 0;
        bench::TraceAllocations(true);
        for (int batch = 0; batch < LogicFrames / LogicBatchFrames; ++batch) {
            const double batchStart = NowMs();
            for (int i = 0; i < LogicBatchFrames; ++i) run.BusyFrame();
            const double batchMs = NowMs() - batchStart;
            if (batch == 0 || batchMs < fastestBatch) fastestBatch = batchMs;
        }
        bench::TraceAllocations(false);
        const double ms = NowMs() - start;
        // Counted before the result is written: its entries take the heap.
        const uint64_t allocations = bench::AllocationCount() - before;
        result["logic_us_per_frame"] = 1000 * ms / LogicFrames;
        result["logic_us_fastest_batch"] = 1000 * fastestBatch / LogicBatchFrames;
        result["logic_allocs_per_frame"] = static_cast<double>(allocations) / LogicFrames;
        result["zombies"] = game::ZombieSystem::AllZombies.size();
        result["zombies_alive"] = bench::ZombiesAlive();
        return true;
    }

    bool Rendered() {
        auto renderer = std::make_unique<engine::GlRenderer>(host->IsGles());
        result["renderer"] = renderer->Description();
        rendered = std::make_unique<bench::BattleRun>(bench::BusyLevel, std::move(renderer));
        if (!rendered->Error().empty() || !rendered->MakeBusy()) {
            Fail("level 20's battle, drawn: " + rendered->Error());
            return false;
        }
        for (int i = 0; i < RenderedWarmFrames; ++i) {
            rendered->BusyFrame();
            DrawnToTheEnd();
        }
        std::vector<double> frameMs;
        frameMs.reserve(RenderedFrames);  // the bench's own list takes nothing from the frames it counts
        const uint64_t before = bench::AllocationCount();
        for (int i = 0; i < RenderedFrames; ++i) {
            const double start = NowMs();
            bench::TraceAllocations(true);
            rendered->BusyFrame();
            DrawnToTheEnd();
            bench::TraceAllocations(false);
            frameMs.push_back(NowMs() - start);
        }
        const uint64_t allocations = bench::AllocationCount() - before;
        double sum = 0;
        for (double ms : frameMs) sum += ms;
        result["rendered_ms_per_frame"] = sum / RenderedFrames;
        result["rendered_ms_median"] = Median(frameMs);
        result["rendered_allocs_per_frame"] = static_cast<double>(allocations) / RenderedFrames;
        return true;
    }

    // One of the browser's animation frames: the game's frame as the page plays it.
    bool AnimationFrame() {
        const double start = NowMs();
        if (lastFrameAt > 0) intervalMs.push_back(start - lastFrameAt);
        lastFrameAt = start;
        const uint64_t before = bench::AllocationCount();
        bench::TraceAllocations(true);
        rendered->BusyFrame();
        bench::TraceAllocations(false);
        animationAllocations += bench::AllocationCount() - before;
        callbackMs.push_back(NowMs() - start);
        if (static_cast<int>(callbackMs.size()) < AnimationFrames) return true;
        result["animation_frame_ms_median"] = Median(callbackMs);
        const double interval = Median(intervalMs);
        result["animation_frames_per_s"] = interval > 0 ? 1000 / interval : 0;
        result["animation_allocs_per_frame"] = static_cast<double>(animationAllocations) / AnimationFrames;
        rendered->World().RemoveSystem<engine::GlRenderer>();  // while its context is current
        rendered.reset();
        Finish();
        return false;
    }
};

Bench* running = nullptr;

}  // namespace

int main(int argc, char** argv) {
    running = new Bench();
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--trace") bench::SetTraceLimit(std::strtol(argv[i + 1], nullptr, 10));
    try {
        engine::WebHost::Options options;
        options.fixedDrawable = {540, 960};
        running->host = std::make_unique<engine::WebHost>(options);
        running->callbackMs.reserve(AnimationFrames);
        running->intervalMs.reserve(AnimationFrames);
        running->result["clock_step_us"] = ClockStepUs();
        if (!running->Compiled() || !running->Logic() || !running->Rendered()) return 1;
        running->host->RunFrames([] {
            try {
                return running->AnimationFrame();
            } catch (const std::exception& e) {
                running->Fail(e.what());
                return false;
            }
        });
        return 0;
    } catch (const std::exception& e) {
        running->Fail(e.what());
        return 1;
    }
}
