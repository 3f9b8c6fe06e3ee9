/*
 * Runs the info, unpack and pack commands on sprite files. Info and unpack first read a file the
 * way the game does and stop with status 1 if either step refuses it. Unpack turns each image into
 * a PNG and writes clip.json describing the sheet, images and frame sequences; pack reads that
 * manifest and the PNGs back into a ClpFile and writes it. Pixels in the file are three bytes with
 * blue first, PNGs are RGBA, and a mask byte is 255 minus the alpha.
 */
#include "tools/clp/ClpTool.h"

#include "engine/ClpFile.h"
#include "engine/OClip.h"
#include "platform/PngCodec.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <ostream>

namespace pelloria {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kUsage = R"(usage: pelloria-clp COMMAND ...

Looks into, unpacks and packs the game's sprite files (clp/*.clp).

commands:
  info FILE        the header, a line per image (size, how it is stored,
                   mask or not) and a line per frame (sequence and frame,
                   offsets, image, colour key, action and its arguments)
  unpack FILE DIR  writes each image as DIR/image-NNN.png (alpha is 255 minus
                   the mask) and DIR/clip.json with the sheet, the images and
                   the sequences of frames; a file without sequences lists one
                   sequence with a frame per image
  pack DIR FILE    the reverse: images marked "jpeg": true are stored as
                   enciphered JPEG (quality 92), the others raw; a mask is
                   stored when the PNG has any alpha below 255
  --help           this text

A file the game would refuse is named on standard error with the reason, and
the exit status is 1.
)";

// The file as the game reads it; the game's own loader must accept it too.
bool LoadAsTheGame(const std::string& path, ClpFile& file, std::ostream& err) {
    std::string why;
    OClip clip;
    // The short-circuit means the clip loader only sees a file that parsed, and why holds the
    // reason from whichever step failed.
    if (!ReadClpFile(path, file, &why) || !clip.LoadFromFile(file, &why)) {
        err << "pelloria-clp: " << path << ": " << why << "\n";
        return false;
    }
    return true;
}

int ColourAt(const RgbImage& image, int x, int y) {
    const std::uint8_t* pixel = image.Row(y) + x * 3;
    // Bytes are stored blue, green, red, so bytes 0x10, 0x20, 0x30 give the colour 0x302010.
    return pixel[2] << 16 | pixel[1] << 8 | pixel[0];
}

// The key as a loaded frame holds it.
int LoadedKey(const ClpFile& file, const ClpFrame& frame) {
    // A key above 0xFFFFFF means take the colour of the image's top-left pixel, so unpack writes a
    // concrete colour instead of that marker.
    return frame.key > 0xFFFFFF ? ColourAt(file.images[frame.image].pixels, 0, 0)
                                : static_cast<int>(frame.key);
}

std::vector<std::vector<ClpFrame>> SequencesOrOnePerImage(const ClpFile& file) {
    if (!file.sequences.empty()) {
        return file.sequences;
    }
    std::vector<ClpFrame> frames;
    for (std::size_t i = 0; i < file.images.size(); ++i) {
        // Each image becomes a frame at offset 0,0 with the corner key and no action, all in one
        // sequence; three images give frames for images 0, 1 and 2.
        frames.push_back({0, 0, static_cast<int>(i), kClpKeyFromCorner, 0, 0, 0});
    }
    return {frames};
}

