/*
 * Checks how assets are found, read and confined to their root, and how a locale string turns into
 * the name of a language. The asset tests build a small folder on disk, point the global asset
 * root at it and compare what comes back, including the warnings captured from the log. The
 * language tests go through a table of locale strings first, and then through the environment and
 * an override. Asset root, environment and override are all state of the whole process, so the
 * fixtures put them back after each test.
 */
#include "platform/device/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

// The parent folders come first because an ofstream does not create them. Binary mode keeps line
// ends as written, and the temporary stream closes at the end of the statement, so the file is
// complete before anything reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An asset folder with a text table and a content file, and a file beside the folder that no asset path may
// reach.
class AssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(root() / "I18n" / "en.txt", "Play=Play\n");
    WriteFile(root() / "content" / "fruit.json", "{\"fruit\": []}");
    // Lies one level above the root, where "../secret" would lead. It has to exist, or the tests
    // for leaving the root would pass merely because the file is absent.
    WriteFile(folder_.path() / "secret.txt", "outside the assets");
    Resources::SetAssetRoot(root().string());
  }
  // The root is global and would otherwise go on pointing into this test's folder when the next
  // test runs.
  void TearDown() override { Resources::SetAssetRoot(""); }
  fs::path root() const { return folder_.path() / "assets"; }

  test::TempFolder folder_;
};

TEST_F(AssetFolder, LoadsTextTablesByNameWithoutExtension) {
  EXPECT_EQ(Resources::assetRoot(), root().string());
  // LoadText adds the .txt itself, while ReadFile takes the path with its extension.
  EXPECT_EQ(Resources::LoadText("I18n/en"), "Play=Play\n");
  EXPECT_EQ(Resources::ReadFile("content/fruit.json"), "{\"fruit\": []}");
  EXPECT_EQ(Resources::Path("content/fruit.json"), (root() / "content" / "fruit.json").string());
}

TEST_F(AssetFolder, AnAbsentAssetGivesNoneWithoutAWarning) {
  LogCapture log;
  EXPECT_EQ(Resources::LoadText("I18n/xx"), std::nullopt);
  EXPECT_EQ(Resources::ReadFile("I18n/en"), std::nullopt);  // the extension is part of the path here
  EXPECT_EQ(Resources::ReadFile("I18n"), std::nullopt);     // a folder
  EXPECT_EQ(Resources::ReadFile(""), std::nullopt);         // the root itself
  // An absent asset is an ordinary answer and stays silent; a warning is kept for paths that leave
  // the root.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
}

TEST_F(AssetFolder, APathInsideTheRootMayUseDotDot) {
  // What counts is where the path ends up: it enters content, steps back to the root and goes down
  // into I18n, never above the root.
  EXPECT_EQ(Resources::LoadText("content/../I18n/en"), "Play=Play\n");
  EXPECT_EQ(Resources::LoadText("./I18n/en"), "Play=Play\n");
}

TEST_F(AssetFolder, APathLeavingTheRootGivesNoneAndAWarning) {
  // Written without its extension like the other paths, since LoadText adds .txt and the remaining
  // calls append it. An absolute path must not replace the root when the two are joined.
  const std::string absoluteSecret = (folder_.path() / "secret").string();
  for (const std::string& path : {std::string("../secret"), std::string("I18n/../../secret"),
                                  std::string("content/../../secret"), absoluteSecret}) {
    SCOPED_TRACE(path);
    // Made anew for each path, so the count of three below holds per path and does not add up over
    // the loop.
    LogCapture log;
    EXPECT_EQ(Resources::LoadText(path), std::nullopt);
    EXPECT_EQ(Resources::ReadFile(path + ".txt"), std::nullopt);
    EXPECT_EQ(Resources::Locate(path + ".txt"), std::nullopt);  // the path any other kind of file opens by
    EXPECT_FALSE(Resources::IsInside(path + ".txt"));
    EXPECT_FALSE(Resources::Exists(path + ".txt"));
    // Five calls refuse the path but only three warnings are expected, which fits one for each
    // call that returns an optional; IsInside and Exists just answer no.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3) << log.text();
  }
  // Locate checks the path but returns it as joined: the ".." is still in the result, so two
  // spellings of one file give different strings.
  EXPECT_EQ(Resources::Locate("content/../I18n/en.txt"), (root() / "content/../I18n/en.txt").string());
  EXPECT_TRUE(Resources::Exists("I18n/en.txt"));
  // A folder does not count as an existing asset.
  EXPECT_FALSE(Resources::Exists("I18n"));
}

