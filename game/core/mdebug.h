// game/core/mdebug.h — the game's switchable log: writes only while PlayerSystem::IsDebug.
#pragma once

#include <string_view>

namespace game {

class MDebug final {
public:
    MDebug() = delete;
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

}  // namespace game
