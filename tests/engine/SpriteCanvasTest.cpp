#include "WindowHarness.h"

#include "engine/OBitmap.h"
#include "engine/SpriteCanvas.h"

#include <vector>

namespace pelloria {
namespace {

using testing::NewClip;

constexpr int kBackground = 0x203040;

// Sprites drawn into a picture of their own, without any window.
struct Scene {
    OBitmap picture{100, 60, nullptr, kBackground};
    std::vector<std::unique_ptr<OClip>> sprites;
    SpriteCanvas canvas;
    std::vector<PixelRect> shown;

    SpriteCanvas::Target Target() { return {picture, kBackground, nullptr}; }
    OClip* Add(std::unique_ptr<OClip> sprite, double x, double y) {
        sprite->x = x, sprite->y = y;
        sprite->drawn.visible = false; // as a window object adds it
        sprites.push_back(std::move(sprite));
        return sprites.back().get();
    }
    void DrawChanged() {
        shown.clear();
        canvas.DrawChanged(Target(), sprites,
                           [this](const PixelRect& part) { shown.push_back(part); });
    }
};

// Only the old and the new place of what changed is drawn and shown, and the
// picture is what drawing everything gives; a scene at rest shows nothing.
TEST(SpriteCanvas, DrawsOnlyWhatChangedAndMatchesDrawingEverything) {
    Scene scene;
    OClip* mover = scene.Add(NewClip<OClip>(8, 8, {0xFF8000}), 10, 10);
    OClip* glider = scene.Add(NewClip<OClip>(6, 6, {0x00FF00}, true), 60, 30);
    glider->subPixel = true;
    scene.Add(NewClip<OClip>(10, 10, {0x00A0FF}), 40, 5);
    SpriteCanvas::DrawAll(scene.Target(), scene.sprites);
    EXPECT_FALSE(scene.canvas.HasChanges());

    scene.DrawChanged();
    EXPECT_TRUE(scene.shown.empty()); // nothing moved

    mover->x = 20; // from 10..18 to 20..28: two places apart
    scene.DrawChanged();
    EXPECT_EQ(scene.shown, (std::vector<PixelRect>{{10, 10, 18, 18}, {20, 10, 28, 18}}));
    EXPECT_FALSE(scene.canvas.HasChanges());
    EXPECT_EQ(scene.picture.PixelAt(12, 12), kBackground);
    EXPECT_EQ(scene.picture.PixelAt(22, 12), 0xFF8000);

    for (int step = 0; step < 12; ++step) {
        mover->x += 1.5, mover->y += 2;
        glider->x -= 0.37, glider->y += 0.21;
        scene.DrawChanged();
        ASSERT_TRUE(SpriteCanvas::MatchesFullDrawing(scene.Target(), scene.sprites)) << step;
    }
}

// A rectangle marked changed absorbs every one it overlaps; a removed
// sprite's place is drawn again with what lies under it.
TEST(SpriteCanvas, MarkedPlacesMergeAndAreDrawnAgain) {
    Scene scene;
    scene.Add(NewClip<OClip>(20, 20, {0x0000FF}), 0, 0);
    OClip* top = scene.Add(NewClip<OClip>(10, 10, {0xFF0000}), 5, 5);
    SpriteCanvas::DrawAll(scene.Target(), scene.sprites);
    scene.canvas.MarkChanged({50, 50, 60, 60});
    scene.canvas.MarkChanged({55, 40, 70, 52});
    scene.canvas.MarkSpriteChanged(*top);
    scene.sprites.pop_back(); // the red one goes
    scene.DrawChanged();
    EXPECT_EQ(scene.shown, (std::vector<PixelRect>{{50, 40, 70, 60}, {5, 5, 15, 15}}));
    EXPECT_EQ(scene.picture.PixelAt(8, 8), 0x0000FF);
    EXPECT_TRUE(SpriteCanvas::MatchesFullDrawing(scene.Target(), scene.sprites));
}

// A sprite hidden when drawn and still hidden changes nothing on the screen
// wherever it goes meanwhile (a paused board's balls): nothing to draw, and
// nothing keeps the loop awake. Shown again, it is drawn where it is then;
// hidden, its place is drawn again without it.
TEST(SpriteCanvas, AHiddenSpriteChangesNothingUntilShown) {
    Scene scene;
    OClip* ball = scene.Add(NewClip<OClip>(8, 8, {0xFF8000}), 10, 10);
    SpriteCanvas::DrawAll(scene.Target(), scene.sprites);
    ball->visible = false;
    EXPECT_TRUE(SpriteCanvas::HasChanged(*ball));
    scene.DrawChanged();
    EXPECT_EQ(scene.shown, (std::vector<PixelRect>{{10, 10, 18, 18}}));
    EXPECT_EQ(scene.picture.PixelAt(12, 12), kBackground);

    ball->x = 40, ball->y = 30;
    ball->needsRedraw = true;
    EXPECT_FALSE(SpriteCanvas::HasChanged(*ball));
    scene.DrawChanged();
    EXPECT_TRUE(scene.shown.empty());

    ball->visible = true;
    EXPECT_TRUE(SpriteCanvas::HasChanged(*ball));
    scene.DrawChanged();
    EXPECT_EQ(scene.shown, (std::vector<PixelRect>{{40, 30, 48, 38}}));
    EXPECT_EQ(scene.picture.PixelAt(42, 32), 0xFF8000);
    EXPECT_TRUE(SpriteCanvas::MatchesFullDrawing(scene.Target(), scene.sprites));
}

} // namespace
} // namespace pelloria
