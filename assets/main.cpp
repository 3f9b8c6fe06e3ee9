// pelloria-assets OUTDIR [--contact DIR]: draws, synthesises and composes
// every file the game loads, the same bytes on every run.
// pelloria-assets --icons DIR [NAME]: the launcher icons in their theme folders.

#include "assets/AssetPack.h"
#include "assets/Canvas.h"
#include "assets/IconArt.h"

#include <cstdio>
#include <cstring>

// Read by LeakSanitizer when it is built in: cairo keeps two gradient
// patterns of its own after every one of ours was released.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:cairo_pattern_create_radial\n";
}

namespace {

int WriteIconsInto(const char* folder, const char* name) {
    if (!*folder) {
        std::fputs("pelloria-assets: --icons needs a folder\n", stderr);
        return 2;
    }
    std::string error;
    const auto written = pelloria::assets::WriteIcons(folder, name, &error);
    pelloria::assets::ReleaseDrawingCaches();
    if (written.empty()) {
        std::fprintf(stderr, "pelloria-assets: %s\n", error.c_str());
        return 1;
    }
    std::printf("pelloria-assets: %zu icons in %s\n", written.size(), folder);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help")) {
        std::puts("usage: pelloria-assets OUTDIR [--contact DIR]\n"
                  "       pelloria-assets --icons DIR [NAME]\n\n"
                  "Writes the game's pictures (clp/), sounds (wav/, bs.wav), music (music/)\n"
                  "and photographs (PHOTO/) below OUTDIR; with --contact, a PNG contact\n"
                  "sheet of every sprite file into DIR. --icons writes the launcher icons\n"
                  "as DIR/hicolor/NxN/apps/NAME.png (NAME pelloria by default).");
        return argc < 2 ? 2 : 0;
    }
    if (!std::strcmp(argv[1], "--icons")) {
        return WriteIconsInto(argc >= 3 ? argv[2] : "", argc >= 4 ? argv[3] : "pelloria");
    }
    std::string contact;
    if (argc >= 4 && !std::strcmp(argv[2], "--contact")) {
        contact = argv[3];
    }
    std::string error;
    const auto written = pelloria::assets::WriteAssetPack(argv[1], contact, &error);
    pelloria::assets::ReleaseDrawingCaches();
    if (written.empty()) {
        std::fprintf(stderr, "pelloria-assets: %s\n", error.c_str());
        return 1;
    }
    std::printf("pelloria-assets: %zu files in %s\n", written.size(), argv[1]);
    return 0;
}
