#include "records/GameRecords.h"

namespace jb {

namespace {
constexpr std::array<std::string_view, kFruitKindCount + 1> kFruitTypeNames = {
    "ManzanaRoja", "ManzanaVerde", "Mango", "Arandano", "Durazno", "Frutilla", "Sandia", "Banana",
    "Naranja",     "Cereza",       "Uvas",  "Pera",     "Hielo",   "Limon",    "Kiwi",   "Hazzard",
};
}  // namespace

std::string_view FruitTypeName(FruitType type) {
  const auto index = static_cast<int32_t>(type);
  if (index < 0 || index > kFruitKindCount) return "?";
  return kFruitTypeNames[static_cast<size_t>(index)];
}

std::optional<FruitType> FruitTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kFruitTypeNames.size(); ++i)
    if (kFruitTypeNames[i] == name) return static_cast<FruitType>(i);
  return std::nullopt;
}

void Order::AddTip(LevelOfAngry levelOfAngry) {
  tip = (levelOfAngry == LevelOfAngry::Happy && recipe) ? recipe->price * 0.1f : 0.0f;
}

}  // namespace jb
