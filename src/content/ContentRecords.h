#pragma once
// What the content files describe, as the content loader hands it to the scene builder: the fruit
// catalogue and hazards, recipes and bands, shop offers and gift bounds, sound definitions, the
// customers' phrase keys and the tuning values of the components.
//
// Paths are relative to the asset root ("art/fruit_orange.svg"). Sizes and positions are in world units:
// one unit is 100 pixels of the 1080 x 1920 portrait screen, a fruit is about 1 to 1.6 units across.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/kits/haptics/Haptics.h"
#include "records/GameRecords.h"

namespace jb {

// The picture the loader puts in place of an art file that is missing.
inline constexpr std::string_view kFallbackArt = "art/fallback.svg";
// The blender is full at this order total; a recipe whose targets add up to more cannot be served.
inline constexpr float kFullBlender = 6.5f;
// The blender's button is enabled from this order total on; a recipe must ask for at least this much.
inline constexpr float kMixThreshold = 2.0f;

// One fruit kind of the catalogue: how its template looks and weighs, and its meter and juice.
struct FruitDefinition {
  FruitType kind = FruitType::ManzanaRoja;
  std::string art;                 // the whole fruit's picture
  Color color;                     // the splats' colour
  float mass = 1;                  // the rigid body's mass; pieces share it by area
  std::vector<Vector2> outline;    // convex collider outline, counter-clockwise, 3 to 8 points
  float maxValue = 1;              // the FruitLimit: the mass that fills the kind's meter
  std::string meterIcon;           // the FruitMeter's picture
  std::string juiceTexture;        // tileable picture the kind adds to the juice
  bool isTextured = false;         // the juice picture may be the base layer
  std::string sliceEffect;         // name of the effect template placed where it is cut
};

// One hazard template.
struct HazardDefinition {
  std::string name;
  std::string art;
  Color color;
  float mass = 1;
  std::vector<Vector2> outline;
  float damage = 0;
};

// One shop offer: a number of fruit for a price.
struct ShopOffer {
  std::string name;
  int32_t ammount = 0;
  float price = 0;
};

// Bounds of the six-hourly gift; each maximum is excluded, equal bounds give the minimum.
struct GiftBounds {
  int32_t minMoney = 0, maxMoney = 0;
  int32_t minFruits = 0, maxFruits = 0;
};

enum class SynthWave { Sine, Square, Triangle, Saw, Noise };

// One synthesised tone. In a note track the note sets the frequency and the tone may ring past its beat.
struct SynthTone {
  SynthWave wave = SynthWave::Sine;
  float frequency = 440;  // Hz at the start
  float duration = 0.1f;  // seconds, release included
  float attack = 0.01f, decay = 0.05f, sustain = 0.6f, release = 0.05f;  // seconds, sustain is a level 0..1
  float slide = 0;         // Hz per second, added to the frequency as the tone plays
  float vibratoDepth = 0;  // Hz
  float vibratoRate = 0;   // cycles per second
  float noise = 0;         // share of white noise mixed in, 0..1
  float volume = 1;        // 0..1
};

// A line of notes ("C4", "F#5", "Bb3"; "-" is a rest), each lasting `beats` beats.
struct NoteTrack {
  SynthTone instrument;
  std::vector<std::string> notes;
  float beats = 1;
};

// One alternative clip of a sound: a recorded file, a single tone, or note tracks played together.
struct SoundClipDefinition {
  std::string file;  // a WAV/OGG file; empty (or missing on disk) means the synthesised form is used
  SynthTone tone;    // used when there are no tracks
  float tempo = 0;   // beats per minute of the tracks
  std::vector<NoteTrack> tracks;

  bool IsPattern() const { return !tracks.empty(); }
};

// The content form of a sound asset: its clips and playback settings, with the sound asset's defaults.
struct SoundDefinition {
  enum class Loop { NoLoop, Random, LoopSelected };

