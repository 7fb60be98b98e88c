#include "session/ClientOrderText.h"

#include "i18n/I18n.h"
#include "platform/core/Random.h"

namespace jb {

std::string ClientOrderText::Pick(const std::vector<std::string>& keys) {
  if (keys.empty()) return {};
  // The upper bound is exclusive: three keys give an index from 0 to 2.
  const int index = Random::Range(0, static_cast<int>(keys.size()));
  return I18n::GetText(keys[static_cast<size_t>(index)]);
}

std::string ClientOrderText::GetRandomPhrase(std::string_view juiceName) const {
  static constexpr std::string_view kPlaceholder = "[JUICE]";
  std::string text = Pick(phrases);
  // The search resumes after the inserted name, so a name containing the placeholder cannot loop
  // forever. In "A [JUICE]!" with "Lime", the match at 2 gives "A Lime!" and the search continues
  // from 6.
  for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + juiceName.size()))
    text.replace(at, kPlaceholder.size(), juiceName);
  return text;
}

std::string ClientOrderText::GetTimeOutPhrase() const { return Pick(timeOutPhrases); }

std::string ClientOrderText::GetGoodByePhrase(LevelOfAngry mood) const {
  switch (mood) {
    case LevelOfAngry::Happy: return Pick(happyGoodByePhrases);
    case LevelOfAngry::Normal: return Pick(normalGoodByePhrases);
    case LevelOfAngry::Angry: return Pick(angryGoodByePhrases);
    default: return I18n::GetText("");
  }
}

}  // namespace jb
