/*
 * Words the log messages for two event mistakes; NDEBUG decides whether the first also ends the
 * process and whether the second is reported.
 */
#include "game/core/event.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace game {

void ReportDestroyedReceiver(const char* receiverType) {
    std::string message = "event handler called on a destroyed receiver (";
    message += receiverType;
    message += "); it did not unsubscribe in its destroyed hook";
    engine::Log::Error(message);
#ifndef NDEBUG
    std::abort();
#endif
}

// With NDEBUG defined the body is empty and receiverType goes unread, hence maybe_unused.
void ReportNothingUnsubscribed([[maybe_unused]] const char* receiverType) {
#ifndef NDEBUG
    std::string message = "event unsubscribe removed nothing (";
    message += receiverType;
    message += "): no handler of that receiver and operation was subscribed";
    engine::Log::Warning(message);
#endif
}

}  // namespace game
