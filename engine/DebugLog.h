#pragma once

#include <filesystem>
#include <string>

namespace pelloria {

// The diagnosis log "Report.html": created when the game starts, the
// system's description written when it is asked to close, the error count
// and the closing tags at the end.
class DebugLog {
public:
    explicit DebugLog(std::filesystem::path path = "Report.html");
    ~DebugLog();

    // The shared log; `PlaceReport` chooses its file before the first use.
    static DebugLog& Instance();
    static void PlaceReport(std::filesystem::path path);

    void Write(const std::string& html, int level = 2);
    void WriteSystemInformation();
    // The pictures alive now and what holds them (the memory benchmark asks
    // for it at every window object's opening).
    void WritePictures(const std::string& when);
    static std::string PictureInventory();
    void CountError() { ++errors_; }

private:
    std::filesystem::path path_;
    int errors_ = 0;
    bool open_ = false;
};

} // namespace pelloria