int Info(const std::string& path, std::ostream& out, std::ostream& err) {
    ClpFile file;
    if (!LoadAsTheGame(path, file, err)) {
        return 1;
    }
    out << "header: images " << file.images.size() << ", sequences " << file.sequences.size()
        << ", sheet " << file.sheetWidth << "x" << file.sheetHeight << "\n";
    for (std::size_t i = 0; i < file.images.size(); ++i) {
        const ClpImage& image = file.images[i];
        out << "image " << i << ": " << image.pixels.width << "x" << image.pixels.height << " "
            << (ClpTypeIsJpeg(image.type) ? "jpeg" : "raw") << " "
            << (image.mask.empty() ? "no-mask" : "mask") << "\n";
    }
    for (std::size_t s = 0; s < file.sequences.size(); ++s) {
        for (std::size_t f = 0; f < file.sequences[s].size(); ++f) {
            const ClpFrame& frame = file.sequences[s][f];
            char key[16];
            // Only printed when the key is a real colour; for example 255 prints 0x0000FF.
            std::snprintf(key, sizeof key, "0x%06X", frame.key);
            out << "frame " << s << "." << f << ": offset " << frame.x << " " << frame.y
                << " image " << frame.image << " key " << (frame.key > 0xFFFFFF ? "corner" : key)
                << " action " << frame.action << " args " << frame.arg1 << " " << frame.arg2
                << "\n";
        }
    }
    return 0;
}

RgbaImage ToPng(const ClpImage& image) {
    const RgbImage& pixels = image.pixels;
    RgbaImage png{pixels.width, pixels.height, {}};
    // The mask is used only when it holds one byte per pixel (8 for a 4x2 image); otherwise every
    // pixel is opaque.
    const bool maskFits =
        image.mask.size() == static_cast<std::size_t>(pixels.width) * pixels.height;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint8_t* p = pixels.Row(y) + x * 3;
            const std::size_t at = static_cast<std::size_t>(y) * pixels.width + x;
            // Reorders to red, green, blue; a mask byte of 255 gives alpha 0.
            png.pixels.insert(png.pixels.end(),
                              {p[2], p[1], p[0],
                               static_cast<std::uint8_t>(maskFits ? 255 - image.mask[at] : 255)});
        }
    }
    return png;
}

int Unpack(const std::string& path, const fs::path& folder, std::ostream& err) {
    ClpFile file;
    if (!LoadAsTheGame(path, file, err)) {
        return 1;
    }
    std::error_code code;
    // The error is ignored here; a folder that cannot be made shows up as the first PNG that
    // cannot be written.
    fs::create_directories(folder, code);
    json manifest = {{"sheet", {file.sheetWidth, file.sheetHeight}}, {"images", json::array()}};
    for (std::size_t i = 0; i < file.images.size(); ++i) {
        char name[32];
        // Three digits give image-000.png onward; index 1000 gives image-1000.png.
        std::snprintf(name, sizeof name, "image-%03zu.png", i);
        const ClpImage& image = file.images[i];
        if (!WritePng(folder / name, ToPng(image))) {
            err << "pelloria-clp: " << (folder / name).string() << ": cannot be written\n";
            // Stops at the first image that fails, before clip.json is written.
            return 1;
        }
        manifest["images"].push_back({{"file", name},
                                      {"width", image.pixels.width},
                                      {"height", image.pixels.height},
                                      {"mask", !image.mask.empty()},
                                      {"jpeg", ClpTypeIsJpeg(image.type)}});
    }
    json sequences = json::array();
    for (const auto& sequence : SequencesOrOnePerImage(file)) {
        json frames = json::array();
        for (const ClpFrame& frame : sequence) {
            frames.push_back({{"image", frame.image},
                              {"x", frame.x},
                              {"y", frame.y},
                              {"key", LoadedKey(file, frame)},
                              {"action", frame.action},
                              {"arg1", frame.arg1},
                              {"arg2", frame.arg2}});
        }
        sequences.push_back(frames);
    }
    manifest["sequences"] = sequences;
    // Written last, and its result is not checked, so the status stays 0.
    std::ofstream(folder / "clip.json") << manifest.dump(2) << "\n";
    return 0;
}

