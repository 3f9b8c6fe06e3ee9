#pragma once

#include <cstdio>
#include <string>

// Names for the files, pictures, sequences and frames of the asset pack, so
// that the game and the generator never name them by bare numbers or paths.
// assets/CATALOGUE.md says what each one shows. Kept apart from the
// generator, below the engine, so that the running game needs nothing of it.

namespace pelloria::assetnames {

// The file name of a numbered file, e.g. FileName(kBallFile, 3).
inline std::string FileName(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

// Ball colour ids: the picture of a ball, its particles and its skins.
inline constexpr int kRed = 0;
inline constexpr int kYellow = 1;
inline constexpr int kGreen = 2;
inline constexpr int kBlue = 3;
inline constexpr int kPurple = 4;
inline constexpr int kCyan = 5;
inline constexpr int kBlackBall = 6;
inline constexpr int kSparkleBall = 7;
inline constexpr int kPlainColours = kCyan + 1;        // the six hues the boards are dealt
inline constexpr int kSkinnedColours = kBlackBall + 1; // the hues and black have skins
inline constexpr int kBallColours = kSparkleBall + 1;  // every colour id with a ball picture

// clp/ball/N.clp: sequences of every ball picture.
inline constexpr const char* kBallFile = "clp/ball/%d.clp";
inline constexpr int kBallGrowSequence = 0;   // frames 0..14, a speck growing to the ball
inline constexpr int kBallShineSequence = 1;  // 8 frames, a glint sweeping over it
inline constexpr int kBallWobbleSequence = 2; // 6 frames
inline constexpr int kBallRocketSequence = 3; // 8 frames, the celebration's rockets
inline constexpr int kBallFullFrame = 14;
inline constexpr int kBallFirstAppearFrame = 2;
inline constexpr int kBallPulseLowestFrame = 5;

// clp/ball/Nd.clp: the particle of colour N, frames 0..14 from a speck to
// 16 pixels, centred in 16 x 16 and masked.
inline constexpr const char* kParticleFile = "clp/ball/%dd.clp";
inline constexpr int kParticleFrames = 15;

// clp/skins/N.clp (looks) and clp/skins/Ns.clp (their shadows), N = 0..6:
// one 32 x 32 image per skin, in this order.
inline constexpr const char* kSkinFile = "clp/skins/%d.clp";
inline constexpr const char* kSkinShadowFile = "clp/skins/%ds.clp";
inline constexpr int kSkinClassic = 0;
inline constexpr int kSkinSymbol = 1; // a symbol per colour, for colour-blind players
inline constexpr int kSkinMarble = 2;
inline constexpr int kSkinJelly = 3;
inline constexpr int kSkinCount = 4;

// The game screen's backdrop, an 800 x 600 picture.
inline constexpr const char* kBackdropFile = "clp/mainwnd/0.clp";

// The sprite fonts, clp/alphabet/N.clp: pictures 0..9 digits, 10..35 letters
// (upper and lower case alike), 36 "-", 37 "?", then from 38 the accented
// capitals of the game's languages (their lower case shows as upper case) and
// a few signs, in the order of the strings below.
inline constexpr const char* kFontFile = "clp/alphabet/%d.clp";
inline constexpr int kLabelFont = 0;
inline constexpr int kDigitFont = 1;
inline constexpr int kNameFont = 2;
inline constexpr int kFonts = 3;
inline constexpr const char* kFontExtraCapitals = "ÀÁÂÃÄÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖŒÙÚÛÜŸĄĆĘŁŃŚŹŻ";
inline constexpr const char* kFontExtraSmall = "àáâãäæçèéêëìíîïñòóôõöœùúûüÿąćęłńśźż";
inline constexpr const char* kFontSigns = "ß¿¡!.,'";
inline constexpr int kFontExtraCount = 35 + 7;
inline constexpr int kFontFirstExtra = 38;
inline constexpr int kFontPictures = kFontFirstExtra + kFontExtraCount;
inline constexpr int kFontFirstLetter = 10;
inline constexpr int kFontDash = 36;
inline constexpr int kFontQuestion = 37;

// General pictures, clp/N.clp.
inline constexpr const char* kGeneralFile = "clp/%d.clp";
inline constexpr int kScoreDigits = 0;   // 10 frames, digit = frame, 22 x 34
inline constexpr int kIndicatorSlot = 1; // 38 x 38
inline constexpr int kIndicatorBall = 2; // sequence 0, frames 0..14 growing, 34 x 34
inline constexpr int kDemoSign = 3;
inline constexpr int kReplaySign = 4;
inline constexpr int kPauseSign = 11;
inline constexpr int kStrategyTitle = 12;
inline constexpr int kArcadeTitle = 13;
inline constexpr int kMarathonTitle = 24;
inline constexpr int kSniperTitle = 29;

// The dialogs' general pictures.
inline constexpr int kMenuBackground = 5;
inline constexpr int kOptionsBackground = 6;
inline constexpr int kHelpBackground = 7;
inline constexpr int kQuestionBackground = 8;
inline constexpr int kResultBackground = 9;
inline constexpr int kSniperResultBackground = 10;
inline constexpr int kTop10Background = 14;
inline constexpr int kPickPlayerBackground = 15;
inline constexpr int kNewPlayerBackground = 16;
inline constexpr int kModePictureStrategy = 17; // then Arcade, Sniper, Marathon: 160 x 160
inline constexpr int kLevelBarSegment = 21;     // a check box of six looks
inline constexpr int kCheckBox = 22;            // six looks
inline constexpr int kWinnerCup = 23;
inline constexpr int kPlayerCard = 25; // frame 0 dimmed, 1 selected
inline constexpr int kPhotoSlot = 26;
inline constexpr int kTwinkle = 27;
inline constexpr int kNameCaret = 28;
inline constexpr int kBannerNewRecord = 30;
inline constexpr int kBannerLevelUp = 31;
inline constexpr int kBannerYouWin = 32;
inline constexpr int kBannerGameOver = 33;
inline constexpr int kLevelMarks = 34;   // then one per skill level up to 37
inline constexpr int kBannerBonus = 38;  // also 40..42, in other colours
inline constexpr int kLargeLetters = 39; // as the fonts: 0..9, 10..35, 36 "-", 37 "?", 38..
inline constexpr int kVersusTitle = 43;
inline constexpr int kPuzzleTitle = 44;
inline constexpr int kDailyBackground = 45;
inline constexpr int kLevelsBackground = 46;
inline constexpr int kPuzzleResultBackground = 47;
inline constexpr int kLastGeneralPicture = 47;

// Buttons, clp/buttons/N.clp: sequences 0 normal, 1 pressed, 2 highlighted.
inline constexpr const char* kButtonFile = "clp/buttons/%d.clp";
inline constexpr int kButtonNewGame = 0;
inline constexpr int kButtonMenu = 1;
inline constexpr int kButtonOptions = 2;
inline constexpr int kButtonTop10 = 3;
inline constexpr int kButtonPlayers = 4;
inline constexpr int kButtonDemo = 5;
inline constexpr int kButtonReplay = 6;
inline constexpr int kButtonHelp = 7;
inline constexpr int kButtonFullScreen = 8;
inline constexpr int kButtonMinimise = 9;
inline constexpr int kButtonExit = 10;
inline constexpr int kButtonOk = 11;
inline constexpr int kButtonCancel = 12;
inline constexpr int kButtonYes = 13;
inline constexpr int kButtonNo = 14;
inline constexpr int kButtonDefaults = 15;
inline constexpr int kButtonClose = 16;
inline constexpr int kButtonClear = 17;
inline constexpr int kButtonSubmit = 18;
inline constexpr int kButtonOnlyMine = 19;
inline constexpr int kButtonEverybody = 20;
inline constexpr int kButtonChoose = 21;
inline constexpr int kButtonNewEdit = 22;
inline constexpr int kButtonDelete = 23;
inline constexpr int kButtonPhotoLeft = 24;
inline constexpr int kButtonPhotoRight = 25;
inline constexpr int kButtonPlay = 26;
inline constexpr int kButtonNext = 30;
inline constexpr int kButtonSave = 33;
inline constexpr int kButtonKeys = 36;    // the options window's way to the keys page
inline constexpr int kButtonArchive = 37; // the menu's way to the past daily challenges
inline constexpr int kLastButton = 37;

// The scroll buttons and the intro picture.
inline constexpr const char* kScrollUpFile = "clp/t_up.clp";
inline constexpr const char* kScrollDownFile = "clp/t_down.clp";
inline constexpr const char* kScrollTopFile = "clp/t_beg.clp";    // the thumb: a small knob
inline constexpr const char* kScrollBottomFile = "clp/t_pol.clp"; // the groove it runs in
// The help window's scroll bar between its up and down buttons.
inline constexpr int kScrollColumnWidth = 20;
inline constexpr int kScrollThumbHeight = 44;
inline constexpr int kScrollGrooveHeight = 304;
inline constexpr const char* kIntroFile = "clp/intro.clp";

// Sound effects, wav/N.wav.
inline constexpr const char* kSoundFile = "wav/%d.wav";
inline constexpr int kSoundEffects = 10;
inline constexpr int kSoundAppear = 0;
inline constexpr int kSoundRowsArrive = 1;
inline constexpr int kSoundFanfare = 2;
inline constexpr int kSoundColourRemoved = 3;
inline constexpr int kSoundShot = 4;
inline constexpr int kSoundButton = 5;
inline constexpr int kSoundBurst = 6;
inline constexpr int kSoundLost = 7;
inline constexpr int kSoundMiss = 8;
inline constexpr int kSoundDigitBounce = 9;
inline constexpr const char* kWarningSound = "bs.wav";

// The pieces of music, every *.mid file in music/.
inline constexpr const char* kMusicFolder = "music";
inline constexpr const char* kMusicExtension = ".mid";
// The instruments the pieces play, cut from the installed General MIDI font.
inline constexpr const char* kInstrumentsFile = "music/instruments.sf2";

// The players' photographs, JPEG files in PHOTO/; a new player has this one.
inline constexpr const char* kPhotoFolder = "PHOTO";
inline constexpr const char* kDefaultPhoto = "noname.jpg";

} // namespace pelloria::assetnames
