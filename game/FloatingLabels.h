#pragma once

#include <string>
#include <vector>

namespace pelloria {

class GameHost;
class OClip;

// Text sprites that show for a while, then drift up and fade out.
class FloatingLabels {
public:
    static constexpr int kFadeMs = 500;
    static constexpr double kDrift = -0.2; // pixels per 10 ms while fading

    explicit FloatingLabels(GameHost& host) : host_(host) {}
    ~FloatingLabels() { Clear(); }
    FloatingLabels(const FloatingLabels&) = delete;
    FloatingLabels& operator=(const FloatingLabels&) = delete;

    // The label's sprite; null when it could not be made.
    OClip* Add(int x, int y, const std::string& text, int font, int showMs);
    // The same, centred on `centreX`.
    void AddCentred(int centreX, int y, const std::string& text, int font, int showMs);
    void FinishAll();
    bool IsEmpty() const { return labels_.empty(); }
    // Fading labels move every frame; shown ones only wait for their time.
    bool IsFading() const;
    int NextDeadlineMs() const;
    void Advance(int elapsedMs);
    void Clear();

private:
    struct Label {
        OClip* sprite;
        int showLeft;
        bool fading = false;
        int alpha = 0; // 255: gone
    };

    GameHost& host_;
    std::vector<Label> labels_;
};

} // namespace pelloria
