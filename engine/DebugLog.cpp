#include "engine/DebugLog.h"

#include "engine/OBitmap.h"
#include "platform/SystemInfo.h"

#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace pelloria {

namespace {
constexpr int kLoggedLevel = 2;

std::filesystem::path& ReportPath() {
    static std::filesystem::path path = "Report.html";
    return path;
}
} // namespace

DebugLog::DebugLog(std::filesystem::path path) : path_(std::move(path)) {
    std::ofstream out(path_);
    open_ = static_cast<bool>(out);
    out << "<HTML>\n<HEAD><TITLE>Tallyworks Log file</TITLE></HEAD>\n<BODY>\n"
           "<FONT SIZE=\"10pt\">\n";
}

DebugLog::~DebugLog() {
    if (!open_) {
        return;
    }
    std::ofstream out(path_, std::ios::app);
    if (errors_ != 0) {
        out << "<B><FONT COLOR=\"#0000FF\">Total Errors = " << errors_ << "</FONT></B>\n";
    }
    out << "</PRE>\n</BODY>\n</HTML>\n";
}

DebugLog& DebugLog::Instance() {
    static DebugLog log(ReportPath());
    return log;
}

void DebugLog::PlaceReport(std::filesystem::path path) { ReportPath() = std::move(path); }

void DebugLog::Write(const std::string& html, int level) {
    if (!open_ || level != kLoggedLevel) {
        return;
    }
    std::ofstream(path_, std::ios::app) << html;
}

void DebugLog::WriteSystemInformation() {
    std::ostringstream text;
    text << "<PRE>\n";
    utsname system{};
    if (uname(&system) == 0) {
        text << system.sysname << " " << system.release << " (" << system.version << ") "
             << system.machine << " detected\n";
    }
    text << SystemDescription();
    text << "Page size: " << sysconf(_SC_PAGESIZE) << " bytes\n";
    text << "Pictures: " << PixelSheet::LiveBytes() / 1024 << " KB of pixels\n";
    Write(text.str());
}

} // namespace pelloria
