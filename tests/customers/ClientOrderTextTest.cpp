// The customers' phrases: keys picked at random and translated, the juice's name put in the order phrase.

#include "session/ClientOrderText.h"

#include <gtest/gtest.h>

#include <set>

#include "i18n/I18n.h"
#include "platform/core/Random.h"

namespace jb {
namespace {

// Runs the phrase lookups against a small translation table and a seeded generator. Each test
// fills the lists it needs with keys; a lookup picks one key, translates it and, for an order,
// puts in the juice's name. The table and the generator are global state, so SetUp prepares both
// before each test.
class ClientOrderTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    I18n::SetFields({{"twice", "A [JUICE]? Yes, a [JUICE]!"},
                     {"plain", "Something cold, please."},
                     {"lower", "a [juice] and a [JUICE]"},
                     {"bye_happy", "Delicious!"},
                     {"bye_normal", "Fine."},
                     {"bye_angry_1", "Yuck!"},
                     {"bye_angry_2", "Gross!"},
                     {"late", "Too slow!"}});
    Random::InitState(7);
  }
  // The table is static and would otherwise outlive the test that filled it.
  void TearDown() override { I18n::Reset(); }
};

TEST_F(ClientOrderTextTest, TheOrderPhraseTakesTheJuiceNameAtEveryPlaceholderExactlyAsGiven) {
  struct Case {
    const char* key;
    const char* juice;
    const char* expected;
  };
  // In the "[JUICE] Punch" row the inserted name itself holds the placeholder. Replacement has to
  // go on after the inserted text; searching again from the start would find the same placeholder
  // without end.
  const Case cases[] = {
      {"twice", "Mango Tango", "A Mango Tango? Yes, a Mango Tango!"},
      {"plain", "Mango Tango", "Something cold, please."},
      {"lower", "Kiwi", "a [juice] and a Kiwi"},           // the placeholder is case-sensitive
      {"twice", "[JUICE] Punch", "A [JUICE] Punch? Yes, a [JUICE] Punch!"},  // the name is never re-read
      {"twice", "", "A ? Yes, a !"},
  };
  for (const Case& c : cases) {
    // With a single key in the list the random pick is certain, so the exact text can be compared.
    const ClientOrderText texts{.phrases = {c.key}};
    EXPECT_EQ(texts.GetRandomPhrase(c.juice), c.expected) << c.key << " / " << c.juice;
  }
}

TEST_F(ClientOrderTextTest, GoodbyesFollowTheMoodAndNoPayDrawsNothing) {
  const ClientOrderText texts{.happyGoodByePhrases = {"bye_happy"},
                              .normalGoodByePhrases = {"bye_normal"},
                              .angryGoodByePhrases = {"bye_angry_1", "bye_angry_2"},
                              .timeOutPhrases = {"late"}};
  EXPECT_EQ(texts.GetGoodByePhrase(LevelOfAngry::Happy), "Delicious!");
  EXPECT_EQ(texts.GetGoodByePhrase(LevelOfAngry::Normal), "Fine.");
  EXPECT_EQ(texts.GetTimeOutPhrase(), "Too slow!");

  // The set drops repeats, so equality needs both angry phrases to turn up within 40 picks and no
  // other text.
  std::set<std::string> angry;
  for (int i = 0; i < 40; ++i) angry.insert(texts.GetGoodByePhrase(LevelOfAngry::Angry));
  EXPECT_EQ(angry, (std::set<std::string>{"Yuck!", "Gross!"}));

  // Records the first number after seed 3, then seeds again. If either lookup below drew, the last
  // NextBits would give a later number of the sequence.
  Random::InitState(3);
  const uint32_t expectedNext = Random::NextBits();
  Random::InitState(3);
  EXPECT_EQ(texts.GetGoodByePhrase(LevelOfAngry::NoPay), "");
  EXPECT_EQ(texts.GetGoodByePhrase(static_cast<LevelOfAngry>(9)), "");
  EXPECT_EQ(Random::NextBits(), expectedNext) << "a goodbye without a list must not draw";
}

TEST_F(ClientOrderTextTest, AnEmptyListGivesAnEmptyTextWithoutDrawing) {
  const ClientOrderText empty{};
  Random::InitState(5);
  const uint32_t expectedNext = Random::NextBits();
  Random::InitState(5);
  EXPECT_EQ(empty.GetRandomPhrase("Kiwi"), "");
  EXPECT_EQ(empty.GetTimeOutPhrase(), "");
  EXPECT_EQ(empty.GetGoodByePhrase(LevelOfAngry::Happy), "");
  EXPECT_EQ(Random::NextBits(), expectedNext);
}

TEST_F(ClientOrderTextTest, AKeyMissingFromTheTableIsShownAsTheKey) {
  // The key comes back trimmed and in lower case, not as it was written in the list.
  const ClientOrderText texts{.timeOutPhrases = {"  Not_There "}};
  EXPECT_EQ(texts.GetTimeOutPhrase(), "not_there");
}

}  // namespace
}  // namespace jb
