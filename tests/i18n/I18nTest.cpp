// I18n: the table format, the choice of language, and the fallbacks when a table is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "i18n/I18n.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

TEST(I18nFormat, LinesBecomeEntriesByTheTableRules) {
  const struct {
    const char* what;
    const char* text;
    I18n::Table expected;
  } cases[] = {
      {"key in mixed case with spaces, text with spaces", "  Menu_Play  =  Play now  \n", {{"menu_play", "Play now"}}},
      {"backslash n between words is a line break", "two=first\\nsecond\n", {{"two", "first\nsecond"}}},
      {"backslash n at the end is trimmed away", "end=done\\n\n", {{"end", "done"}}},
      {"cut at the first equals sign", "sum=1+1=2\n", {{"sum", "1+1=2"}}},
      {"a line starting with equals gives the empty key", "=nothing\n", {{"", "nothing"}}},
      {"a comment line is skipped", "#note=ignored\nkept=yes\n", {{"kept", "yes"}}},
      {"a hash after spaces is an entry", "  #tag=shown\n", {{"#tag", "shown"}}},
      {"lines without equals and empty lines are skipped", "just words\n\n\nk=v", {{"k", "v"}}},
      {"CR LF line ends", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
      {"a lone CR does not end a line", "a=1\rb=2\n", {{"a", "1\rb=2"}}},
      {"an empty text", "blank=\n", {{"blank", ""}}},
      {"UTF-8 texts are kept", "hola=¡Hola, señor!\n", {{"hola", "¡Hola, señor!"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(I18n::Parse(c.text), c.expected) << c.what;
}

TEST(I18nFormat, CrLfAndLfGiveTheSameTable) {
  EXPECT_EQ(I18n::Parse("a = 1\r\nb = two words\r\n# c\r\n"), I18n::Parse("a = 1\nb = two words\n# c\n"));
}

TEST(I18nFormat, AKeyGivenTwiceKeepsTheFirstTextAndWarns) {
  LogCapture log;
  const I18n::Table table = I18n::Parse("greet=Hello\nGREET = Bye\n", "I18n/en");
  EXPECT_EQ(table, (I18n::Table{{"greet", "Hello"}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("I18n/en: the key \"greet\" is given twice"));
}

// A folder of tables of our own, with a store and a device language the test chooses.
class I18nChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("i18n_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "I18n");
    Write("en", "title=Juice bar\nonly_en=English only\n");
    Write("es", "title=Bar de jugos\n");
    Write("iw", "title=בר מיצים\n");
    savedRoot_ = Resources::assetRoot();
    Resources::SetAssetRoot(root_.string());
    store_ = KeyValueStore::InMemory();
    Prefs::Bind(store_.get());
    DeviceInfo::OverrideSystemLanguage("English");
    I18n::Reset();
  }
  void TearDown() override {
    I18n::Reset();
    DeviceInfo::OverrideSystemLanguage(std::nullopt);
    Prefs::Bind(nullptr);
    Resources::SetAssetRoot(savedRoot_);
    fs::remove_all(root_);
  }
  void Write(const std::string& code, const std::string& text) {
    std::ofstream(root_ / "I18n" / (code + ".txt")) << text;
  }

  fs::path root_;
  std::string savedRoot_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_F(I18nChoice, FirstUseFollowsTheDeviceLanguage) {
  DeviceInfo::OverrideSystemLanguage("Spanish");
  EXPECT_EQ(I18n::GetLanguage(), "es");
  EXPECT_EQ(I18n::GetText("title"), "Bar de jugos");
  EXPECT_EQ(I18n::GetText("  TITLE "), "Bar de jugos");
  EXPECT_EQ(I18n::GetText(" Missing_Key "), "missing_key");  // the player sees the key
}

TEST_F(I18nChoice, DeviceLanguagesMapToTheirCodes) {
  const struct {
    const char* language;
    const char* code;
  } cases[] = {{"Hebrew", "IW"},       {"Indonesian", "IN"}, {"Belarusian", "BY"}, {"Chinese", "ZH"},
               {"ChineseSimplified", "ZH"}, {"ChineseTraditional", "ZH"}, {"Serbo-Croatian", "SH"},
               {"Portuguese", "PT"}, {"German", "DE"},     {"Klingon", "EN"},     {"", "EN"}};
  for (const auto& c : cases) {
    DeviceInfo::OverrideSystemLanguage(c.language);
    EXPECT_EQ(I18n::Get2LetterISOCodeFromSystemLanguage(), c.code) << c.language;
  }
  DeviceInfo::OverrideSystemLanguage("Hebrew");
  EXPECT_EQ(I18n::GetLanguage(), "iw");
  EXPECT_EQ(I18n::GetText("title"), "בר מיצים");
}

TEST_F(I18nChoice, AStoredChoiceWinsOverTheDevice) {
  DeviceInfo::OverrideSystemLanguage("Hebrew");
  Prefs::SetString("I18n_Lang", "es");
  EXPECT_EQ(I18n::GetLanguage(), "es");
  EXPECT_EQ(I18n::GetText("title"), "Bar de jugos");
}

TEST_F(I18nChoice, ALanguageWithoutATableIsServedInEnglish) {
  LogCapture log;
  I18n::SetLanguage("fi");
  EXPECT_EQ(I18n::GetText("title"), "Juice bar");
  EXPECT_EQ(I18n::GetLanguage(), "fi");
  EXPECT_EQ(Prefs::GetString("I18n_Lang"), "fi");
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(I18nChoice, WithoutTheEnglishTableEveryKeyAnswersItself) {
  fs::remove(root_ / "I18n" / "en.txt");
  LogCapture log;
  I18n::LoadLanguage("fi");
  EXPECT_EQ(I18n::GetText("Title"), "title");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // The message names the files where they were looked for.
  EXPECT_TRUE(log.Contains("File not found for I18n: " + (root_ / "I18n" / "fi.txt").string() + " (nor " +
                           (root_ / "I18n" / "en.txt").string() + ")"))
      << log.text();
}

TEST_F(I18nChoice, AStoredValueThatIsNotACodeIsIgnoredWithOneWarning) {
  // The code names a file: a value that could reach outside the tables is never used as one.
  const char* bad[] = {"../en", "es/../../secret", "en.txt", "", "e s"};
  for (const char* value : bad) {
    I18n::Reset();
    Prefs::SetString("I18n_Lang", value);
    LogCapture log;
    EXPECT_EQ(I18n::GetText("title"), "Juice bar") << value;
    EXPECT_EQ(I18n::GetLanguage(), "en") << value;  // asked again by every label that shows the code
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << value << "\n" << log.text();
  }
  for (const char* value : {"es", "pt-BR", "zh_TW", "EN2"}) EXPECT_TRUE(I18n::IsUsableCode(value)) << value;
}

TEST_F(I18nChoice, SetLanguageRefusesAValueThatIsNotACode) {
  LogCapture log;
  I18n::SetLanguage("../es");
  EXPECT_FALSE(Prefs::HasKey("I18n_Lang"));
  EXPECT_EQ(I18n::GetText("title"), "Juice bar");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(I18nChoice, LoadingReplacesTheWholeTable) {
  I18n::LoadLanguage("en");
  EXPECT_EQ(I18n::GetText("only_en"), "English only");
  I18n::LoadLanguage("es");
  EXPECT_EQ(I18n::GetText("only_en"), "only_en");
  EXPECT_EQ(I18n::Fields().size(), 1u);
}

}  // namespace
}  // namespace jb