bool ImageFromPng(const fs::path& path, bool jpeg, ClpImage& image, std::string& why) {
    RgbaImage png;
    if (!ReadPng(path, png, &why)) {
        return false;
    }
    // Both the record size and the pixel size come from the PNG.
    image.recordWidth = image.pixels.width = png.width;
    image.recordHeight = image.pixels.height = png.height;
    image.type = jpeg ? kClpJpeg : kClpRaw;
    bool anyAlpha = false;
    std::vector<std::uint8_t> mask;
    // Walks whole RGBA groups of four bytes and stops before a partial group at the end.
    for (std::size_t i = 0; i + 3 < png.pixels.size(); i += 4) {
        image.pixels.pixels.insert(image.pixels.pixels.end(),
                                   {png.pixels[i + 2], png.pixels[i + 1], png.pixels[i]});
        // The inverse of ToPng: alpha 200 becomes mask 55.
        mask.push_back(static_cast<std::uint8_t>(255 - png.pixels[i + 3]));
        anyAlpha = anyAlpha || png.pixels[i + 3] < 255;
    }
    // A fully opaque PNG stores no mask, so an image unpacked without a mask packs back without
    // one.
    if (anyAlpha) {
        image.mask = std::move(mask);
    }
    return true;
}

int Pack(const fs::path& folder, const std::string& path, std::ostream& err) {
    json manifest;
    try {
        std::ifstream in(folder / "clip.json");
        if (!in) {
            err << "pelloria-clp: " << (folder / "clip.json").string() << ": cannot be opened\n";
            return 1;
        }
        // Malformed JSON throws json::exception, which the catch below reports.
        manifest = json::parse(in);
        ClpFile file;
        // The order of entries fixes the image numbers that frames refer to, so images are read
        // before sequences.
        for (const json& entry : manifest.at("images")) {
            ClpImage image;
            std::string why;
            const fs::path png = folder / entry.at("file").get<std::string>();
            // Without a "jpeg" entry the image is stored raw.
            if (!ImageFromPng(png, entry.value("jpeg", false), image, why)) {
                err << "pelloria-clp: " << png.string() << ": " << why << "\n";
                return 1;
            }
            file.images.push_back(std::move(image));
        }
        for (const json& sequence : manifest.at("sequences")) {
            auto& frames = file.sequences.emplace_back();
            for (const json& frame : sequence) {
                // Only "image" is required; missing offsets, action and arguments become 0 and a
                // missing key means the corner colour.
                frames.push_back({frame.value("x", 0), frame.value("y", 0),
                                  frame.at("image").get<int>(),
                                  frame.value("key", kClpKeyFromCorner), frame.value("action", 0),
                                  frame.value("arg1", 0), frame.value("arg2", 0)});
                // The file is checked against the images already read; returning here leaves the
                // output file unwritten.
                if (frames.back().image < 0 ||
                    frames.back().image >= static_cast<int>(file.images.size())) {
                    err << "pelloria-clp: clip.json: a frame names image " << frames.back().image
                        << ", which is not listed\n";
                    return 1;
                }
            }
        }
        // A missing sheet counts as 1x1; share is true only for exactly two positive numbers, so
        // [0, 0] or a list of three writes without sharing.
        const auto sheet = manifest.value("sheet", std::vector<int>{1, 1});
        const bool share = sheet.size() == 2 && sheet[0] > 0 && sheet[1] > 0;
        // Too many images is reported the same way as a failed write, and the short-circuit means
        // WriteClpFile is never called then.
        if (file.images.size() > kClpMaxImages || !WriteClpFile(path, file, share)) {
            err << "pelloria-clp: " << path << ": cannot be written\n";
            return 1;
        }
    } catch (const json::exception& problem) {
        err << "pelloria-clp: clip.json: " << problem.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunClpTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help is recognised only as the first argument.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    // Each command needs its exact argument count; "info a b" falls through to the usage error
    // with status 2.
    if (args.size() == 2 && args[0] == "info") {
        return Info(args[1], out, err);
    }
    if (args.size() == 3 && args[0] == "unpack") {
        return Unpack(args[1], args[2], err);
    }
    if (args.size() == 3 && args[0] == "pack") {
        return Pack(args[1], args[2], err);
    }
    err << "pelloria-clp: unknown command or wrong number of arguments\n" << kUsage;
    return 2;
}

} // namespace pelloria
