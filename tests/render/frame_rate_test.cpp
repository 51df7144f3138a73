// A windowed run keeps to the world's target frame rate (RenderWorld::targetFrameRate, 60 unless
// the game says otherwise): through the real executable, in a window of SDL's offscreen driver.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/render/render_world.h"
#include "engine/scene/world.h"

TEST(FrameRateTest, AWindowedRunKeepsToTheTargetFrameRate) {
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
    // Drawing the showcase takes a few milliseconds a frame; kept to 60 a second, the 29 frames
    // after the first take at least 29/60 s of the window's clock.
    EXPECT_GE(summary["sim_seconds"].get<double>(), 29.0 / target * 0.98);
    EXPECT_GE(summary["wall_seconds"].get<double>(), 29.0 / target * 0.98);
}
