/*
 * Builds every file of the asset pack from the drawing, sound, music and photo modules and writes
 * it under one folder, with optional contact-sheet PNGs beside it. All writing goes through a
 * PackWriter, which records each written name and the message of a step that failed.
 * WriteAssetPack chains the steps through `ok`, so after the first failure no later step writes to
 * the pack. The English pictures that carry words must be written before WriteLocalisedPictures,
 * which turns each language's drawing into a patch against the English copy the writer kept. The
 * word-fit lists UnfitWords() and SmallWords() are read and cleared between these stages.
 */
#include "assets/AssetPack.h"

#include "assets/BallArt.h"
#include "assets/ContactSheet.h"
#include "assets/DialogArt.h"
#include "assets/MusicArt.h"
#include "assets/PhotoArt.h"
#include "assets/Preview.h"
#include "assets/SoundArt.h"
#include "assets/UiArt.h"
#include "assets/WordFit.h"
#include "engine/ClpPatch.h"
#include "packnames/AssetNames.h"
#include "platform/AtomicFile.h"
#include "platform/AudioDevice.h"
#include "platform/FileBytes.h"
#include "platform/JpegCodec.h"
#include "platform/MidiPresets.h"
#include "platform/PngCodec.h"
#include "platform/SoundFontSubset.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace pelloria::assets {

namespace {

namespace fs = std::filesystem;
using namespace assetnames;

// JPEG quality used both for the pack's photos and for the contact sheet, so the sheet shows the
// same compression the game gets.
constexpr int kPhotoQuality = 90;

// Holds the pack folder, the contact folder and, for each English picture with words, its drawing;
// `written` lists pack-relative names in write order and `failure` holds the last error message
// set on it.
class PackWriter {
public:
    PackWriter(fs::path folder, fs::path contact)
        : folder_(std::move(folder)), contact_(std::move(contact)) {}

    // The parent folders are created first and their error code is ignored, so a folder that
    // cannot be made shows up as a failed write naming the file. Only names that wrote
    // successfully enter `written`.
    bool Bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::error_code code;
        fs::create_directories((folder_ / name).parent_path(), code);
        const bool ok = WriteFileAtomically(
            folder_ / name,
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!ok) {
            failure = name + ": cannot be written";
            return false;
        }
        written.push_back(name);
        return true;
    }

    // An English picture; one with words is kept as drawn for the languages' patches.
    bool EnglishSprite(const std::string& name, const std::optional<ClpFile>& file, bool words) {
        // A number with no picture is skipped and counts as success.
        if (!file) {
            return true;
        }
        // Only worded pictures are kept, since only they get patches; each copy stays in memory as
        // long as the writer does.
        if (words) {
            english_[name] = *file;
        }
        return Sprite(name, *file);
    }

    // The same picture in another language, as a patch over the English one
    // under l10n/CODE/; nothing when the words change nothing.
    bool LocalisedSprite(const std::string& code, const std::string& name,
                         const std::optional<ClpFile>& file) {
        const auto english = english_.find(name);
        // Nothing is written and success is returned when either drawing is absent, including a
        // picture never kept because it was not marked as carrying words.
        if (!file || english == english_.end()) {
            return true;
        }
        ClpFile patch;
        std::string why;
        if (!MakeClpPatch(english->second, *file, patch, &why)) {
            failure = "l10n/" + code + "/" + name + ": " + why;
            return false;
        }
        // An empty patch means this language's drawing matches the English one, so no file is
        // written for it.
        return patch.sequences.empty() || Sprite("l10n/" + code + "/" + name, patch);
    }

    // Writes the .clp and, when a contact folder is set, a PNG named after the path with '/'
    // turned to '-': a name "clp/ball/3.clp" gives "clp-ball-3.clp.png". The contact sheet does
    // not change the result.
    bool Sprite(const std::string& name, const ClpFile& file) {
        if (!Bytes(name, WriteClp(file))) {
            return false;
        }
        if (!contact_.empty()) {
            std::string sheet = name;
            std::replace(sheet.begin(), sheet.end(), '/', '-');
            std::error_code code;
            fs::create_directories(contact_, code);
            WriteContactSheet(file, contact_ / (sheet + ".png"));
        }
        return true;
    }

