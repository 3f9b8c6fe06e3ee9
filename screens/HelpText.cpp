// The help window's text. It lives in the program rather than in the pack:
// it is words, not a drawing, it cannot go missing or be damaged, it needs
// no reader, and the tests lay it out without the pack.

#include "screens/HelpText.h"

#include "packnames/AssetNames.h"
#include "platform/Translate.h"
#include "screens/PackFile.h"
#include "screens/PadMarks.h"

namespace pelloria {

namespace {

namespace names = assetnames;

// Builds one picture tag; for example, the name "cup" gives "<add_clip_cup_" followed by the path
// and ">". The words call the picture by that name, as in <pic_up_cup>.
std::string AddClip(const std::string& name, const std::string& path) {
    return "<add_clip_" + name + "_" + path + ">";
}

// The pictures, each under a short name the words use.
std::string PictureTags() {
    // These seven names are indexed by the colour value itself, so they must stay in the colours'
    // order from kRed to kBlackBall; the words use them as <pic_center_red> and
    // <pic_center_black>.
    static constexpr const char* kBallNames[] = {"red",    "yellow", "green", "blue",
                                                 "purple", "cyan",   "black"};
    std::string tags;
    // Each ball picture is taken from the skin file, numbered by its colour.
    for (int colour = names::kRed; colour <= names::kBlackBall; ++colour) {
        tags += AddClip(kBallNames[colour], PackFile(names::kSkinFile, colour));
    }
    static constexpr const char* kModeNames[] = {"strategy", "arcade", "sniper", "marathon"};
    // The four mode pictures and the four level marks are read as runs of consecutive numbers in
    // the general file. Example: mode 2 registers "sniper" from kModePictureStrategy + 2 and
    // "level2" from kLevelMarks + 2, and the skill text shows level2 beside Expert.
    for (int mode = 0; mode < 4; ++mode) {
        tags += AddClip(kModeNames[mode],
                        PackFile(names::kGeneralFile, names::kModePictureStrategy + mode));
        // The level marks are named by number rather than by word, and the skill text refers to
        // them as level0 to level3.
        tags += AddClip("level" + std::to_string(mode),
                        PackFile(names::kGeneralFile, names::kLevelMarks + mode));
    }
    // These three pictures, slot, replay and cup, come from two different files: slot and cup from
    // the general file and replay from the button file.
    tags += AddClip("slot", PackFile(names::kGeneralFile, names::kIndicatorSlot));
    tags += AddClip("replay", PackFile(names::kButtonFile, names::kButtonReplay));
    tags += AddClip("cup", PackFile(names::kGeneralFile, names::kWinnerCup));
    return tags;
}

// Headings stand out in a larger bold face with a light shadow. Each part is one
// message of the catalogue; the parts are joined with an empty line between.
constexpr const char* kParts[] = {
    TrNoop(R"(<justify>
<center><sh><b><font_size_16>Welcome to Pelloria!</font_size></b></sh><br>
<justify><tab>Balls of six colours hang from the top of the playing field. Shoot
one ball at a time from the launcher at the bottom and clear the board before it
reaches the floor.)"),
    TrNoop(R"(<sh><b><font_size_14>Aiming and shooting</font_size></b></sh><br>
<tab>Point with the mouse where the ball should go and click the left button.
The ball flies in a straight line, bounces off the side walls and sticks where it
first touches the board. The ball beside the launcher is the next one, so you can
plan a shot ahead.)"),
    TrNoop(
        R"(<sh><b><font_size_14>Groups <pic_center_red> <pic_center_red> <pic_center_red></font_size></b></sh><br>
<tab>When the ball you shot touches two or more balls of its own colour, the whole
group of three or more bursts. Every ball left without a link to the top row falls
off the board.<br>
<tab>Balls score in triads: each of the first three burst balls earns 10 points,
each of the next three 20, then 30, and so on. Falling balls are worth ten times
as much: 100 each for the first three, 200 for the next three... Bringing down a
big cluster with one well-placed shot is the way to a high score.)"),
    TrNoop(R"(<sh><b><font_size_14>Misses</font_size></b></sh><br>
<pic_up_slot>A shot that bursts nothing is a miss. The balls in the bottom-left
corner show how many misses you have left; the ball in the launcher is your last
attempt. When the misses run out, new rows of balls come down from the top. After
each such cycle you are allowed one miss fewer, down to one; then the count fills
up again from the number of colours still in play.)"),
    TrNoop(R"(<sh><b><font_size_14>Removing a colour</font_size></b></sh><br>
<pic_up_yellow>When the last ball of a colour leaves the board, that colour is
removed from play: from now on the launcher brings only the colours that remain.
Rows come down at once as the price for it, but each removed colour raises your
bonus: 10000 points for the first, 20000 for the second, 30000 for the third, and
so on. The bonus is added to your score when the game ends.)"),
    TrNoop(R"(<sh><b><font_size_14>Four games</font_size></b></sh><br>
<pic_up_strategy><b>Strategy.</b> The classic game. New rows come down when your
misses run out, so every shot counts. Clear the board to win; you lose as soon as
a ball reaches the bottom row. Your result is the score plus the colour bonus.)"),
    TrNoop(R"(<pic_up_arcade><b>Arcade.</b> Here the clock brings the rows: while you may shoot,
a timer runs, and every time it expires one of the balls in the corner goes out.
Misses cost nothing, but a slow hand does. The time between ticks is 6.5 seconds
on Easy Ride, 5.5 on Novice and 4 on Expert and Master. Press the right mouse
button (or Space) to pause the game and stop the clock.)"),
    TrNoop(R"(<pic_up_sniper><b>Sniper.</b> Balls score nothing here: every shot you fire adds
one point, so your score is the number of shots you needed to clear the board.
The fewer the better! Misses bring rows as in Strategy, and only a board that is
cleared counts for the table of the best snipers.)"),
    TrNoop(R"(<pic_up_marathon><b>Marathon.</b> Here some balls are black, like this one:
<pic_center_black> They never burst: they leave the board only by falling, and each black ball that falls
adds 10 to your bonus. A level is won when the top row holds no coloured ball;
then the next level begins with your score carried over, and with more black
balls on every new level and for every colour you remove. The marathon goes on
until a ball reaches the bottom row. Burst balls score 1, 2, 3... along the
shot's chain and falling balls twice as much.)"),
    TrNoop(R"(<sh><b><font_size_14>Skill levels</font_size></b></sh><br>
<tab>Choose your game and its skill level in the menu.<br>
<pic_up_level0><b>Easy Ride:</b> four colours and six misses to start with.<br>
<pic_up_level1><b>Novice:</b> all six colours and six misses.<br>
<pic_up_level2><b>Expert:</b> six colours and only four misses.<br>
<pic_up_level3><b>Master:</b> six colours and two misses. Good luck!<br>
<tab>Each time the misses fill up again, the higher levels give you fewer of them,
so the rows come more often as the game goes on.)"),
    TrNoop(R"(<sh><b><font_size_14>Replays and the demonstration</font_size></b></sh><br>
<pic_up_replay>Every game you finish is recorded. The replay button on the
game screen shows your last game again, shot by shot. The demo button lets the
game play by itself, to show how it is done. Press any key or click to return to
your own game, just as you left it.)"),
    TrNoop(R"(<sh><b><font_size_14>Keys</font_size></b></sh><br>
<tab><b>Left</b> and <b>Right</b> aim, in half degrees with <b>Shift</b> held; <b>Up</b> or
<b>Space</b> shoots. The Keys page of the options changes them.<br>
<tab><b>P</b>, <b>Pause</b> or <b>the right mouse button</b> pauses an Arcade or Versus game;
any key or a click goes on.<br>
<tab><b>M</b> opens the menu; <b>Tab</b> goes through the buttons and <b>Enter</b> presses the
one in the frame.<br>
<tab>A <b>gamepad</b> aims with its stick or pad and shoots with <b>A</b>; <b>B</b> goes back,
<b>Back</b> pauses, <b>Start</b> opens the menu, <b>X</b> and <b>Y</b> go through the buttons.<br>
<tab><b>F5</b> switches between full screen and a window.<br>
<tab><b>F3</b> hides the game at once: a quick way out when somebody comes by. Start Pelloria
again to bring it back.<br>
<tab><b>Escape</b> asks before it closes Pelloria. With "Keep an unfinished game" ticked in the
options, your game waits for you next time, just where you left it; otherwise it is lost.)"),
    TrNoop(R"(<pic_up_cup>The best results of every player in every game and skill level
go into the top-10 tables. Have fun, and may your shots always find their
colour!)"),
};

} // namespace

// Nothing is cached: each call translates every part and applies the pad layout again, so the text
// follows the catalogue and the layout in use at the time of the call.
std::string HelpText() {
    // Line feeds in the words are only for reading the source: the markup
    // breaks lines where it says <br>.
    std::string words;
    // The parts are translated one at a time, each as its own catalogue message.
    for (const char* part : kParts) {
        // The first part gets no prefix; every later part is preceded by two <br> breaks, which
        // leave an empty line between parts. Example: three parts give part 1, then <br>\n<br>\n,
        // part 2, the same pair again, and part 3.
        words += (words.empty() ? "" : "<br>\n<br>\n") + std::string(Tr(part));
    }
    // Line feeds are turned into spaces rather than removed, so words that met at a line break in
    // the source stay apart: "Shoot\none" becomes "Shoot one". The \n written after each joining
    // <br> becomes a space as well.
    for (char& c : words) {
        c = c == '\n' ? ' ' : c;
    }
    // Only the translated words pass through WithPadMarks, with the layout PadLayoutInUse returns.
    // The picture tags go in front unchanged, ahead of every word that names them.
    return PictureTags() + WithPadMarks(words, PadLayoutInUse());
}

} // namespace pelloria
