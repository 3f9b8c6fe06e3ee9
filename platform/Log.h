#pragma once

#include <string>

// Logging to standard error by category and level. PELLORIA_LOG chooses what
// is shown: "debug" for everything, or per category, e.g.
// "audio=debug,persist=info,*=warning". Errors and warnings show by default.

namespace pelloria {

enum class LogLevel { kError = 0, kWarning = 1, kInfo = 2, kDebug = 3 };

bool LogEnabled(const char* category, LogLevel level);
void Log(const char* category, LogLevel level, const std::string& message);

// Re-reads PELLORIA_LOG (tests change it).
void ReloadLogSettings();

} // namespace pelloria
