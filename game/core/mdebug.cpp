/*
 * Passes each message to the engine log at the matching severity; while the flag is off, messages
 * are dropped, not kept for later.
 */
#include "game/core/mdebug.h"

#include "engine/core/log.h"
#include "game/core/player_system.h"

namespace game {

void MDebug::Log(std::string_view message) {
    if (PlayerSystem::IsDebug) engine::Log::Info(message);
}

void MDebug::LogWarning(std::string_view message) {
    if (PlayerSystem::IsDebug) engine::Log::Warning(message);
}

void MDebug::LogError(std::string_view message) {
    if (PlayerSystem::IsDebug) engine::Log::Error(message);
}

}  // namespace game
