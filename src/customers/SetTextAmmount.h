#pragma once
// SetTextAmmount: a label that shows one fruit kind's tally of the order being served. The label's own
// text when first active is the template; every "{TOTAL}" in it becomes the tally (3.5 reads 3.5, 2 reads 2).

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/TextLabel.h"
#include "records/GameRecords.h"

namespace jb {

class SetTextAmmount : public ComponentOf<SetTextAmmount> {
 public:
  FruitType fruitType = FruitType::ManzanaRoja;
  Ref<TextLabel> text;    // the component's own label, taken when first active
  std::string textValue;  // the template, the label's text when first active

  // The template with every "{TOTAL}" replaced by `total` in its shortest general form.
  static std::string Fill(const std::string& textTemplate, float total);

  void Start() override;
  // Beware: asking the session for a kind its recipe lacks adds an empty tally entry for that kind.
  void Update() override;
};

}  // namespace jb
