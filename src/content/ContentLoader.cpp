#include "content/ContentLoader.h"

// Sections: file access | fruits.json | recipes.json | shop.json | sounds.json | phrases.json |
// tuning.json | Load

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "content/ContentReader.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"

namespace jb {

using nlohmann::json;
using Rule = NumberRule;

namespace {

// The money from which the session's buy-fruit prompt opens (and below which the out-of-money prompt does).
constexpr float kBuyPromptMoney = 10;

// Upper bounds of the content's values: far above anything the game is tuned for, low enough that no sum,
// count-down or synthesised sound runs away. A customer pays coin by coin, so a price no float can step down
// from would be paid forever.
constexpr double kMaxPrice = 1000;            // money, recipes and offers
constexpr double kMaxFruitAmount = 1000;      // blender units: a fruit's maxValue, a glass
constexpr double kMaxFruitsGiven = 1000000;   // fruit counts: an offer, the gift
constexpr double kMaxMoneyGiven = 1000000;    // the gift's money
constexpr double kMaxMass = 1000;             // physics mass of a fruit or hazard
constexpr double kMaxDamage = 1000;
constexpr double kMaxForce = 100000;          // each axis of a force, and torques
constexpr double kMaxDistance = 1000;         // world units: outlines, offsets, scroll speeds
constexpr double kMaxSeconds = 3600;          // timers and waits
constexpr double kMaxSoundSeconds = 60;       // one synthesised tone and its envelope
constexpr double kMaxBeats = 64;              // one note of a pattern
constexpr double kMaxPatternSeconds = 120;    // a whole pattern, as long as a recorded clip may be
constexpr size_t kMaxTracks = 16;             // tracks of a pattern, each rendered on its own
constexpr double kMaxTempo = 2000;            // beats a minute
constexpr double kMaxFrequency = 24000;       // Hz
constexpr double kMaxMilliseconds = 60000;    // one step of a vibration pattern
constexpr double kMaxCount = 1000000;         // plays of a sound

// ---- file access -------------------------------------------------------------------------------

class Loading {
 public:
  // Keeps references, so the functions and the root string must outlive this object; in Load they
  // are the loader's members and a local declared before it.
  Loading(const ContentLoader::ReadFile& read, const ContentLoader::FileExists& exists, const std::string& root)
      : read_(read), exists_(exists), root_(root) {}

