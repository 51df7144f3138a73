/*
 * Answers the game's requests to the device without one: advert calls post their replies to the
 * world as delayed messages, while requests, events and vibrations are tallied in the world's
 * summary under a group and a key. Design events are also appended to a file as JSON lines. The
 * world is held by reference and must outlive this object.
 */
#include "engine/host/desktop_services.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The callbacks go to the bridge's object by name, as the phone's activity sends them.
constexpr const char* bridge = "SDKManager";

}  // namespace

DesktopServices::DesktopServices(World& w, std::filesystem::path dataDir)
    : world(w), analyticsFile(std::move(dataDir) / "analytics.jsonl") {}

void DesktopServices::Count(const std::string& group, const std::string& key) {
    auto& counts = world.Summary()[group];
    // A group seen for the first time starts as null and has to become an object before it can be
    // read by key.
    if (!counts.is_object()) counts = nlohmann::json::object();
    counts[key] = counts.value(key, 0) + 1;
}

void DesktopServices::CallActivity(const std::string& method, const std::string&) {
    // Counted before the name is looked at, so unknown methods show in the tally too.
    Count("host_calls", method);
    if (method == "showBannerAd") {
        // Both are queued at once: shown at 0.5 s and closed at 30 s, so the banner stays for 29.5
        // s.
        world.PostMessage(bridge, "OnShowBannerAdFinished", "{}", bannerShownAfter);
        world.PostMessage(bridge, "OnCloseBanner", "{}", bannerClosedAfter);
    } else if (method == "showInterstitialAd") {
        world.PostMessage(bridge, "OnShowInterstitialAdFinished", "{}", advertEndsAfter);
    } else if (method == "showRewardsVideoAd") {
        world.PostMessage(bridge, "OnShowRewardsVideoAdFinished", "{}", advertEndsAfter);
    } else {
        Log::Warning("desktop host: the activity has no method '" + method + "'");
    }
}

void DesktopServices::InitAnalytics() { Count("host_calls", "initAnalytics"); }
void DesktopServices::ActivateAppEvents() { Count("host_calls", "activateAppEvents"); }
void DesktopServices::LogAppEvent(const std::string& name) { Count("app_events", name); }

void DesktopServices::LogDesignEvent(const std::string& name, double value) {
    Count("analytics", name);
    const nlohmann::json line = {{"name", name}, {"value", value}, {"time", LocalTimeText()}};
    // Append mode keeps the lines of earlier runs; opening the file for each event means its line
    // is flushed when this returns.
    std::ofstream out(analyticsFile, std::ios::app);
    if (!out) {
        Log::Warning("analytics: cannot write to " + analyticsFile.string());
        return;
    }
    out << line.dump() << '\n';
}

void DesktopServices::Vibrate(long long milliseconds) { Count("vibrations", std::to_string(milliseconds)); }
void DesktopServices::VibrateDefault() { Count("vibrations", "default"); }

}  // namespace engine
