/*
 * Passes each log line to stderr while echo is on, then synchronously to the handlers of one
 * shared event. LogCapture is one such handler, storing lines from its construction on for its
 * queries to scan. The counter behind event tokens also lives here.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool echo = true;
}

namespace detail {
uint64_t NextEventToken() {
    // Incremented before use, so the first token is 1 and 0 stays free to mean no token.
    static uint64_t next = 0;
    return ++next;
}
}  // namespace detail

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

Event<LogLevel, const std::string&>& Log::OnMessage() {
    static Event<LogLevel, const std::string&> event;
    return event;
}

void Log::SetEcho(bool value) { echo = value; }
bool Log::Echo() { return echo; }

void Log::Write(LogLevel level, std::string_view text) {
    // The view may lack a terminating null, which %s needs, and handlers take a std::string.
    std::string line(text);
    if (echo) std::fprintf(stderr, "[%s] %s\n", ToString(level), line.c_str());
    OnMessage().Invoke(level, line);
}

LogCapture::LogCapture() {
    subscription_ = Log::OnMessage().Add([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
}

// Members are destroyed in reverse order, so subscription_ removes the handler before lines_,
// which it writes to, goes.
LogCapture::~LogCapture() = default;

bool LogCapture::Contains(std::string_view text) const { return CountContaining(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

size_t LogCapture::CountContaining(std::string_view text) const {
    size_t n = 0;
    for (auto& l : lines_) n += l.text.find(text) != std::string::npos;
    return n;
}

}  // namespace engine
