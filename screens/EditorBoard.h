#pragma once

#include "engine/OBitmap.h"
#include "field/FieldGeometry.h"
#include "game/LevelPack.h"

#include <memory>

// The level editor's board, drawn smaller than the game's: where its cells
// lie and what it looks like, with the cursor and the palette of colours.

namespace pelloria::editorboard {

inline constexpr int kPitch = 26; // a ball and the grid
inline constexpr int kWidth = kColumns * kPitch + kPitch / 2;
inline constexpr int kHeight = kLevelRows * kPitch;
inline constexpr int kEditableCells = kLevelRows * kColumns;
// The palette: the six colours a level may use, then the empty cell.
inline constexpr int kPaletteSize = kBlackBall + 1;
inline constexpr int kPaletteWidth = kPaletteSize * kPitch;

// The top-left corner of `cell` within the board's picture.
CellPoint CellCorner(int cell);
// The cell under (x, y) within the picture, or -1.
int CellAt(int x, int y);
// The palette's colour (kEmpty last) under x within its picture, or -2.
int PaletteAt(int x);
int PaletteColour(int place);

std::unique_ptr<OBitmap> DrawBoard(const Level& level, int cursor);
std::unique_ptr<OBitmap> DrawPalette(int chosen);

} // namespace pelloria::editorboard
