/*
 * Writes an HTML diagnosis log, reopening the file in append mode for each piece so nothing stays
 * open between writes. The constructor truncates it and writes the head, Write adds level-2
 * markup, and the inventory and system description both go through Write. The destructor appends
 * the error total and the closing tags. Instance holds the one shared log, in the file PlaceReport
 * set before Instance was first called.
 */
#include "engine/DebugLog.h"

#include "engine/OBitmap.h"
#include "platform/SystemInfo.h"

#include <fstream>
#include <sstream>

namespace pelloria {

namespace {
constexpr int kLoggedLevel = 2;
// Holders of pictures listed by name in the report; smaller ones are summed.
constexpr std::size_t kListedPictureBytes = 32 * 1024;

// A function-local static, so the path is built on first call, before Instance can read it.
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
    // Built on the first call; a later PlaceReport no longer changes this log's file.
    static DebugLog log(ReportPath());
    return log;
}

void DebugLog::PlaceReport(std::filesystem::path path) { ReportPath() = std::move(path); }

void DebugLog::Write(const std::string& html, int level) {
    // Any level other than 2 is dropped, as is everything when the file failed to open.
    if (!open_ || level != kLoggedLevel) {
        return;
    }
    std::ofstream(path_, std::ios::app) << html;
}

std::string DebugLog::PictureInventory() {
    std::ostringstream text;
    text << "Pictures: " << PixelSheet::LiveBytes() / 1024 << " KB of pixels, "
         << PixelSheet::LiveMaskBytes() / 1024 << " KB of masks\n";
    // What holds them, the larger holders one by one.
    std::size_t smallBytes = 0;
    int smallSheets = 0;
    // Sizes are whole KB by integer division: a holder of 20,000 pixel bytes and 16,000 mask bytes
    // makes 36,000, at least 32,768, so it is listed as 35 KB; one of 30,000 goes into the summed
    // line.
    for (const PixelSheet::Holding& holding : PixelSheet::Inventory()) {
        const std::size_t bytes = holding.bytes + holding.maskBytes;
        if (bytes < kListedPictureBytes) {
            smallBytes += bytes;
            smallSheets += holding.sheets;
            continue;
        }
        text << "  " << bytes / 1024 << " KB  " << holding.label << ": " << holding.sheets
             << (holding.sheets == 1 ? " sheet " : " sheets, the largest ") << holding.width
             << " x " << holding.height;
        if (holding.maskBytes != 0) {
            text << ", " << holding.maskBytes / 1024 << " KB of it masks";
        }
        text << "\n";
    }
    text << "  " << smallBytes / 1024 << " KB  in " << smallSheets << " smaller sheets\n";
    return text.str();
}

void DebugLog::WritePictures(const std::string& when) {
    if (!open_) {
        return;
    }
    Write("<PRE>\n" + when + "\n" + PictureInventory() + "</PRE>\n");
}

void DebugLog::WriteSystemInformation() {
    std::ostringstream text;
    // The <PRE> opened here is not closed here; the destructor's closing tags end it.
    text << "<PRE>\n";
    text << SystemDescription();
    text << PictureInventory();
    Write(text.str());
}

} // namespace pelloria
