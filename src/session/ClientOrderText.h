#pragma once
// ClientOrderText: the customers' phrases as localisation keys, one list per moment of a visit, and the
// random pick of one. Keys are translated when picked, so a phrase is always in the current language.
//
//   ClientOrderText texts{.phrases = keys.phrases, ...};   // the scene builder copies the content's keys
//   card.text->text = texts.GetRandomPhrase(recipe.name);
//
// A pick from an empty list gives an empty text and draws no random number.

#include <string>
#include <string_view>
#include <vector>

#include "records/GameRecords.h"

namespace jb {

class ClientOrderText {
 public:
  std::vector<std::string> phrases{};  // order phrases; their texts hold "[JUICE]" where the juice's name goes
  std::vector<std::string> happyGoodByePhrases{};
  std::vector<std::string> normalGoodByePhrases{};
  std::vector<std::string> angryGoodByePhrases{};
  std::vector<std::string> timeOutPhrases{};

  // An order phrase with every "[JUICE]" replaced by `juiceName` exactly as given.
  std::string GetRandomPhrase(std::string_view juiceName) const;
  // What a customer says when their patience has run out.
  std::string GetTimeOutPhrase() const;
  // The goodbye of a mood; NoPay (or anything but Happy, Normal, Angry) gives the empty key's text, which is
  // empty, without drawing.
  std::string GetGoodByePhrase(LevelOfAngry mood) const;

  // The translation of a key drawn uniformly from `keys`; empty for an empty list.
  static std::string Pick(const std::vector<std::string>& keys);
};

}  // namespace jb