// The test program has no assets folder beside it, so the source tree's is used.
TEST(Resources, FallsBackToTheSourceTreeAssets) {
  Resources::SetAssetRoot("");
  EXPECT_EQ(Resources::assetRoot(), JUICEBAR_SOURCE_ASSETS);
}

// ---- Language and device -----------------------------------------------------------------------------------

TEST(DeviceInfo, LanguageForLocale) {
  // The language is the part before any "_", "-", "." or "@", compared without regard to case. It
  // must match as a whole: "esperanto" begins with "es" but is not Spanish. Unknown, empty, "C"
  // and "POSIX" locales all fall back to English.
  struct Case {
    const char* locale;
    const char* language;
  } const cases[] = {
      {"en", "English"},      {"en_GB", "English"},     {"es", "Spanish"},       {"es_ES", "Spanish"},
      {"es-ES", "Spanish"},   {"es_ES.UTF-8", "Spanish"}, {"ES_es", "Spanish"},  {"pt-BR", "Portuguese"},
      {"fr_CA", "French"},    {"de_DE@euro", "German"}, {"it", "Italian"},       {"nl_BE", "Dutch"},
      {"ru_RU", "Russian"},   {"ja_JP", "Japanese"},    {"zh_TW", "Chinese"},    {"zh-Hans", "Chinese"},
      {"ko", "Korean"},       {"nb_NO", "Norwegian"},   {"sr@latin", "Serbian"}, {"C", "English"},
      {"C.UTF-8", "English"}, {"POSIX", "English"},     {"", "English"},         {"xx_YY", "English"},
      {"esperanto", "English"}, {"sh", "Serbo-Croatian"}, {"sh_YU", "Serbo-Croatian"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceInfo::LanguageForLocale(c.locale), c.language) << c.locale;
}

// Sets LANG for one test and puts the environment back afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // All three variables are cleared, not only LANG, so that values from the machine running the
  // tests cannot decide the outcome.
  void SetUp() override {
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL"}) {
      // The value is copied into a string before unsetenv, because the pointer from getenv may no
      // longer be valid afterwards.
      if (const char* v = getenv(name)) saved_.push_back({name, v});
      unsetenv(name);
    }
  }
  void TearDown() override {
    // Clearing before restoring matters for variables that were not set at the start: they have no
    // saved entry and would otherwise keep the test's value.
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL"}) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    DeviceInfo::OverrideSystemLanguage(std::nullopt);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(LocaleEnvironment, SystemLanguageComesFromThePreferredLocale) {
  struct Case {
    const char* lang;  // nullptr: unset
    const char* language;
  } const cases[] = {
      {"es_ES.UTF-8", "Spanish"}, {"de_DE", "German"}, {"pt_BR.UTF-8", "Portuguese"},
      {"C", "English"},           {"POSIX", "English"}, {"", "English"}, {nullptr, "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "(unset)");
    // Unset and empty are separate cases, and setenv cannot be given a null value, so the null
    // entry goes through unsetenv.
    if (c.lang) {
      setenv("LANG", c.lang, 1);
    } else {
      unsetenv("LANG");
    }
    // LANG changes on each pass within one process, so the language has to be read afresh on each
    // call; an answer cached from the first pass would fail at the second.
    EXPECT_EQ(DeviceInfo::SystemLanguage(), c.language);
  }
}

TEST_F(LocaleEnvironment, AnOverrideWinsUntilCleared) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  DeviceInfo::OverrideSystemLanguage("Italian");
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "Italian");
  DeviceInfo::OverrideSystemLanguage(std::nullopt);
  // Clearing the override brings back the environment's answer, so LANG was only hidden by it and
  // not replaced.
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "French");
}

}  // namespace
}  // namespace jb
