/*
 * Decides per category and level whether a message goes to standard error, using rules parsed from
 * PELLORIA_LOG. The rules are read on first use and replaced as a whole on reload. One mutex
 * guards the rules and each print, so lines from different threads do not interleave. A message
 * shows when its level is no more verbose than its category's limit, or the fallback limit for
 * categories not named.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

namespace pelloria {

namespace {

struct Settings {
    LogLevel fallback = LogLevel::kWarning;
    std::map<std::string, LogLevel> categories;
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

bool ParseLevel(const std::string& word, LogLevel& level) {
    static const std::map<std::string, LogLevel> levels = {{"error", LogLevel::kError},
                                                           {"warning", LogLevel::kWarning},
                                                           {"info", LogLevel::kInfo},
                                                           {"debug", LogLevel::kDebug}};
    auto found = levels.find(word);
    if (found == levels.end()) {
        return false;
    }
    level = found->second;
    return true;
}

// Splits on commas. A bare level or "*=level" sets the fallback, "name=level" sets one category,
// and items with unknown levels are ignored. Later items win, so "audio=debug,info" gives audio
// debug and every other category info.
Settings ReadSettings() {
    Settings settings;
    const char* text = std::getenv("PELLORIA_LOG");
    std::stringstream items(text ? text : "");
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto equals = item.find('=');
        LogLevel level;
        if (equals == std::string::npos) {
            if (ParseLevel(item, level)) {
                settings.fallback = level;
            }
        } else if (ParseLevel(item.substr(equals + 1), level)) {
            const std::string category = item.substr(0, equals);
            if (category == "*") {
                settings.fallback = level;
            } else {
                settings.categories[category] = level;
            }
        }
    }
    return settings;
}

Settings& Current() {
    // Initialised once on first call, and thread-safe by the language's static rules. Reload
    // assigns over it under the lock.
    static Settings settings = ReadSettings();
    return settings;
}

const char* Name(LogLevel level) {
    switch (level) {
    case LogLevel::kError: return "error";
    case LogLevel::kWarning: return "warning";
    case LogLevel::kInfo: return "info";
    default: return "debug";
    }
}

} // namespace

bool LogEnabled(const char* category, LogLevel level) {
    std::lock_guard<std::mutex> guard(Lock());
    const Settings& settings = Current();
    auto found = settings.categories.find(category);
    const LogLevel most = found == settings.categories.end() ? settings.fallback : found->second;
    // Levels rise with verbosity. With a limit of kInfo (2), errors, warnings and info pass, and
    // debug (3) does not.
    return level <= most;
}

void Log(const char* category, LogLevel level, const std::string& message) {
    if (LogEnabled(category, level)) {
        std::lock_guard<std::mutex> guard(Lock());
        // The lock is taken again here after LogEnabled released it, so one message's print is
        // never split by another thread's.
        std::fprintf(stderr, "pelloria %s %s: %s\n", category, Name(level), message.c_str());
    }
}

void ReloadLogSettings() {
    std::lock_guard<std::mutex> guard(Lock());
    Current() = ReadSettings();
}

} // namespace pelloria
