#include "assets/AssetPack.h"

#include "assets/AssetNames.h"
#include "assets/BallArt.h"
#include "assets/ContactSheet.h"
#include "assets/DialogArt.h"
#include "assets/MusicArt.h"
#include "assets/PhotoArt.h"
#include "assets/Preview.h"
#include "assets/SoundArt.h"
#include "assets/UiArt.h"
#include "platform/AtomicFile.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"

#include <algorithm>

namespace pelloria::assets {

namespace {

namespace fs = std::filesystem;
using namespace assetnames;

constexpr int kPhotoQuality = 90;

class PackWriter {
public:
    PackWriter(fs::path folder, fs::path contact)
        : folder_(std::move(folder)), contact_(std::move(contact)) {}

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
};

// All portraits side by side, as JPEG would show them.
void WritePhotoSheet(const std::vector<Photo>& photos, const fs::path& png) {
    if (photos.empty()) {
        return;
    }
    const int w = photos[0].picture.width;
    const int h = photos[0].picture.height;
    const int columns = 6;
    const int rows = static_cast<int>((photos.size() + columns - 1) / columns);
    RgbaImage sheet{
        w * columns, h * rows,
        std::vector<std::uint8_t>(static_cast<std::size_t>(w) * columns * h * rows * 4, 255)};
    for (std::size_t i = 0; i < photos.size(); ++i) {
        RgbImage shown;
        DecodeJpeg(EncodeJpeg(photos[i].picture, kPhotoQuality), shown);
        const int left = static_cast<int>(i % columns) * w;
        const int top = static_cast<int>(i / columns) * h;
        for (int y = 0; y < shown.height && y < h; ++y) {
            for (int x = 0; x < shown.width && x < w; ++x) {
                const std::uint8_t* p = shown.Row(y) + x * 3;
                std::uint8_t* out =
                    sheet.pixels.data() +
                    (static_cast<std::size_t>(top + y) * sheet.width + left + x) * 4;
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
            }
        }
    }
    WritePng(png, sheet);
}

} // namespace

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
    for (int number = 0; number <= 42 && ok; ++number) {
        const std::string name = FileName(kGeneralFile, number);
        if (HasGeneralPicture(number)) {
            ok = pack.Sprite(name, GeneralPicture(number));
        } else if (HasDialogPicture(number)) {
            ok = pack.Sprite(name, DialogPicture(number));
        }
    }
    for (int number = 0; number <= 35 && ok; ++number) {
        const std::string name = FileName(kButtonFile, number);
        if (HasButton(number)) {
            ok = pack.Sprite(name, Button(number));
        } else if (HasDialogButton(number)) {
            ok = pack.Sprite(name, DialogButton(number));
        }
    }
    ok = ok && pack.Sprite(kScrollUpFile, ScrollButton(0));
    ok = ok && pack.Sprite(kScrollDownFile, ScrollButton(1));
    ok = ok && pack.Sprite(kScrollTopFile, ScrollThumb());
    ok = ok && pack.Sprite(kScrollBottomFile, ScrollGroove());
    for (int number = 0; number < kSoundEffects && ok; ++number) {
        ok = pack.Bytes(FileName(kSoundFile, number), SoundEffect(number));
    }
    ok = ok && pack.Bytes(kWarningSound, WarningSound());
    for (const MusicPiece& piece : ComposeMusic()) {
        ok = ok && pack.Bytes(std::string(kMusicFolder) + "/" + piece.fileName, piece.midi);
    }
    std::vector<Photo> photos = PaintPhotos();
    for (const Photo& photo : photos) {
        ok = ok && pack.Bytes(std::string(kPhotoFolder) + "/" + photo.fileName,
                              EncodeJpeg(photo.picture, kPhotoQuality));
    }
    if (!contact.empty()) {
        WritePhotoSheet(photos, contact / "PHOTO.png");
        WriteGameScreenPreview(folder, contact / "game-screen.png");
    }
    if (!ok) {
        if (error) {
            *error = pack.failure;
        }
        return {};
    }
    return pack.written;
}

} // namespace pelloria::assets
