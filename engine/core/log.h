// engine/core/log.h — the engine's log: one line per message on stderr, with an
// optional capture so tests can read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // A sink replaces stderr while set (tests install one); pass nullptr to restore.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    // Messages below this level are dropped (the headless runner keeps Info quiet).
    static void SetMinimumLevel(LogLevel level);
};

// Collects every line logged while it lives; restores the previous sink when it dies.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return text; }
    bool Contains(std::string_view part) const { return text.find(part) != std::string::npos; }
    int ErrorCount() const { return errors; }

private:
    std::string text;
    int errors = 0;
};

}  // namespace engine
