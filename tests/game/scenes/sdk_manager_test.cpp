// The bridge to the host: banner schedule, advert callbacks, analytics, vibration, the log.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/host/desktop_services.h"
#include "game/core/mdebug.h"
#include "game/scenes/sdk_manager.h"
#include "support/game_fixture.h"

using game::PlayerSystem;
using game::SDKManager;

namespace {

// The tests put a recording host where the platform's would be, so each call SDKManager makes
// outwards becomes a line of text in the order it was made. Answers travel the other way as
// messages sent by name to the bridge's object in the world. Time is counted in frames, sixty to
// the second. The last test replaces the recorder with the desktop host, which sends its own
// answers.
class RecordingHost final : public engine::PlatformHost {
public:
    std::vector<std::string> calls;
    bool vibrator = true;
    void CallActivity(const std::string& method, const std::string& argument) override {
        calls.push_back(method + "(" + argument + ")");
    }
    void InitAnalytics() override { calls.push_back("initAnalytics"); }
    void ActivateAppEvents() override { calls.push_back("activateAppEvents"); }
    void LogAppEvent(const std::string& name) override { calls.push_back("app:" + name); }
    void LogDesignEvent(const std::string& name, double value) override {
        // The value is cut to a whole number, so 1.0 is recorded as "=1".
        calls.push_back("design:" + name + "=" + std::to_string(static_cast<int>(value)));
    }
    bool HasVibrator() override { return vibrator; }
    void Vibrate(long long ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
    void VibrateDefault() override { calls.push_back("vibrate default"); }
    void CancelVibration() override { calls.push_back("cancel"); }
    // Only whole lines match, argument included: "showBannerAd" alone would count nothing,
    // "showBannerAd({})" does.
    size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
};

// The host is a member of the fixture, so the pointer handed to SetCurrent stays valid for the
// whole test body.
class SDKManagerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::PlatformHost::SetCurrent(&host);
    }
    // The world goes first, while the host is still current, so a call made during its destruction
    // has a live receiver. The pointer is then cleared before the host itself is destroyed.
    void TearDown() override {
        world.reset();
        engine::PlatformHost::SetCurrent(nullptr);
        GameFixture::TearDown();
    }
    RecordingHost host;
};

}  // namespace

TEST_F(SDKManagerTest, FirstAnalyticsEventMakesTheBridgeAndBannersFollowOnSchedule) {
    EXPECT_EQ(SDKManager::Instance, nullptr);
    // Asking for the instance creates the bridge; it did not exist on the line before.
    SDKManager::GetInstance()->SetAnalytics("start_level1");
    ASSERT_NE(SDKManager::Instance, nullptr);
    EXPECT_EQ(world->Find("SDKManager"), &SDKManager::Instance->Object());
    // One analytics call produces two records, the app event first and then the design event with
    // the value 1.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"app:start_level1", "design:start_level1=1"}));

    Frames(19 * 60);
    EXPECT_EQ(host.Count("showBannerAd({})"), 0u);
    // 1140 frames and 61 more make 1201, one past the 20 second mark, so the check does not hang
    // on the exact frame.
    Frames(61);
    EXPECT_EQ(host.Count("showBannerAd({})"), 1u) << "first banner 20 seconds after the bridge starts";

    // Scene loads keep the bridge and its schedule.
    world->RequestSceneLoad("1", [](engine::World&) {});
    Frames(1);
    ASSERT_NE(SDKManager::Instance, nullptr);
    Frames(60 * 60);
    EXPECT_EQ(host.Count("showBannerAd({})"), 2u) << "then one every 60 seconds";
    // By now about 200 seconds have passed, with banners due at 20, 80, 140 and 200.
    Frames(120 * 60);
    EXPECT_EQ(host.Count("showBannerAd({})"), 4u);
}

TEST_F(SDKManagerTest, AdvertCallbacksArriveByNameOnTheBridgeObject) {
    SDKManager* bridge = SDKManager::GetInstance();
    Frames(1);
    EXPECT_TRUE(world->SendMessage("SDKManager", "OnShowRewardsVideoAdFinished", "{}"))
        << "a callback without a request does nothing, quietly";

    int rewards = 0, interstitials = 0;
    bridge->ShowRewardsVideoAd("{\"place\":\"revive\"}", [&] { ++rewards; });
    bridge->ShowInterstitialAd("{}", [&] { ++interstitials; });
    // The JSON argument reaches the host unchanged.
    EXPECT_EQ(host.Count("showRewardsVideoAd({\"place\":\"revive\"})"), 1u);
    // Requesting the rewarded video also logs a design event; the interstitial request adds no
    // second one.
    EXPECT_EQ(host.Count("design:n_video_all=1"), 1u);
    // The messages take effect at once, since no frame runs before the counters are read. Two
    // finishes for one request raise rewards to 2.
    world->SendMessage("SDKManager", "OnShowRewardsVideoAdFinished", "{}");
    world->SendMessage("SDKManager", "OnShowRewardsVideoAdFinished", "{}");
    world->SendMessage("SDKManager", "OnShowInterstitialAdFinished", "{}");
    EXPECT_EQ(rewards, 2) << "the callback stays stored";
    EXPECT_EQ(interstitials, 1);

    world->SendMessage("SDKManager", "OnShowBannerAdFinished", "{}");
    ASSERT_TRUE(bridge->bannerMask);
    EXPECT_EQ(bridge->bannerMask->Name(), "BannerMask");
    EXPECT_TRUE(world->SurvivesLoad(*bridge->bannerMask));
    world->SendMessage("SDKManager", "OnCloseBanner", "{}");
    // The reference to the mask is checked after a frame has run, not straight after the message.
    Frames(1);
    EXPECT_FALSE(bridge->bannerMask);
    world->SendMessage("SDKManager", "OnCloseBanner", "{}");  // nothing to close: nothing happens
}

