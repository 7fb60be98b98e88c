/*
 * Keeps the template apart from the label, because the first fill overwrites the placeholders that
 * later updates need.
 */
#include "customers/SetTextAmmount.h"

#include "platform/core/Charconv.h"
#include "session/GameManager.h"

namespace jb {

std::string SetTextAmmount::Fill(const std::string& textTemplate, float total) {
  static constexpr std::string_view kPlaceholder = "{TOTAL}";
  char buffer[32];
  const auto [end, error] = FloatToChars(buffer, buffer + sizeof buffer, total);
  const std::string number = error == std::errc{} ? std::string(buffer, end) : std::string("0");
  std::string out = textTemplate;
  // The search resumes behind the inserted number, so "{TOTAL}/{TOTAL}" with 3.5 becomes "3.5/3.5"
  // in two passes.
  for (size_t at = out.find(kPlaceholder); at != std::string::npos; at = out.find(kPlaceholder, at + number.size()))
    out.replace(at, kPlaceholder.size(), number);
  return out;
}

void SetTextAmmount::Start() {
  text = GetComponent<TextLabel>();
  if (text) textValue = text->text;
}

void SetTextAmmount::Update() {
  if (!text) return;
  GameManager& session = GameManager::Instance();
  // Between orders the label keeps its last text.
  if (!session.currentOrder) return;
  text->text = Fill(textValue, session.GetCurrentFruitTotal(fruitType));
}

}  // namespace jb
