#pragma once
// The game's shared records: fruit kinds, the customer's mood, amounts, the per-kind catalogue entries,
// recipes and their difficulty bands, and the order one customer places during a day.
// Apart from Order::AddTip they carry no behaviour; the session creates and changes them.
//
// Amounts of fruit are rigid-body masses, money is a real shown with two decimals, times are seconds.
// Pictures and scene templates are held by their content path; the scene builder fills the pointer
// fields once it has made the objects they name.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace jb {

class GameObject;

// The kinds of thrown objects, by their Spanish names. Hazzard is any thrown object that is not an ingredient.
enum class FruitType : int32_t {
  ManzanaRoja = 0,
  ManzanaVerde = 1,
  Mango = 2,
  Arandano = 3,
  Durazno = 4,
  Frutilla = 5,
  Sandia = 6,
  Banana = 7,
  Naranja = 8,
  Cereza = 9,
  Uvas = 10,
  Pera = 11,
  Hielo = 12,
  Limon = 13,
  Kiwi = 14,
  Hazzard = 15,
};

// The number of ingredient kinds (every FruitType but Hazzard).
inline constexpr int kFruitKindCount = 15;

// The name of a kind as written in code and content ("ManzanaRoja"); "?" for a value outside the enumeration.
std::string_view FruitTypeName(FruitType type);
// The kind named `name` (exact spelling, Hazzard included); none for anything else.
std::optional<FruitType> FruitTypeFromName(std::string_view name);

// The customer's mood when an order ends.
enum class LevelOfAngry : int32_t { Happy = 0, Normal = 1, Angry = 2, NoPay = 3 };

// One fruit kind with an amount: a recipe's target mass, or the mass an order has counted so far.
struct FruitAmmount {
  FruitType fruit = FruitType::ManzanaRoja;
  float ammount = 0;
};

// The scale of one kind's meter: the mass that fills it completely.
struct FruitLimit {
  FruitType fruitType = FruitType::ManzanaRoja;
  float maxValue = 0;
};

// The icon shown on one kind's meter, as the path of its picture.
struct FruitMeter {
  FruitType fruitType = FruitType::ManzanaRoja;
  std::string image;
};

// The catalogue entry of one kind: what the spawner throws and what it adds to the juice's look.
struct FruitObject {
  FruitType fruitType = FruitType::ManzanaRoja;
  std::string prefabName;                  // the name of the template the scene builder makes for this kind
  const GameObject* fruitPrefab = nullptr;  // filled by the scene builder; absent until then
  std::string fruitTexture;                // path of the juice picture; empty for none
  bool isTextured = false;                 // the picture may serve as the juice's base layer
};

// One juice that customers order.
struct Recipe {
  std::string name;                        // shown as it stands in the customer's order phrase
  std::vector<FruitAmmount> fruitAmmounts;  // target mass per kind; the meters follow this order
  float price = 0;
  int32_t dificulty = 1;
  bool Loked = true;
};

// One difficulty band: band level N is the Nth band of the session's list.
struct RecipeDificulty {
  std::vector<Recipe> recipes;
};

// One customer's order during a day.
struct Order {
  int32_t ID = 0;
  const Recipe* recipe = nullptr;  // not owned; the content outlives every order
  float maximumWaitingTime = 0;
  float startDelay = 0;
  // The tally of the drink while the order is open: per kind of the recipe, of other kinds, the hazards' damage,
  // and the whole mass (a hazard counts half its damage).
  std::vector<FruitAmmount> ammounts;
  std::vector<FruitAmmount> wrongAmmounts;
  float hazzards = 0;
  float currentAmmount = 0;
  // The verdict: the satisfaction rule's quality, and the tip the customer leaves with.
  float satisfactionLevel = 0;
  float tip = 0;
  Sprite avatar;  // the customer's picture, kept for the end-of-day popup

  // A Happy customer tips a tenth of the recipe's price; any other mood tips nothing. An order without a
  // recipe tips nothing.
  void AddTip(LevelOfAngry levelOfAngry);
};

}  // namespace jb
