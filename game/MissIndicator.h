#pragma once

#include <array>
#include <memory>
#include <vector>

namespace pelloria {

class GameHost;
class OClip;
enum class GamePicture;

// The misses left, as small balls in slots beside the launcher. It shows
// one ball fewer than the misses left: the ball in the launcher is the last
// attempt.
class MissIndicator {
public:
    static constexpr int kPlaces = 5;

    explicit MissIndicator(GameHost& host);
    ~MissIndicator();
    MissIndicator(const MissIndicator&) = delete;
    MissIndicator& operator=(const MissIndicator&) = delete;

    void Clear();
    void Show(int left, int allowed);

    bool BallShown(int place) const { return ballShown_[place]; }
    bool SlotShown(int place) const;

private:
    OClip* Place(GamePicture picture, int x, int y, int z);

    GameHost& host_;
    std::vector<std::unique_ptr<OClip>> spares_;
    std::array<OClip*, kPlaces> slots_{};
    std::array<OClip*, kPlaces> balls_{};
    std::array<bool, kPlaces> ballShown_{};
};

} // namespace pelloria
