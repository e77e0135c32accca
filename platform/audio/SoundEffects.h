#pragma once
// The game's sound effects, each drawn in code from tones and noise.
#include "platform/audio/AudioClip.h"
#include "platform/audio/EngineToneGenerator.h"

namespace engine::sfx {

inline constexpr int kEffectRate = 44100; // Hz

/// Starter whirr, then the engine catching and settling to idle (about 1.6 s).
AudioClipPtr engineStart(EngineTimbre timbre);
/// One second of engine at idle that loops without a seam; pitch it up with RPM.
AudioClipPtr engineLoop(EngineTimbre timbre);
/// Nitro: a rising whoosh over a steady jet roar, 5 s, loopable as a whole.
AudioClipPtr nitro();
/// A bright two-blip coin tick (0.12 s).
AudioClipPtr coinTick();
/// A short dry button click (30 ms).
AudioClipPtr buttonClick();
/// Body and bike hitting the ground: thump, crunch and metal (1.2 s).
AudioClipPtr crash();
/// Two bell notes for a checkpoint (1 s).
AudioClipPtr checkpoint();
/// Rockets whistling up and bursting with crackle (3 s).
AudioClipPtr fireworks();
/// A heavy low boom (1.5 s).
AudioClipPtr explosion();
/// The finish fanfare: a rising major arpeggio (1.5 s).
AudioClipPtr complete();
/// The fail sting: a sagging four-note fall (1.6 s).
AudioClipPtr failed();
/// A cheerful "ta-da" for a finished level (1 s).
AudioClipPtr goodJob();
/// A quick air rush as something passes (0.6 s).
AudioClipPtr whoosh();
/// A tyre sliding on the track: a hiss with a squeal, even from end to end so it loops (1 s).
AudioClipPtr skid();
/// A bike landing on its springs: a low thump with a rattle, 0.5 s.
AudioClipPtr landing();

} // namespace engine::sfx
