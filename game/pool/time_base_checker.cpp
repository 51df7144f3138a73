/*
 * Runs the countdown past zero without clamping; Restore accepts zero or less.
 */
#include "game/pool/time_base_checker.h"

namespace game {

void TimeBaseChecker::Init(float seconds) { time = seconds; }

void TimeBaseChecker::OnFrame(float deltaSeconds) { time -= deltaSeconds; }

}  // namespace game
