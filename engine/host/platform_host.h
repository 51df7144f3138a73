// engine/host/platform_host.h — the services of the device the game runs on: the host activity
// that shows adverts, the analytics and social event logs, the vibrator. On desktop a
// simulated host stands in (engine/host/desktop_services.h); on Android the activity answers
// through JNI. The game's bridge is the only caller.
#pragma once

#include <string>

namespace engine {

class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    // The host of this process; nullptr when there is none (the calls then do nothing).
    static PlatformHost* Current() { return current; }
    static void SetCurrent(PlatformHost* host) { current = host; }

    // Calls a method of the host activity with one text argument ("showBannerAd", "{}").
    // The activity answers later by named messages to the object "SDKManager".
    virtual void CallActivity(const std::string& method, const std::string& argument) = 0;

    virtual void InitAnalytics() = 0;
    // The social SDK's app-event log: initialised on first use, activated at start and on
    // each return from the background.
    virtual void ActivateAppEvents() = 0;
    virtual void LogAppEvent(const std::string& name) = 0;
    virtual void LogDesignEvent(const std::string& name, double value) = 0;

    virtual bool HasVibrator() = 0;
    virtual void Vibrate(long long milliseconds) = 0;
    // The device's default short vibration.
    virtual void VibrateDefault() = 0;
    virtual void CancelVibration() = 0;

private:
    static inline PlatformHost* current = nullptr;
};

}  // namespace engine
