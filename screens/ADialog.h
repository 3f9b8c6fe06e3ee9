#pragma once

#include "engine/OKillWindowButton.h"
#include "engine/SpriteText.h"

#include <array>
#include <memory>
#include <string>

namespace pelloria {

class EnterFieldClp;

// What the game's dialogs share: their background, pill buttons, lines in
// the sprite fonts or in a system face, the name field, and the first sprite
// file that was missing.
class ADialog : public OKillWindowButton {
public:
    ADialog(OMainWindow* mainWindow, int width, int height);

    void Open(OEngine** activeSlot) override;
    void Close(int result) override;

    // The first sprite file that could not be loaded, or empty.
    const std::string& MissingFile() const { return missingFile_; }

    static constexpr int kBackgroundDepth = 1000;

    // The note a full name field shows once a letter was turned away, until
    // the window opens again; or null.
    const OClip* FullNote() const { return fullNote_; }

protected:
    OClip* AddBackground(int generalPicture);
    OClipButton* AddButton(int buttonNumber, int x, int y, int id);
    SpriteText* AddSpriteText(int font, int x, int y, const std::string& text);
    // A line of system text, its top-left at (x, y).
    OClip* AddSystemText(const std::string& text, const TextStyle& style, int x, int y);
    EnterFieldClp* AddNameField(int x, int y, int width, int height, int maxLength);
    const OClip* Font(int font);
    // The sprite, removed and deleted; null afterwards.
    template <typename Sprite> void Drop(Sprite*& sprite) {
        if (sprite) {
            RemoveSprite(sprite);
            sprite = nullptr;
        }
    }
    void Show(OClip* sprite, bool shown);

    std::string missingFile_;

private:
    void ShowFullNote(const EnterFieldClp& field, int maxLength);

    std::array<std::unique_ptr<OClip>, 3> fonts_;
    OClip* fullNote_ = nullptr;
    std::unique_ptr<OClip> caret_;
};

// The characters a name may hold.
inline constexpr const char* kNameCharacters =
    "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890-";

} // namespace pelloria
