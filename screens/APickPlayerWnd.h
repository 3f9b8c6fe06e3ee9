#pragma once

#include "screens/ADialog.h"
#include "screens/PlayerLinks.h"

#include <map>
#include <memory>
#include <vector>

namespace pelloria {

class ANewPlayerWnd;

// The list of players: six cards at a time with photo and name, scrolled by
// two buttons; choose, delete (after a question), or create and edit in the
// new-player window.
class APickPlayerWnd : public ADialog {
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 430;
    static constexpr int kCards = 6;
    static constexpr int kCardX = 36;
    static constexpr int kCardY = 93;
    static constexpr int kCardPitch = 40;
    static constexpr int kChooseId = 12; // bursts green
    static constexpr int kEditId = 13;   // bursts blue
    static constexpr int kDeleteId = 10; // bursts red
    static constexpr int kUpId = 1;
    static constexpr int kDownId = 2;

    APickPlayerWnd(OMainWindow* mainWindow, PlayerLinks links);
    ~APickPlayerWnd() override;

    // The window the edit button opens in place of this one.
    void SetNewPlayerWindow(ANewPlayerWnd* window) { newPlayer_ = window; }

    void Open(OEngine** activeSlot) override;
    void OnButtonCommand(OClipControl* control) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnMouseWheel(int x, int y, int delta) override;
    // The question window's answer (kAnswerYes or kAnswerNo).
    void OnAnswer(int question, int answer);

    void Choose();
    void Delete();
    void Edit();
    void Scroll(int by);
    void Select(int index);
    int Selected() const { return selected_; }
    int FirstShown() const { return first_; }
    // Names on the cards, top to bottom.
    std::vector<std::string> ShownNames() const;

private:
    void Rebuild();
    void SwitchPlayer();
    void DeleteSelected();
    const OBitmap* Photo(const std::string& file);

    PlayerLinks links_;
    ANewPlayerWnd* newPlayer_ = nullptr;
    OEngine** slot_ = nullptr;
    int selected_ = 0;
    int first_ = 0;
    std::unique_ptr<OClip> card_;
    std::vector<OClip*> cardSprites_;
    std::vector<std::string> shownNames_;
    std::map<std::string, std::unique_ptr<OBitmap>> photos_;
};

} // namespace pelloria
