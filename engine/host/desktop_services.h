// engine/host/desktop_services.h — the host on desktop and in headless runs. It simulates the
// advert side so the whole flow runs: a banner request is answered "shown" and later
// "closed", interstitial and rewarded adverts end after a moment. Analytics events go as JSON
// lines to analytics.jsonl in the data folder. There is no vibrator.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/host/platform_host.h"

namespace engine {

class World;

class DesktopServices final : public PlatformHost {
public:
    DesktopServices(World& world, std::filesystem::path dataDir);

    // Seconds of game time from a request to the simulated answers.
    static constexpr double bannerShownAfter = 0.5;
    static constexpr double bannerClosedAfter = 30.0;
    static constexpr double advertEndsAfter = 1.0;

    void CallActivity(const std::string& method, const std::string& argument) override;
    void InitAnalytics() override;
    void ActivateAppEvents() override;
    void LogAppEvent(const std::string& name) override;
    void LogDesignEvent(const std::string& name, double value) override;
    bool HasVibrator() override { return false; }
    void Vibrate(long long milliseconds) override;
    void VibrateDefault() override;
    void CancelVibration() override {}

    const std::filesystem::path& AnalyticsFile() const { return analyticsFile; }

private:
    void Count(const std::string& group, const std::string& key);

    World& world;
    std::filesystem::path analyticsFile;
};

}  // namespace engine
