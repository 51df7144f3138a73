/*
 * Drops messages below the minimum level and hands the rest to the current sink, or to stderr when
 * there is none. One mutex guards the sink, the stack and the level. A capture pushes the sink it
 * replaces and pops it when it ends, so nested captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex logMutex;
Log::Sink currentSink;
std::vector<Log::Sink> sinkStack;
LogLevel minimumLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Sink sink;
    {
        std::lock_guard lock(logMutex);
        if (level < minimumLevel) return;
        sink = currentSink;
    }
    // The copied sink runs after the lock is released, so a sink that logs does not deadlock on
    // the mutex.
    if (sink) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(logMutex);
    currentSink = std::move(sink);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(logMutex);
    minimumLevel = level;
}

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex);
    sinkStack.push_back(currentSink);
    currentSink = [this](LogLevel level, std::string_view message) {
        text.append(LevelName(level)).append(": ").append(message).append("\n");
        if (level == LogLevel::Error) ++errors;
    };
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    currentSink = sinkStack.back();
    sinkStack.pop_back();
}

}  // namespace engine
