// game/scenes/sdk_manager.h — the one bridge to the host: banner, interstitial and rewarded
// adverts, analytics events and the vibrator. Lives on the object "SDKManager", which survives
// scene loads; the host's callbacks arrive as named messages to that object.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {
class PlatformHost;
}

namespace game {

class SDKManager final : public engine::Component {
public:
    // The one bridge; empty until someone asks for it, and again once it is destroyed.
    static inline engine::Ref<SDKManager> Instance;
    // Makes the bridge (object "SDKManager", kept through scene loads) when there is none.
    static SDKManager* GetInstance();

    // Seconds from the bridge's start to its first banner request, then between requests.
    static constexpr float FirstBannerDelay = 20.0f;
    static constexpr float BannerInterval = 60.0f;

    void ShowBannerAd();
    void ShowInterstitialAd(const std::string& json, std::function<void()> action);
    void ShowRewardsVideoAd(const std::string& json, std::function<void()> action);

    // Called back by the host, by name.
    void OnShowInterstitialAdFinished(const std::string& text);
    void OnShowRewardsVideoAdFinished(const std::string& text);
    void OnShowBannerAdFinished(const std::string& text);
    void OnCloseBanner(const std::string& text);

    // Logs a named event to the social app-event log and as a design event of value 1.
    void SetAnalytics(const std::string& analytics);

    bool GetVibrateAvailable() const { return isOpenVibrate; }
    void SetVibrateAvailable(bool value);
    bool HasVibrator();
    void Vibrate(long long milliseconds);
    void VibrateOnce(long long milliseconds = 0);
    void Vibrate();
    void Cancel();

    engine::Ref<engine::SceneObject> bannerMask;
    bool isOpenVibrate = true;
    std::function<void()> eventRewardsVideoFinished;
    std::function<void()> eventInterstitialAdFinished;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    bool toldNoVibrator = false;  // the missing vibrator is mentioned once a run
};

}  // namespace game