TEST_F(SDKManagerTest, VibrationFollowsTheSwitch) {
    SDKManager* bridge = SDKManager::GetInstance();
    Frames(1);  // first frame: the device has a vibrator, so vibration stays on
    EXPECT_TRUE(bridge->GetVibrateAvailable());
    host.calls.clear();
    // Zero asks for the device's default vibration; a positive number is passed on as
    // milliseconds.
    bridge->VibrateOnce(0);
    bridge->VibrateOnce(200);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"vibrate default", "vibrate 200"}));

    host.calls.clear();
    engine::LogCapture log;
    bridge->SetVibrateAvailable(false);
    EXPECT_TRUE(log.Contains("VibrateSystem State: False"));
    bridge->VibrateOnce(0);
    bridge->VibrateOnce(200);
    // Switching off cancels a running vibration once, and the two VibrateOnce calls after it add
    // nothing to the list.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"cancel"}));
    bridge->Vibrate();
    EXPECT_EQ(host.calls.back(), "vibrate default") << "the plain default ignores the switch";
}

TEST_F(SDKManagerTest, ADeviceWithoutVibratorSwitchesVibrationOff) {
    // This must be set before the first frame, when the bridge asks the host.
    host.vibrator = false;
    engine::LogCapture log;
    SDKManager* bridge = SDKManager::GetInstance();
    Frames(1);
    EXPECT_FALSE(bridge->GetVibrateAvailable());
    // Every settings screen asks again; the log says it once, as information.
    EXPECT_FALSE(bridge->HasVibrator());
    EXPECT_FALSE(bridge->HasVibrator());
    // The text is compared letter for letter, spelling included, so a change to the logged message
    // must be made here too.
    const std::string said = "info: VibrateSystem: Can't fint Vibrator on this platform.\n";
    EXPECT_NE(log.Text().find(said), std::string::npos) << log.Text();
    // The first and last places where the text occurs are the same, so it was logged exactly once
    // in spite of the repeated questions.
    EXPECT_EQ(log.Text().find("VibrateSystem: Can't"), log.Text().rfind("VibrateSystem: Can't")) << log.Text();
}

TEST_F(SDKManagerTest, MDebugWritesOnlyWhileDebugIsOn) {
    engine::LogCapture log;
    game::MDebug::LogError("CreateUI failed: Nothing");
    PlayerSystem::IsDebug = false;
    game::MDebug::LogError("hidden");
    game::MDebug::Log("hidden too");
    EXPECT_TRUE(log.Contains("CreateUI failed: Nothing"));
    EXPECT_FALSE(log.Contains("hidden"));
}

TEST_F(SDKManagerTest, DesktopHostAnswersBannersAndWritesAnalyticsLines) {
    engine::DesktopServices desktop(*world, dataDir);
    // The directory has to exist before the analytics line is written into it.
    std::filesystem::create_directories(dataDir);
    engine::PlatformHost::SetCurrent(&desktop);
    SDKManager* bridge = SDKManager::GetInstance();
    bridge->ShowBannerAd();
    Frames(60);
    EXPECT_TRUE(bridge->bannerMask) << "the simulated activity reports the banner shown";
    Frames(30 * 60);
    EXPECT_FALSE(bridge->bannerMask) << "and later closed";

    bridge->SetAnalytics("armory_203_select");
    // The file is opened after the event is sent, and its first line must be one complete JSON
    // object.
    std::ifstream in(desktop.AnalyticsFile());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["name"], "armory_203_select");
    EXPECT_EQ(event["value"], 1.0);
    // Only the length is checked: 19 characters, as in "2026-03-01 23:00:00".
    EXPECT_EQ(event["time"].get<std::string>().size(), 19u);
    // The desktop host is local to this test and dies before TearDown destroys the world, so the
    // recorder is made current again first.
    engine::PlatformHost::SetCurrent(&host);
}
