// The text translators: a label beside a translator shows its key's text in the current language, written
// when the label first becomes active.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "i18n/I18n.h"
#include "localisation/I18nLegacyTextTranslator.h"
#include "localisation/I18nTMPTextTranslator.h"
#include "platform/device/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

namespace fs = std::filesystem;

// A device in Spanish with no stored choice, and tables of our own.
class Translators : public ::testing::Test {
 protected:
  // The tables, the asset root and the device language must be in place before a test steps the
  // world, because the translators look their texts up during a step. The closing Reset makes the
  // first of those lookups choose the language, which gives "es".
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("translators_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "I18n");
    std::ofstream(root_ / "I18n" / "en.txt") << "play=Play\nshop_title=Fruit shop\n";
    std::ofstream(root_ / "I18n" / "es.txt") << "play=Jugar\nshop_title=Frutería\n";
    savedRoot_ = Resources::assetRoot();
    Resources::SetAssetRoot(root_.string());
    DeviceInfo::OverrideSystemLanguage("Spanish");
    I18n::Reset();
  }
  // Runs while world and its labels still exist, since members are destroyed only after TearDown.
  void TearDown() override {
    I18n::Reset();
    DeviceInfo::OverrideSystemLanguage(std::nullopt);
    Resources::SetAssetRoot(savedRoot_);
    fs::remove_all(root_);
  }

  // A label of the kind (or none) on an object, with a translator of the other or the same kind.
  template <class Label, class Translator>
  static Label* Labelled(Scene& s, const char* name, const std::string& key, bool active = true) {
    // An object created inactive gets its components while inactive, which is what the test of
    // late activation relies on.
    GameObject& obj = s.Create({.name = name, .active = active});
    obj.AddComponent<RectTransform>();
    Label& label = obj.AddComponent<Label>();
    // A marker no table contains, so a label that was never written can be told from one that was.
    label.text = "unchanged";
    // The key is set only after the component has been added, so the translator has to read it
    // later, when it writes the label. The scene owns the label, and the returned pointer is good
    // only while the object lives.
    obj.AddComponent<Translator>().textId = key;
    return &label;
  }

  SteppedScene world;

 private:
  fs::path root_;
  std::string savedRoot_;
};

// A translator writes only to its own kind of label, and the two mismatched pairs keep their
// marker. "PLAY " is folded like any other key, but "ISOCode" is matched exactly and answers with
// the language code, so "isocode" is an ordinary missing key.
TEST_F(Translators, EachKindWritesItsKeysTextIntoItsOwnKindOfLabel) {
  struct Case {
    const char* what;
    // Rich labels are held through this type as well. That a rich label is also a TextLabel does
    // not make the plain translator accept it, as the "Wrong1" case shows.
    TextLabel* label;
    const char* shown;
  };
  Scene& s = world.scene();
  // The objects are created while this array is being filled, so they all exist before the single
  // step that writes them.
  const Case cases[] = {
      {"rich label", Labelled<RichTextLabel, I18nTMPTextTranslator>(s, "Rich", "shop_title"), "Frutería"},
      {"plain label", Labelled<TextLabel, I18nLegacyTextTranslator>(s, "Plain", "PLAY "), "Jugar"},
      {"language code", Labelled<TextLabel, I18nLegacyTextTranslator>(s, "Code", "ISOCode"), "es"},
      {"language code, rich", Labelled<RichTextLabel, I18nTMPTextTranslator>(s, "RichCode", "ISOCode"), "es"},
      {"the code's key is case-sensitive", Labelled<TextLabel, I18nLegacyTextTranslator>(s, "Lower", "isocode"),
       "isocode"},
      {"missing key", Labelled<TextLabel, I18nLegacyTextTranslator>(s, "Missing", " No_Such_Key "), "no_such_key"},
      {"plain translator on a rich label", Labelled<RichTextLabel, I18nLegacyTextTranslator>(s, "Wrong1", "play"),
       "unchanged"},
      {"rich translator on a plain label", Labelled<TextLabel, I18nTMPTextTranslator>(s, "Wrong2", "play"),
       "unchanged"},
  };
  world.Step();
  for (const Case& c : cases) EXPECT_EQ(c.label->text, c.shown) << c.what;
}

// The pointer to the label stays null after the step, and a direct call to SetText must cope with
// that. The last two calls have no expectation, as returning normally is the whole check.
TEST_F(Translators, WithoutALabelNothingHappens) {
  Scene& s = world.scene();
  I18nLegacyTextTranslator& plain = s.Create({.name = "Bare"}).AddComponent<I18nLegacyTextTranslator>();
  plain.textId = "play";
  I18nTMPTextTranslator& rich = s.Create({.name = "BareRich"}).AddComponent<I18nTMPTextTranslator>();
  rich.textId = "play";
  world.Step();
  EXPECT_FALSE(plain.text);
  EXPECT_FALSE(rich.text);
  plain.SetText();
  rich.SetText();
}

TEST_F(Translators, AnInactiveLabelIsWrittenWhenItFirstBecomesActiveInTheLanguageOfThatMoment) {
  Scene& s = world.scene();
  TextLabel* label = Labelled<TextLabel, I18nLegacyTextTranslator>(s, "Later", "play", /*active=*/false);
  world.Step(3);
  EXPECT_EQ(label->text, "unchanged");
  // Changed while the label is still inactive: a text looked up at creation would be "Jugar", so
  // the "Play" expected below proves that the lookup waits for activation.
  I18n::SetLanguage("en");
  label->gameObject().SetActive(true);
  world.Step();
  EXPECT_EQ(label->text, "Play");

  // Written once: a later change of language leaves it until someone asks again.
  I18n::SetLanguage("es");
  // Switching the object off and on is not a first activation, so the English text stays although
  // the language is now Spanish.
  label->gameObject().SetActive(false);
  label->gameObject().SetActive(true);
  world.Step();
  EXPECT_EQ(label->text, "Play");
  // A direct call looks the key up again at once, in the current language and without waiting for
  // a step.
  label->GetComponent<I18nLegacyTextTranslator>()->SetText();
  EXPECT_EQ(label->text, "Jugar");
}

}  // namespace
}  // namespace jb::test