    std::vector<std::string> written;
    std::string failure;

private:
    fs::path folder_;
    fs::path contact_;
    std::map<std::string, ClpFile> english_;
};

// The instruments of the pieces, cut from the installed General MIDI font
// (or the one PELLORIA_SOUND_FONT names, where a build has it outside the
// system's folders), so that the game keeps only them in memory. Without an
// installed font nothing is written: the game has no font either and plays
// no music. A named font that cannot be read fails, rather than a pack
// without music.
bool WriteInstruments(PackWriter& pack, const std::vector<MusicPiece>& pieces) {
    // The read is capped at 256 MiB, 256 << 20 bytes.
    constexpr std::uintmax_t kLargestFont = 256u << 20;
    std::vector<std::uint8_t> font;
    const char* named = std::getenv("PELLORIA_SOUND_FONT");
    // An empty variable counts as unset, so the system's font is looked up instead.
    const bool chosen = named && *named;
    const std::string installed = chosen ? named : AudioDevice::SystemSoundFont();
    if (installed.empty() || ReadFileBytes(installed, font, kLargestFont) != FileRead::kOk) {
        if (chosen) {
            pack.failure = installed + " (PELLORIA_SOUND_FONT): cannot be read";
        }
        // Without a chosen font this returns true having written nothing, so the pack has no
        // instruments file; with a chosen font it returns false.
        return !chosen;
    }
    // The presets of all pieces are concatenated as returned; one used by two pieces appears
    // twice, and the list goes to SoundFontSubset with its repeats.
    std::vector<MidiPreset> presets;
    for (const MusicPiece& piece : pieces) {
        const std::vector<MidiPreset> sounded = PresetsSounded(piece.midi);
        presets.insert(presets.end(), sounded.begin(), sounded.end());
    }
    const auto subset = SoundFontSubset(font, presets);
    if (!subset) {
        pack.failure = installed + ": not a sound font the pieces' instruments can be cut from";
        return false;
    }
    return pack.Bytes(kInstrumentsFile, *subset);
}

// All portraits side by side, as JPEG would show them.
void WritePhotoSheet(const std::vector<Photo>& photos, const fs::path& png) {
    if (photos.empty()) {
        return;
    }
    // Every cell takes the first photo's size, and each photo is copied clipped to its cell, so a
    // larger one is cropped and a smaller one leaves the white fill showing.
    const int w = photos[0].picture.width;
    const int h = photos[0].picture.height;
    const int columns = 6;
    // Rounds up: 7 photos give (7 + 5) / 6 = 2 rows, the seventh at column 0 of the second row.
    const int rows = static_cast<int>((photos.size() + columns - 1) / columns);
    // The fill of 255 makes unused cells white and every alpha byte opaque.
    RgbaImage sheet{
        w * columns, h * rows,
        std::vector<std::uint8_t>(static_cast<std::size_t>(w) * columns * h * rows * 4, 255)};
    for (std::size_t i = 0; i < photos.size(); ++i) {
        RgbImage shown;
        // Each photo is encoded and decoded again so that the sheet shows the JPEG loss at
        // kPhotoQuality.
        DecodeJpeg(EncodeJpeg(photos[i].picture, kPhotoQuality), shown);
        const int left = static_cast<int>(i % columns) * w;
        const int top = static_cast<int>(i / columns) * h;
        for (int y = 0; y < shown.height && y < h; ++y) {
            for (int x = 0; x < shown.width && x < w; ++x) {
                const std::uint8_t* p = shown.Row(y) + x * 3;
                std::uint8_t* out =
                    sheet.pixels.data() +
                    (static_cast<std::size_t>(top + y) * sheet.width + left + x) * 4;
                // The decoded bytes go in with the first and third swapped; the fourth byte keeps
                // the 255 of the fill.
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
            }
        }
    }
    WritePng(png, sheet);
}

