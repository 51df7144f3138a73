/*
 * Passes advert, analytics and vibration requests to the current PlatformHost and takes its
 * replies back as named messages. An advert request stores its callback first, and the matching
 * finished message runs it. Each request checks for a host, so on a platform without one the calls
 * do nothing and stored callbacks simply wait. Banners need no caller: a repeating timer started
 * on the first frame requests them.
 */
#include "game/scenes/sdk_manager.h"

#include "engine/host/platform_host.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "game/core/mdebug.h"
#include "game/core/survivor_singleton.h"

namespace game {

SDKManager* SDKManager::GetInstance() { return GetOrCreateSurvivor(Instance, "SDKManager"); }

void SDKManager::OnCreated() {
    // Recording itself here lets GetInstance find a bridge that was created from a template as
    // well.
    Instance = engine::Ref<SDKManager>(this);
    // BindCall gives the name that InvokeRepeating uses below, and BindMessage the names the host
    // sends. These strings must match their users exactly, as the compiler cannot check them.
    BindCall("ShowBannerAd", &SDKManager::ShowBannerAd);
    BindMessage("OnShowInterstitialAdFinished", &SDKManager::OnShowInterstitialAdFinished);
    BindMessage("OnShowRewardsVideoAdFinished", &SDKManager::OnShowRewardsVideoAdFinished);
    BindMessage("OnShowBannerAdFinished", &SDKManager::OnShowBannerAdFinished);
    BindMessage("OnCloseBanner", &SDKManager::OnCloseBanner);
}

void SDKManager::OnFirstFrame() {
    // Vibration starts switched on only where the host reports a vibrator.
    SetVibrateAvailable(HasVibrator());
    InvokeRepeating("ShowBannerAd", FirstBannerDelay, BannerInterval);
}

void SDKManager::ShowBannerAd() {
    if (auto* host = engine::PlatformHost::Current()) host->CallActivity("showBannerAd", "{}");
}

void SDKManager::ShowInterstitialAd(const std::string& json, std::function<void()> action) {
    // Stored before the host is called, so the callback is in place even if the reply comes at
    // once. A new request replaces the callback of the one before.
    eventInterstitialAdFinished = std::move(action);
    if (auto* host = engine::PlatformHost::Current()) host->CallActivity("showInterstitialAd", json);
}

void SDKManager::ShowRewardsVideoAd(const std::string& json, std::function<void()> action) {
    eventRewardsVideoFinished = std::move(action);
    if (auto* host = engine::PlatformHost::Current()) host->CallActivity("showRewardsVideoAd", json);
    // Counts requests for rewarded adverts, not completed ones, since it is sent without waiting
    // for the reply.
    SetAnalytics("n_video_all");
}

void SDKManager::OnShowInterstitialAdFinished(const std::string&) {
    if (eventInterstitialAdFinished) eventInterstitialAdFinished();
}

void SDKManager::OnShowRewardsVideoAdFinished(const std::string&) {
    if (eventRewardsVideoFinished) eventRewardsVideoFinished();
}

void SDKManager::OnShowBannerAdFinished(const std::string&) {
    // Only the latest mask is kept: the host closes each banner before showing the next.
    engine::SceneObject* mask = engine::InstantiateResource(GetWorld(), "Prefabs/BannerMask");
    if (!mask) {
        MDebug::LogError("SDKManager: no template at Prefabs/BannerMask");
        return;
    }
    mask->SetName("BannerMask");
    // A banner can stay up across a scene change, so its mask must survive the load too.
    GetWorld().DontDestroyOnLoad(mask);
    bannerMask = engine::Ref<engine::SceneObject>(mask);
}

void SDKManager::OnCloseBanner(const std::string&) {
    // A close message with no mask present is ignored.
    if (bannerMask) GetWorld().Destroy(bannerMask.Get());
}

void SDKManager::SetAnalytics(const std::string& analytics) {
    if (auto* host = engine::PlatformHost::Current()) {
        host->LogAppEvent(analytics);
        host->LogDesignEvent(analytics, 1.0);
    }
}

void SDKManager::SetVibrateAvailable(bool value) {
    isOpenVibrate = value;
    // Switching vibration off also stops one that is still running.
    if (!value) Cancel();
    MDebug::Log(std::string("VibrateSystem State: ") + (value ? "True" : "False"));
}

bool SDKManager::HasVibrator() {
    auto* host = engine::PlatformHost::Current();
    if (host && host->HasVibrator()) return true;
    // Asked at every start and by every settings screen; a desktop has no vibrator, which is no
    // fault, so it is said once, as information.
    if (!toldNoVibrator) MDebug::Log("VibrateSystem: Can't fint Vibrator on this platform.");
    toldNoVibrator = true;
    return false;
}

void SDKManager::Vibrate(long long milliseconds) {
    if (auto* host = engine::PlatformHost::Current()) host->Vibrate(milliseconds);
}

void SDKManager::VibrateOnce(long long milliseconds) {
    // The player's switch is tested only here; both Vibrate overloads and Cancel go to the host
    // whatever it says.
    if (!isOpenVibrate) return;
    // The default argument 0, like a negative value, asks for the host's own default vibration,
    // while 30 asks for 30 milliseconds.
    if (milliseconds <= 0) {
        Vibrate();
    } else {
        Vibrate(milliseconds);
    }
}

void SDKManager::Vibrate() {
    if (auto* host = engine::PlatformHost::Current()) host->VibrateDefault();
}

void SDKManager::Cancel() {
    if (auto* host = engine::PlatformHost::Current()) host->CancelVibration();
}

}  // namespace game
