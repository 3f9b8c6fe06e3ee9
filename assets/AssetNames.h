#pragma once

// Names for the files, pictures, sequences and frames of the asset pack, so
// that the game never names them by bare numbers. assets/CATALOGUE.md says
// what each one shows.

namespace pelloria::assetnames {

// Ball colour ids: the picture of a ball, its particles and its skins.
inline constexpr int kRed = 0;
inline constexpr int kYellow = 1;
inline constexpr int kGreen = 2;
inline constexpr int kBlue = 3;
inline constexpr int kPurple = 4;
inline constexpr int kCyan = 5;
inline constexpr int kBlackBall = 6;
inline constexpr int kSparkleBall = 7;
inline constexpr int kBallColours = 8;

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

// Sound effects, wav/N.wav.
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

} // namespace pelloria::assetnames
