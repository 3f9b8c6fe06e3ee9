/*
 * Shows the intro: an optional centred picture and a word built from letter frames over a plain
 * background, until kShowMs milliseconds of ticks have passed. Tick adds up the elapsed time, and
 * NextDeadlineMs asks to be woken no later than the time that is left. SetLoaded adds the hint
 * line and lets a key or a mouse release cut the intro short; before it is called, input does not
 * end the intro. Whichever path reaches End first runs onEnd, and End does nothing after that.
 */
#include "screens/AWndIntro.h"

#include "engine/SpriteText.h"
#include "engine/TextWatch.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <cctype>

namespace pelloria {

namespace {
constexpr int kLetterPitch = 22;
constexpr int kWordX = 215, kWordY = 285;
constexpr int kHintBottom = AWndIntro::kSize - 14; // clear of the corners' backdrop
} // namespace

AWndIntro::AWndIntro(OMainWindow* mainWindow, std::unique_ptr<OClip> picture, const OClip* letters)
    : OKillWindowButton(mainWindow, 0, 0, kSize, kSize) {
    backgroundColour = kBackgroundColour;
    drawMode = kDirtyRectangles;
    if (picture) {
        // The picture is centred: each offset is half the room left around it.
        picture->x = (kSize - picture->width) / 2;
        picture->y = (kSize - picture->height) / 2;
        picture->z = 1;
        picture->panel = true;
        AddSprite(std::move(picture));
    }
    if (letters) {
        // The word starts three pitches left of kWordX, at 215 - 66 = 149, so the fourth of the
        // six letters starts at kWordX.
        AddWord("PREMIA", kWordX - 3 * kLetterPitch, kWordY, *letters);
    }
}

void AWndIntro::AddWord(const std::string& word, int atX, int atY, const OClip& letters) {
    const auto& frames = letters.Frames();
    for (std::size_t i = 0; i < word.size(); ++i) {
        // The frame is the first letter's frame plus the letter's place in the alphabet, with case
        // ignored: 'p' gives kFontFirstLetter + 15.
        const int picture = assetnames::kFontFirstLetter +
                            (std::toupper(static_cast<unsigned char>(word[i])) - 'A');
        // A character whose frame falls outside the clip is skipped, but `i` still advances, so it
        // leaves a gap one pitch wide.
        if (picture < 0 || picture >= static_cast<int>(frames.size())) {
            continue;
        }
        // Each letter is its own copy of the letters clip, held still on one frame.
        auto letter = std::make_unique<OClip>(letters);
        letter->SetFrame(picture, -1);
        letter->stopped = true;
        letter->x = atX + static_cast<int>(i) * kLetterPitch;
        letter->y = atY;
        letter->z = -1;
        AddSprite(std::move(letter));
    }
}

void AWndIntro::SetLoaded() {
    // A second call adds nothing, so there is never more than one hint line.
    if (loaded_) {
        return;
    }
    loaded_ = true;
    TextStyle style;
    style.textColour = 0xFFFFFF;
    style.flags = TextStyle::kBold;
    style.points = 13;
    const std::string text = Tr("Press a key");
    auto hint = std::make_unique<OClip>();
    hint->AddFrame(TextPicture(text, style));
    hint->x = (kSize - hint->width) / 2;
    hint->y = kHintBottom - hint->height;
    hint->z = -2;
    // TellShownText is told whether the hint leaves at least 20 pixels of the window's width free.
    TellShownText(text, hint->width <= kSize - 20, "intro hint");
    keyHint_ = AddSprite(std::move(hint));
}

int AWndIntro::NextDeadlineMs() const {
    // While the intro runs, its own deadline is at least 1 ms, even once kShowMs has passed. After
    // End it sets no deadline, and the base class's deadline alone counts.
    const int own = ended_ ? kNoDeadline : std::max(1, kShowMs - elapsedMs_);
    return std::min(own, OKillWindowButton::NextDeadlineMs());
}

void AWndIntro::Tick(int elapsedMs) {
    OKillWindowButton::Tick(elapsedMs);
    elapsedMs_ += elapsedMs;
    if (elapsedMs_ >= kShowMs) {
        End();
    }
}

// The release, not the press: a release left over would reach the game
// screen and shoot.
OClipControl* AWndIntro::OnLButtonUp(int atX, int atY) {
    // The base handler gets the release whether or not the intro ends.
    OClipControl* control = OKillWindowButton::OnLButtonUp(atX, atY);
    if (loaded_) {
        End();
    }
    return control;
}

void AWndIntro::OnKeyDown(int key, int modifiers) {
    // Shift, Ctrl and Alt alone belong to other keys (Alt+Tab to the desktop).
    const bool modifierOnly = key == kKeyShift || key == kKeyControl || key == kKeyAlt;
    if (loaded_ && !modifierOnly) {
        End();
        return;
    }
    // Before loading is done, and for a lone modifier key, the key goes to the base class.
    OKillWindowButton::OnKeyDown(key, modifiers);
}

void AWndIntro::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (onEnd) {
        onEnd();
    }
}

} // namespace pelloria