  // A content file as messages name it: below the asset folder the loader was given.
  std::string Shown(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  // A content file has no substitute, unlike art: if it cannot be read, the whole load ends here.
  // The text is parsed under its shown name, so that messages can point to the file.
  json Open(std::string_view relative) const {
    auto text = read_(relative);
    if (!text) throw ContentFault(Shown(relative) + ": file not found");
    return ContentReader::Parse(*text, Shown(relative));
  }

  // An art file that is missing, or whose path leaves the asset folder, warns and gives the fallback picture.
  std::string Art(const ContentReader& at, std::string_view key) const {
    std::string path = at.Text(key);
    // Tested before exists_, so a path that leaves the folder is not looked up at all. The
    // fallback itself is returned unchecked.
    if (!Resources::IsInside(path)) {
      Log::Warning(at.Locate(key), ": art file \"", path, "\" is outside the asset folder; using ", kFallbackArt);
      path = std::string(kFallbackArt);
    } else if (!exists_(path)) {
      Log::Warning(at.Locate(key), ": art file \"", path, "\" not found; using ", kFallbackArt);
      path = std::string(kFallbackArt);
    }
    return path;
  }

  // ---- fruits.json -----------------------------------------------------------------------------

  void Fruits(GameContent& c) const {
    const json doc = Open(ContentLoader::kFruitsFile);
    const ContentReader top(doc, Shown(ContentLoader::kFruitsFile));
    std::set<FruitType> seen;
    for (const auto& e : top.Entries("fruits", "kind", 1)) {
      FruitDefinition f;
      f.kind = Kind(e, "kind");
      // insert reports false for a kind already in the set, so a second entry of the same fruit
      // ends the load. Recipes look up their fruit by kind, which a double entry would make
      // ambiguous.
      if (!seen.insert(f.kind).second) e.Fail("kind", "\"" + std::string(FruitTypeName(f.kind)) + "\" is listed twice");
      f.art = Art(e, "art");
      f.color = e.Colour("color");
      f.mass = e.Real("mass", Rule::Above(0).AtMost(kMaxMass));
      f.outline = e.Outline("outline", kMaxDistance);
      f.maxValue = e.Real("maxValue", Rule::Above(0).AtMost(kMaxFruitAmount));
      f.meterIcon = Art(e, "meterIcon");
      f.juiceTexture = Art(e, "juiceTexture");
      f.isTextured = e.Boolean("isTextured");
      f.sliceEffect = e.Text("sliceEffect");
      c.fruits.push_back(std::move(f));
    }
    std::set<std::string> names;
    for (const auto& e : top.Entries("hazards", "name", 1)) {
      HazardDefinition h;
      h.name = e.Text("name");
      if (!names.insert(h.name).second) e.Fail("name", "is used by another hazard");
      h.art = Art(e, "art");
      h.color = e.Colour("color");
      h.mass = e.Real("mass", Rule::Above(0).AtMost(kMaxMass));
      h.outline = e.Outline("outline", kMaxDistance);
      h.damage = e.Real("damage", Rule::AtLeast(0).AtMost(kMaxDamage));
      c.hazards.push_back(std::move(h));
    }
    // Derives three lookup lists from the finished catalogue, one entry per fruit in file order,
    // so limits, meter icons and juice textures cannot disagree with it. fruitObjects is the kind
    // of list that Mixer::ComposeJuicePicture searches for a fruit's texture and isTextured.
    for (const auto& f : c.fruits) {
      c.limits.push_back({f.kind, f.maxValue});
      c.fruitsSprites.push_back({f.kind, f.meterIcon});
      c.fruitObjects.push_back({.fruitType = f.kind,
                                .prefabName = std::string(FruitTypeName(f.kind)),
                                .fruitPrefab = nullptr,
                                .fruitTexture = f.juiceTexture,
                                .isTextured = f.isTextured});
    }
  }

  static FruitType Kind(const ContentReader& at, std::string_view key) {
    const std::string name = at.Text(key);
    // FruitType also has the value Hazzard, which is refused here like an unknown name, so that
    // neither the catalogue nor a recipe can list a hazard as a fruit. Fail must not return: the
    // value is dereferenced right after it.
    auto kind = FruitTypeFromName(name);
    if (!kind || *kind == FruitType::Hazzard)
      at.Fail(key, "\"" + name + "\" is not a fruit kind (ManzanaRoja, ManzanaVerde, Mango, Arandano, Durazno, "
                   "Frutilla, Sandia, Banana, Naranja, Cereza, Uvas, Pera, Hielo, Limon, Kiwi)");
    return *kind;
  }

  // ---- recipes.json ----------------------------------------------------------------------------

  void Recipes(GameContent& c) const {
    const json doc = Open(ContentLoader::kRecipesFile);
    const ContentReader top(doc, Shown(ContentLoader::kRecipesFile));
    c.day1recipe = ReadRecipe(top.Entry("day1recipe", "name"), c);
    c.day2recipe = ReadRecipe(top.Entry("day2recipe", "name"), c);
    const auto bands = top.Entries("bands", "", 5);
    // Reading asks for 5 entries and this check settles the exact number, so a sixth band is
    // refused too.
    if (bands.size() != 5) top.Fail("bands", "must hold exactly 5 difficulty bands");
    for (const auto& band : bands) {
      RecipeDificulty d;
      for (const auto& r : band.Entries("recipes", "name", 1)) d.recipes.push_back(ReadRecipe(r, c));
      c.recipes.push_back(std::move(d));
    }
  }

  static Recipe ReadRecipe(const ContentReader& e, const GameContent& c) {
    Recipe r;
    r.name = e.Text("name");
    r.price = e.Real("price", Rule::Above(0).AtMost(kMaxPrice));
    r.dificulty = e.IntegerOr("dificulty", 1, Rule::AtLeast(0));
    r.Loked = e.BooleanOr("Loked", true);
    float total = 0;
    const auto parts = e.Objects("fruits", 1);
    // Each accepted part adds one entry to r.fruitAmmounts, so at part i the list holds the parts
    // 0 to i - 1 and index j means the same in both.
    for (size_t i = 0; i < parts.size(); ++i) {
      const ContentReader& p = parts[i];
      FruitAmmount a{Kind(p, "fruit"), p.Real("ammount", Rule::Above(0))};
      for (size_t j = 0; j < i; ++j)
        if (r.fruitAmmounts[j].fruit == a.fruit) p.Fail("fruit", "is listed twice in the recipe");
      const FruitDefinition* def = c.Fruit(a.fruit);
      if (!def) p.Fail("fruit", "\"" + std::string(FruitTypeName(a.fruit)) + "\" has no entry in the fruit catalogue");
      // Strictly below: with a maxValue of 3, an amount of 3 is refused and 2.9 passes.
      if (a.ammount >= def->maxValue) {
        std::ostringstream why;
        why << "must be below the maxValue " << def->maxValue << " of " << FruitTypeName(a.fruit);
        p.Fail("ammount", why.str());
      }
      total += a.ammount;
      r.fruitAmmounts.push_back(a);
    }
    // The tolerance of 0.0001 absorbs float rounding in the sum: ten steps of 0.1 can add up to
    // 1.0000001, which must not fail a limit of 1. Totals equal to either limit are allowed.
    if (total < kMixThreshold - 1e-4f || total > kFullBlender + 1e-4f) {
      std::ostringstream why;
      why << "the targets add up to " << total << "; a drink needs " << kMixThreshold << " to " << kFullBlender;
      e.Fail("fruits", why.str());
    }
    return r;
  }

  // ---- shop.json -------------------------------------------------------------------------------

  void Shop(GameContent& c) const {
    const json doc = Open(ContentLoader::kShopFile);
    const ContentReader top(doc, Shown(ContentLoader::kShopFile));
    for (const auto& e : top.Entries("offers", "name", 1)) {
      c.offers.push_back({e.Text("name"), e.Integer("ammount", Rule::Above(0).AtMost(kMaxFruitsGiven)),
                          e.Real("price", Rule::Above(0).AtMost(kMaxPrice))});
    }
    // The buy-fruit prompt opens from a money of 10: some offer must be within that, or the prompt leads
    // into a shop where nothing can be bought.
    float cheapest = c.offers.front().price;
    for (const ShopOffer& offer : c.offers) cheapest = std::min(cheapest, offer.price);
    // A cheapest price of exactly 10 passes and 10.5 fails; dearer offers beside it do not matter.
    if (cheapest > kBuyPromptMoney) {
      std::ostringstream why;
      why << "the cheapest offer costs " << cheapest << ", above the " << kBuyPromptMoney
          << " from which the buy-fruit prompt opens";
      top.Fail("offers", why.str());
    }
    const ContentReader g = top.Entry("gift");
    // Each minimum is read before its maximum because it serves as the lower bound there: minMoney
    // 5 with maxMoney 3 is refused, while equal values are allowed.
    c.gift.minMoney = g.Integer("minMoney", Rule::AtLeast(0).AtMost(kMaxMoneyGiven));
    c.gift.maxMoney = g.Integer("maxMoney", Rule::AtLeast(c.gift.minMoney).AtMost(kMaxMoneyGiven));
    c.gift.minFruits = g.Integer("minFruits", Rule::AtLeast(0).AtMost(kMaxFruitsGiven));
    c.gift.maxFruits = g.Integer("maxFruits", Rule::AtLeast(c.gift.minFruits).AtMost(kMaxFruitsGiven));
  }

  // ---- sounds.json -----------------------------------------------------------------------------

  void Sounds(GameContent& c) const {
    const json doc = Open(ContentLoader::kSoundsFile);
    const ContentReader top(doc, Shown(ContentLoader::kSoundsFile));
    for (const auto& e : top.Entries("sounds", "name", 1)) {
      SoundDefinition s;
      s.name = e.Text("name");
      // Searches the sounds accepted so far; s joins them at the end of the loop body, so a match
      // means an earlier entry took the name.
      if (c.Sound(s.name)) e.Fail("name", "is used by another sound");
      for (const auto& clip : e.Objects("clips", 1)) s.clips.push_back(Clip(clip));
      s.volume = e.Real("volume", Rule::Between(0, 1));
      s.pitch = e.RealOr("pitch", 1, Rule::Above(0));
      s.randomizePitch = e.BooleanOr("randomizePitch", false);
      s.pitchRange = e.RealOr("pitchRange", 0.2f, Rule::AtLeast(0));
      // A pitch of 1 with the default range of 0.2 goes down to 0.8. A pitch of 0.1 with that
      // range would reach -0.1 and fails, even if the file leaves pitchRange out. Without
      // randomizePitch the range is not checked against the pitch.
      if (s.randomizePitch && s.pitch - s.pitchRange <= 0) e.Fail("pitchRange", "must leave the lowest pitch above 0");
      s.loop = Loop(e);
      s.waitBeforeNextRandom = e.RealOr("waitBeforeNextRandom", 1, Rule::AtLeast(0).AtMost(kMaxSeconds));
      s.interruptible = e.BooleanOr("interruptible", true);
      s.stopOnPause = e.BooleanOr("stopOnPause", true);
      c.sounds.push_back(std::move(s));
    }
  }

  static SoundDefinition::Loop Loop(const ContentReader& e) {
    // A missing key means NoLoop; a word other than the three fails rather than falling back, so a
    // misspelling is noticed.
    if (!e.Has("loop")) return SoundDefinition::Loop::NoLoop;
    const std::string name = e.Text("loop");
    if (name == "NoLoop") return SoundDefinition::Loop::NoLoop;
    if (name == "Random") return SoundDefinition::Loop::Random;
    if (name == "LoopSelected") return SoundDefinition::Loop::LoopSelected;
    e.Fail("loop", "must be \"NoLoop\", \"Random\" or \"LoopSelected\"");
  }

  SoundClipDefinition Clip(const ContentReader& at) const {
    SoundClipDefinition clip;
    if (at.Has("file")) {
      clip.file = at.Text("file");
      if (!Resources::IsInside(clip.file)) {
        Log::Warning(at.Locate("file"), ": sound file \"", clip.file,
                     "\" is outside the asset folder; the synthesised sound is used");
        clip.file.clear();
      } else if (!exists_(clip.file)) {
        Log::Warning(at.Locate("file"), ": sound file \"", clip.file, "\" not found; the synthesised sound is used");
        clip.file.clear();
      }
    }
    if (at.Has("tracks")) {
      clip.tempo = at.Real("tempo", Rule::Above(0).AtMost(kMaxTempo));
      for (const auto& t : at.Objects("tracks", 1, kMaxTracks)) {
        NoteTrack track;
        track.instrument = Tone(t.Object("instrument"), /*pitched=*/false);
        std::istringstream notes(t.Text("notes"));
        for (std::string note; notes >> note;) {
          if (note != "-" && !NoteFrequency(note))
            t.Fail("notes", "\"" + note + "\" is not a note (such as C4, F#5, Bb3) or a rest \"-\"");
          track.notes.push_back(note);
        }
        track.beats = t.Real("beats", Rule::Above(0).AtMost(kMaxBeats));
        // The whole track is rendered before it plays: its length is bounded here, not found at run time.
        const double seconds = static_cast<double>(track.notes.size()) * track.beats * 60.0 / clip.tempo;
        if (!(seconds <= kMaxPatternSeconds)) {
          std::ostringstream why;
          why << "lasts " << seconds << " s (" << track.notes.size() << " notes of " << track.beats << " beats at "
              << clip.tempo << " beats a minute), above the " << kMaxPatternSeconds << " s a pattern may";
          t.Fail("notes", why.str());
        }
        clip.tracks.push_back(std::move(track));
      }
    } else if (clip.file.empty() || at.Has("wave")) {
      // A clip without a file, or whose file is missing, must say how to synthesise it.
      clip.tone = Tone(at, /*pitched=*/true);
    }
    return clip;
  }

  static SynthTone Tone(const ContentReader& at, bool pitched) {
    SynthTone t;
    const std::string wave = at.Text("wave");
    if (wave == "sine") t.wave = SynthWave::Sine;
    else if (wave == "square") t.wave = SynthWave::Square;
    else if (wave == "triangle") t.wave = SynthWave::Triangle;
    else if (wave == "saw") t.wave = SynthWave::Saw;
    else if (wave == "noise") t.wave = SynthWave::Noise;
    else at.Fail("wave", "must be \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\"");
    // A single tone has to sound at its own frequency, so 0 is refused, except for noise. As a
    // track's instrument the same sine with frequency 0 passes.
    const bool needsPitch = pitched && t.wave != SynthWave::Noise;
    t.frequency = at.Real("frequency", (needsPitch ? Rule::Above(0) : Rule::AtLeast(0)).AtMost(kMaxFrequency));
    t.duration = at.Real("duration", Rule::Above(0).AtMost(kMaxSoundSeconds));
    const ContentReader env = at.Object("envelope");
    // Attack, decay and release are each bounded on their own, not as a sum or against the
    // duration; sustain is a level from 0 to 1, not a time.
    t.attack = env.Real("attack", Rule::AtLeast(0).AtMost(kMaxSoundSeconds));
    t.decay = env.Real("decay", Rule::AtLeast(0).AtMost(kMaxSoundSeconds));
    t.sustain = env.Real("sustain", Rule::Between(0, 1));
    t.release = env.Real("release", Rule::AtLeast(0).AtMost(kMaxSoundSeconds));
    t.slide = at.Real("slide");
    const ContentReader vib = at.Object("vibrato");
    t.vibratoDepth = vib.Real("depth", Rule::AtLeast(0));
    t.vibratoRate = vib.Real("rate", Rule::AtLeast(0));
    t.noise = at.Real("noise", Rule::Between(0, 1));
    t.volume = at.Real("volume", Rule::Between(0, 1));
    return t;
  }

  // ---- phrases.json ----------------------------------------------------------------------------

  void Phrases(GameContent& c) const {
    // Nothing here refers to other content, and the other readers do not look at the phrases, so
    // this step's place in Load's order is free.
    const json doc = Open(ContentLoader::kPhrasesFile);
    const ContentReader top(doc, Shown(ContentLoader::kPhrasesFile));
    c.phrases.phrases = top.Texts("phrases", 1);
    c.phrases.happyGoodByePhrases = top.Texts("happyGoodByePhrases", 1);
    c.phrases.normalGoodByePhrases = top.Texts("normalGoodByePhrases", 1);
    c.phrases.angryGoodByePhrases = top.Texts("angryGoodByePhrases", 1);
    c.phrases.timeOutPhrases = top.Texts("timeOutPhrases", 1);
  }

  // ---- tuning.json -----------------------------------------------------------------------------

  void TuningValues(GameContent& c) const {
    // Every sound named below is looked up in c, which therefore has to hold the sounds by now.
    // Each group of values has its own entry in the document.
    const json doc = Open(ContentLoader::kTuningFile);
    const ContentReader top(doc, Shown(ContentLoader::kTuningFile));
    Tuning& t = c.tuning;

    const ContentReader sp = top.Entry("spawner");
    t.spawner.force = sp.Vector("force", kMaxForce);
    t.spawner.minTorque = sp.Real("minTorque", Rule::Between(-kMaxForce, kMaxForce));
    t.spawner.maxTorque = sp.Real("maxTorque", Rule::AtLeast(t.spawner.minTorque).AtMost(kMaxForce));
    t.spawner.timerRequired = sp.Real("timerRequired", Rule::AtLeast(0).AtMost(kMaxSeconds));
    t.spawner.throwSound = SoundName(sp, "throwSound", c);

    const ContentReader os = top.Entry("onSlice");
    t.onSlice.forceMin = os.Vector("forceMin", kMaxForce);
    t.onSlice.forceMax = os.Vector("forceMax", kMaxForce);
    // The vectors are read independently of each other, so their order is checked here: forceMin
    // (-1, 2) with forceMax (1, 1) fails on y.
    if (t.onSlice.forceMax.x < t.onSlice.forceMin.x || t.onSlice.forceMax.y < t.onSlice.forceMin.y)
      os.Fail("forceMax", "must be at least forceMin on both axes");
    t.onSlice.minTorque = os.Real("minTorque", Rule::Between(-kMaxForce, kMaxForce));
    t.onSlice.maxTorque = os.Real("maxTorque", Rule::AtLeast(t.onSlice.minTorque).AtMost(kMaxForce));
    t.onSlice.splatterOffset = os.Real("splatterOffset", Rule::Between(-kMaxDistance, kMaxDistance));
    t.onSlice.slashSound = SoundName(os, "slashSound", c);

    const ContentReader mx = top.Entry("mixer");
    // Must be above 0: the blender divides the frame time by this number to get its progress.
    t.mixer.juiceAppearInSeconds = mx.Real("juiceAppearInSeconds", Rule::Above(0).AtMost(kMaxSeconds));
    t.mixer.blendSound = SoundName(mx, "blendSound", c);
    t.mixer.hazzardsTexture = Art(mx, "hazzardsTexture");

    t.glass.maxCapacity = top.Entry("glass").Real("maxCapacity", Rule::Above(0).AtMost(kMaxFruitAmount));

    const ContentReader wv = top.Entry("wave");
    // 0 is allowed and stops the wave, whose phase grows by game time multiplied by this value.
    t.wave.waveDuration = wv.Real("waveDuration", Rule::AtLeast(0).AtMost(kMaxSeconds));
    t.wave.waveLenght = wv.Real("waveLenght", Rule::AtLeast(0));
    t.wave.scrollSpeed = wv.Vector("scrollSpeed", kMaxDistance);

    const ContentReader ou = top.Entry("orderUI");
    t.orderUI.timeBeforeLeave = ou.Real("timeBeforeLeave", Rule::AtLeast(0).AtMost(kMaxSeconds));
    t.orderUI.happySound = SoundName(ou, "happySound", c);
    t.orderUI.angrySound = SoundName(ou, "angrySound", c);

    t.satisfactionMeter.maximum = top.Entry("satisfactionMeter").Real("maximum", Rule::Above(0));

    const ContentReader el = top.Entry("endLevelPopup");
    t.endLevelPopup.oneStar = SoundName(el, "oneStar", c);
    t.endLevelPopup.twoStar = SoundName(el, "twoStar", c);
    t.endLevelPopup.threeStar = SoundName(el, "threeStar", c);

    const ContentReader am = top.Entry("audioManager");
    t.audioManager.music = SoundName(am, "music", c);
    t.audioManager.clickNextSound = SoundName(am, "clickNextSound", c);
    t.audioManager.clickPrevSound = SoundName(am, "clickPrevSound", c);
    t.audioManager.checkSound = SoundName(am, "checkSound", c);
    t.audioManager.toggleSound = SoundName(am, "toggleSound", c);
    // A list of names, so each is checked in the loop below and the message carries its index, as
    // in startSounds[2]; an empty list passes that loop.
    t.audioManager.startSounds = am.Texts("startSounds");
    for (size_t i = 0; i < t.audioManager.startSounds.size(); ++i)
      if (!c.Sound(t.audioManager.startSounds[i]))
        am.Fail("startSounds[" + std::to_string(i) + "]",
                "\"" + t.audioManager.startSounds[i] + "\" is not a sound of " + Shown(ContentLoader::kSoundsFile));

    for (auto [key, values] : {std::pair{"audioTrigger", &t.audioTrigger},
                               std::pair{"counterAudioTrigger", &t.counterAudioTrigger}}) {
      const ContentReader at = top.Entry(key);
      values->playNumber = at.Integer("playNumber", Rule::AtLeast(0).AtMost(kMaxCount));
      values->recoverSoundAfter = at.Real("recoverSoundAfter", Rule::AtLeast(0).AtMost(kMaxSeconds));
      values->sound = SoundName(at, "sound", c);
    }

    t.playAudioOnEnable.sound = SoundName(top.Entry("playAudioOnEnable"), "sound", c);

    const ContentReader hp = top.Entry("mixerHaptics");
    const ContentReader ahap = hp.Object("ahap");
    // The result is dropped: the call is made for its check that Pattern is a usable list of
    // objects.
    ahap.Objects("Pattern", 1);
    // The object is kept as JSON text. dump writes it anew, without the file's white space and
    // with the keys in alphabetical order, so it need not match the source character by character.
    t.mixerHaptics.AHAPFile = ahap.value().dump();
    t.mixerHaptics.waveForm = Pattern(hp.Object("waveForm"), /*rumble=*/false);
    t.mixerHaptics.rumbleWaveForm = Pattern(hp.Object("rumbleWaveForm"), /*rumble=*/true);
  }

  // Steps in milliseconds with one amplitude (0 to 255) each; a rumble has a second list for its
  // high-frequency motor.
  static HapticPattern Pattern(const ContentReader& at, bool rumble) {
    HapticPattern p;
    for (int32_t ms : at.Integers("timings", Rule::AtLeast(0).AtMost(kMaxMilliseconds), 1)) p.timings.push_back(ms);
    p.amplitudes = at.Integers("amplitudes", Rule::Between(0, 255));
    // The two lists belong together step by step: 3 timings with 2 amplitudes would leave the last
    // step without a strength.
    if (p.amplitudes.size() != p.timings.size()) at.Fail("amplitudes", "must hold one entry per timing");
    if (rumble) {
      p.highAmplitudes = at.Integers("highAmplitudes", Rule::Between(0, 255));
      if (p.highAmplitudes.size() != p.timings.size()) at.Fail("highAmplitudes", "must hold one entry per timing");
    }
    return p;
  }

  // Checks that the name exists and returns the name, not the sound. Before Sounds has run, any
  // name would fail.
  std::string SoundName(const ContentReader& at, std::string_view key, const GameContent& c) const {
    std::string name = at.Text(key);
    if (!c.Sound(name)) at.Fail(key, "\"" + name + "\" is not a sound of " + Shown(ContentLoader::kSoundsFile));
    return name;
  }

 private:
  const ContentLoader::ReadFile& read_;
  const ContentLoader::FileExists& exists_;
  const std::string& root_;
};

}  // namespace

// ---- Load ----------------------------------------------------------------------------------------

ContentLoader::ContentLoader() : ContentLoader(Resources::ReadFile, Resources::Exists, {}) { fromResources_ = true; }

// The default constructor passes the platform's own functions here and then sets fromResources_,
// which makes Load take the root from Resources. A root given here serves the messages, while
// reading goes through the two functions.
ContentLoader::ContentLoader(ReadFile read, FileExists exists, std::string shownRoot)
    : read_(std::move(read)), exists_(std::move(exists)), shownRoot_(std::move(shownRoot)) {}

ContentResult ContentLoader::Load() const {
  // The asset folder is read when loading, so an --assets given after construction is the one named.
  const std::string root = fromResources_ ? Resources::assetRoot() : shownRoot_;
  if (fromResources_) {
    // The error_code form of is_directory does not throw, and an error counts as no directory.
    // Checking first names the missing folder itself, where the first reader would otherwise
    // report its own file as not found.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return {nullptr, "the asset folder " + root + " does not exist"};
  }
  // Filled step by step but handed out after the last reader; on a fault it is destroyed with
  // whatever it held, so no caller sees half a catalogue.
  auto content = std::make_unique<GameContent>();
  try {
    const Loading loading(read_, exists_, root);
    loading.Fruits(*content);
    loading.Recipes(*content);
    loading.Shop(*content);
    loading.Sounds(*content);
    loading.Phrases(*content);
    loading.TuningValues(*content);
  } catch (const ContentFault& fault) {
    return {nullptr, fault.what()};
  } catch (const nlohmann::json::exception& e) {
    // A conversion the checks above did not foresee; still a fault of the content, not a crash.
    return {nullptr, root + "/content: " + e.what()};
  }
  // Success is a non-null content with an empty message, the reverse of the failures above.
  return {std::move(content), {}};
}

}  // namespace jb
