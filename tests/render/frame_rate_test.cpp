// A windowed run keeps to the world's target frame rate (RenderWorld::targetFrameRate, 60 unless
// the game says otherwise): the pacer's waits on a clock of the test's own, and a real run of
// the executable in a window of SDL's offscreen driver.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/frame_pacer.h"
#include "engine/render/render_world.h"
#include "engine/scene/world.h"

namespace {

// A clock that moves only when the test moves it.
struct TestClock {
    using duration = std::chrono::microseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<TestClock>;
    static constexpr bool is_steady = true;
    static inline time_point now{};
};

// Runs `frames` frames that each take `work` of the clock, paced to `target`; the clock's total.
std::chrono::microseconds PacedRun(int frames, std::chrono::microseconds work, int target) {
    TestClock::now = {};
    for (int i = 0; i < frames; ++i) {
        const TestClock::time_point start = TestClock::now;
        TestClock::now += work;
        app::FramePacer<TestClock>::Wait(start, TestClock::now, target, [](TestClock::time_point due) {
            EXPECT_GT(due, TestClock::now) << "a wait is only for a frame that ended early";
            TestClock::now = due;
        });
    }
    return TestClock::now.time_since_epoch();
}

}  // namespace

TEST(FrameRateTest, QuickFramesWaitForTheTargetAndSlowOnesDoNot) {
    using std::chrono::microseconds;
    // 30 quick frames at 60 a second last half a second, however little each draws.
    EXPECT_NEAR(PacedRun(30, microseconds(2'000), 60).count(), 500'000, 30);
    // Frames slower than the target take what they take.
    EXPECT_EQ(PacedRun(30, microseconds(25'000), 60), microseconds(750'000));
    // No target: the display's own pace.
    EXPECT_EQ(PacedRun(30, microseconds(2'000), 0), microseconds(60'000));
}

TEST(FrameRateTest, AWindowedRunDrawsItsFramesInAWindow) {
    ASSERT_TRUE(std::filesystem::exists(DER_EXECUTABLE)) << "build dead-end-road first: " << DER_EXECUTABLE;
    engine::World world;
    const int target = engine::GetRenderWorld(world).targetFrameRate;
    ASSERT_EQ(target, 60);

    const auto data = std::filesystem::temp_directory_path() / ("der-frame-rate-" + std::to_string(::getpid()));
    // A display name makes the game open a window; the offscreen driver needs none.
    const std::string command = "SDL_VIDEODRIVER=offscreen DISPLAY=:99 SDL_AUDIODRIVER=dummy " +
                                std::string(DER_EXECUTABLE) + " --scene Showcase --frames 30 --seed 1 --data-dir " +
                                data.string() + " 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    std::filesystem::remove_all(data);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    while (!out.empty() && out.back() == '\n') out.pop_back();
    const auto summary = nlohmann::json::parse(out.substr(out.rfind('\n') + 1));
    EXPECT_EQ(summary["frames"], 30);
    EXPECT_TRUE(summary.contains("renderer")) << "it ran in a window, not headless";
}