// General pictures and buttons that carry words.
bool GeneralCarriesWords(int number) {
    // A fixed list searched linearly; a number not in it gets no localised copy.
    constexpr int kNumbers[] = {3,  4,  5,  7,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20,
                                24, 29, 30, 31, 32, 33, 38, 40, 41, 42, 43, 44, 45, 46, 47};
    return std::find(std::begin(kNumbers), std::end(kNumbers), number) != std::end(kNumbers);
}

bool ButtonCarriesWords(int number) {
    // Buttons 0..6 and 11 up to kLastButton carry words, except 24 and 25; 7..10 do not, so
    // ButtonCarriesWords(8) is false.
    return (number >= 0 && number <= 6) ||
           (number >= 11 && number <= kLastButton && number != 24 && number != 25);
}

std::optional<ClpFile> GeneralPictureFile(int number) {
    // A general picture wins over a dialog picture of the same number; nullopt when neither has
    // it, which both writers skip.
    if (HasGeneralPicture(number)) {
        return GeneralPicture(number);
    }
    if (HasDialogPicture(number)) {
        return DialogPicture(number);
    }
    return std::nullopt;
}

std::optional<ClpFile> ButtonFile(int number) {
    if (HasButton(number)) {
        return Button(number);
    }
    if (HasDialogButton(number)) {
        return DialogButton(number);
    }
    return std::nullopt;
}

// The pictures with words once more for every language of the pack's
// catalogues and the pseudo-language, under l10n/CODE/: only what the words
// change, which the game lays over the English pictures. A word that does
// not fit its place fails.
bool WriteLocalisedPictures(PackWriter& pack, const fs::path& folder) {
    std::vector<std::string> languages = AvailableLanguages(folder / "locale");
    // The pseudo-language is appended, so it is always drawn last.
    languages.emplace_back(kPseudoLanguage);
    // Drawn anew: a patch from an earlier drawing would lie over the new English pictures.
    std::error_code removed;
    // The error is ignored: an absent folder is an ordinary case here.
    fs::remove_all(folder / "l10n", removed);
    bool ok = true;
    std::string unfit;
    for (const std::string& code : languages) {
        // SetLanguage answers with the language actually set; any other answer means the catalogue
        // is missing and stops at once.
        if (SetLanguage(folder / "locale", code) != code) {
            pack.failure = "l10n: no catalogue for " + code;
            return false;
        }
        // `ok` ends both loops at the first failing picture; later languages then draw nothing but
        // still have their word lists read and cleared.
        for (int number = 0; number <= kLastGeneralPicture && ok; ++number) {
            ok = !GeneralCarriesWords(number) ||
                 pack.LocalisedSprite(code, FileName(kGeneralFile, number),
                                      GeneralPictureFile(number));
        }
        for (int number = 0; number <= kLastButton && ok; ++number) {
            ok = !ButtonCarriesWords(number) ||
                 pack.LocalisedSprite(code, FileName(kButtonFile, number), ButtonFile(number));
        }
        // The pseudo-language's words are longer than any language's, to try
        // the fit: only real ones must also stay large enough to read.
        if (code != kPseudoLanguage) {
            // For real languages, words too small to read join the unfit list and are reported
            // with it; for the pseudo-language they are dropped.
            UnfitWords().insert(UnfitWords().end(), SmallWords().begin(), SmallWords().end());
        }
        SmallWords().clear();
        // Each unfit word adds the code, a space and the quoted word, entries joined by ", ", as
        // in: xx "one", xx "two".
        for (const std::string& word : UnfitWords()) {
            unfit += (unfit.empty() ? "" : ", ") + code + " \"" + word + "\"";
        }
        UnfitWords().clear();
    }
    // Puts English back for the steps that follow.
    SetLanguage(folder / "locale", "en");
    // Fit failures are gathered over all languages and reported together, and only when no picture
    // failed to write, whose message would otherwise be replaced.
    if (ok && !unfit.empty()) {
        pack.failure = "l10n: too long for their places: " + unfit;
        ok = false;
    }
    return ok;
}

} // namespace