  std::string name;
  std::vector<SoundClipDefinition> clips;
  float volume = 0;
  float pitch = 1;
  bool randomizePitch = false;
  float pitchRange = 0.2f;
  Loop loop = Loop::NoLoop;
  float waitBeforeNextRandom = 1;
  bool interruptible = true;
  bool stopOnPause = true;
};

// The frequency in Hz of a note name such as "A4" (440), "C#5" or "Bb3"; none for a rest or anything else.
std::optional<float> NoteFrequency(std::string_view note);

// The localisation keys of the customers' phrases.
struct ClientPhraseKeys {
  std::vector<std::string> phrases;  // order phrases; their texts hold "[JUICE]"
  std::vector<std::string> happyGoodByePhrases;
  std::vector<std::string> normalGoodByePhrases;
  std::vector<std::string> angryGoodByePhrases;
  std::vector<std::string> timeOutPhrases;
};

// Scene values of the components that the content configures. Sound fields name entries of the sounds.
struct Tuning {
  struct {
    Vector2 force{0, 500};
    float minTorque = -100, maxTorque = 100;
    float timerRequired = 1;
    std::string throwSound;
  } spawner;
  struct {
    Vector2 forceMin{0, 500}, forceMax{0, 500};
    float minTorque = -100, maxTorque = 100;
    float splatterOffset = 0;
    std::string slashSound;
  } onSlice;
  struct {
    float juiceAppearInSeconds = 2;
    std::string blendSound;
    std::string hazzardsTexture;  // laid over the juice of an order that took in hazards
  } mixer;
  struct {
    float maxCapacity = 3.5f;
  } glass;
  struct {
    float waveDuration = 0;
    float waveLenght = 2;
    Vector2 scrollSpeed{0, 0};
  } wave;
  struct {
    float timeBeforeLeave = 3;
    std::string happySound, angrySound;
  } orderUI;
  struct {
    float maximum = 1;
  } satisfactionMeter;
  struct {
    std::string oneStar, twoStar, threeStar;
  } endLevelPopup;
  struct {
    std::string music, clickNextSound, clickPrevSound, checkSound, toggleSound;
    std::vector<std::string> startSounds;
  } audioManager;
  struct AudioTriggerValues {
    int32_t playNumber = 1;
    float recoverSoundAfter = 40;
    std::string sound;
  };
  AudioTriggerValues audioTrigger;         // the blender's rim: pieces falling into the jar
  AudioTriggerValues counterAudioTrigger;  // the counter's top: pieces landing beside the blender
  struct {
    std::string sound;
  } playAudioOnEnable;
  // The blender's vibration when mixing starts: the pattern text for phones that take Apple's haptic and
  // audio pattern format, the step pattern for other phones, and the rumble for game controllers.
  struct {
    std::string AHAPFile;
    HapticPattern waveForm;
    HapticPattern rumbleWaveForm;
  } mixerHaptics;
};

// Everything the content files hold, checked. Recipes are not moved after loading, so orders may point
// at them for as long as the content lives.
struct GameContent {
  std::vector<FruitDefinition> fruits;  // in file order, each kind at most once
  std::vector<HazardDefinition> hazards;
  // The session's catalogue records, one per fruit definition; fruitPrefab is filled by the scene builder.
  std::vector<FruitLimit> limits;
  std::vector<FruitMeter> fruitsSprites;
  std::vector<FruitObject> fruitObjects;
  Recipe day1recipe, day2recipe;
  std::vector<RecipeDificulty> recipes;  // five bands, band level N is entry N - 1
  std::vector<ShopOffer> offers;
  GiftBounds gift;
  std::vector<SoundDefinition> sounds;
  ClientPhraseKeys phrases;
  Tuning tuning;

  // The catalogue entry of a kind; none when the catalogue lacks it.
  const FruitDefinition* Fruit(FruitType kind) const;
  // The sound of that name; none when there is no such sound.
  const SoundDefinition* Sound(std::string_view name) const;
};

}  // namespace jb
