#include "game/core/event.h"

#include <cstdlib>
#include <string>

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

}  // namespace game