// Each step runs only while `ok` holds; the photos are still painted and, with a contact folder,
// their sheet and the game-screen preview written even after a failure.
std::vector<std::string> WriteAssetPack(const fs::path& folder, const fs::path& contact,
                                        std::string* error) {
    PackWriter pack(folder, contact);
    bool ok = true;
    for (int id = 0; id < kBallColours && ok; ++id) {
        ok = pack.Sprite(FileName(kBallFile, id), BallSprite(id)) &&
             pack.Sprite(FileName(kParticleFile, id), ParticleSprite(id));
    }
    for (int id = 0; id < kSkinnedColours && ok; ++id) {
        ok = pack.Sprite(FileName(kSkinFile, id), SkinSprite(id)) &&
             pack.Sprite(FileName(kSkinShadowFile, id), SkinShadowSprite(id));
    }
    ok = ok && pack.Sprite(kBackdropFile, Backdrop());
    ok = ok && pack.Sprite(kIntroFile, IntroPicture());
    for (int font = 0; font < kFonts && ok; ++font) {
        ok = pack.Sprite(FileName(kFontFile, font), SpriteFont(font));
    }
    // English first: the words of every picture are the catalogue's own.
    SetLanguage(folder / "locale", "en");
    // Drawn in English and, where worded, kept for the patches that WriteLocalisedPictures makes.
    for (int number = 0; number <= kLastGeneralPicture && ok; ++number) {
        ok = pack.EnglishSprite(FileName(kGeneralFile, number), GeneralPictureFile(number),
                                GeneralCarriesWords(number));
    }
    for (int number = 0; number <= kLastButton && ok; ++number) {
        ok = pack.EnglishSprite(FileName(kButtonFile, number), ButtonFile(number),
                                ButtonCarriesWords(number));
    }
    // The lists are checked right after the English pictures; the first entry names the failure,
    // unfit words before small ones.
    if (ok && !UnfitWords().empty()) {
        pack.failure = "too long for its place: " + UnfitWords().front();
        ok = false;
    }
    if (ok && !SmallWords().empty()) {
        pack.failure = "under 9 pixels high, too small for a handheld: " + SmallWords().front();
        ok = false;
    }
    // Reached only when both lists came out empty, so each language's report starts clean.
    ok = ok && WriteLocalisedPictures(pack, folder);
    ok = ok && pack.Sprite(kScrollUpFile, ScrollButton(0));
    ok = ok && pack.Sprite(kScrollDownFile, ScrollButton(1));
    ok = ok && pack.Sprite(kScrollTopFile, ScrollThumb());
    ok = ok && pack.Sprite(kScrollBottomFile, ScrollGroove());
    for (int number = 0; number < kSoundEffects && ok; ++number) {
        ok = pack.Bytes(FileName(kSoundFile, number), SoundEffect(number));
    }
    ok = ok && pack.Bytes(kWarningSound, WarningSound());
    // Composed once; the same MIDI bytes serve the music files and the choice of instruments to
    // cut.
    const std::vector<MusicPiece> pieces = ComposeMusic();
    for (const MusicPiece& piece : pieces) {
        ok = ok && pack.Bytes(std::string(kMusicFolder) + "/" + piece.fileName, piece.midi);
    }
    ok = ok && WriteInstruments(pack, pieces);
    std::vector<Photo> photos = PaintPhotos();
    for (const Photo& photo : photos) {
        ok = ok && pack.Bytes(std::string(kPhotoFolder) + "/" + photo.fileName,
                              EncodeJpeg(photo.picture, kPhotoQuality));
    }
    if (!contact.empty()) {
        WritePhotoSheet(photos, contact / "PHOTO.png");
        WriteGameScreenPreview(folder, contact / "game-screen.png");
    }
    // On failure the files already written stay on disk, yet the result is empty; the message goes
    // to `error` only when it is not null.
    if (!ok) {
        if (error) {
            *error = pack.failure;
        }
        return {};
    }
    return pack.written;
}

} // namespace pelloria::assets
