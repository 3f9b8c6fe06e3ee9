#pragma once

#include "game/PuzzleProgress.h"
#include "screens/ADialog.h"
#include "screens/DialogLinks.h"
#include "screens/DialogParts.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace pelloria {

class AScrollText;
class ConfigTree;
struct Options;

// The puzzle levels of a pack, a box each: checked when cleared (with the
// fewest shots it took), faded while locked. A click on an open level plays
// it; the page button goes through the pages of a larger pack, then through
// the packs found, the shipped ones first. The player's own levels all stand
// open; NEW / EDIT makes more in the editor.
class AWndLevels : public ADialog {
public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 460;
    static constexpr int kColumns = 10;
    static constexpr int kRows = 12;
    static constexpr int kPerPage = kColumns * kRows;
    static constexpr int kCloseId = 10;
    static constexpr int kPackId = 11;
    static constexpr int kEditorId = 12;
    static constexpr int kFirstLevelId = 100;

    // `tree` is the player's options tree (progress and choice); `players`
    // the folder of the player's own packs.
    AWndLevels(OMainWindow* mainWindow, Options& options, ConfigTree& tree,
               std::filesystem::path players, const GameLink& game);

    // Opens the level editor (the select has closed).
    std::function<void()> openEditor;

    void Open(OEngine** activeSlot) override;
    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;

    // What the window shows, for tests.
    const std::vector<FoundPack>& Packs() const { return packs_; }
    std::size_t ShownPack() const { return pack_; }
    ADialogCheckBox* LevelBox(int shown) const;
    OClipButton* EditorButton() const { return editor_; }

private:
    void ShowPack();
    void ClearLevels();
    void Play(std::size_t index);

    PackLoader loader_{missingFile_};
    Options& options_;
    ConfigTree& tree_;
    std::filesystem::path players_;
    const GameLink& game_;
    std::vector<FoundPack> packs_;
    std::size_t pack_ = 0;
    std::size_t page_ = 0;
    std::vector<bool> open_;
    std::vector<ADialogCheckBox*> boxes_;
    std::vector<OClip*> labels_;
    AScrollText* title_ = nullptr;
    OClipButton* close_ = nullptr;
    OClipButton* packButton_ = nullptr;
    OClipButton* editor_ = nullptr;
};

} // namespace pelloria
