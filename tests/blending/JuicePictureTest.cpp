// The juice picture of a drink: which fruit pictures take the three layers of the juice, with what opacity.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blending/Mixer.h"
#include "platform/render/Material.h"

namespace jb::test {
namespace {

// Plain kinds P, Q, R, textured kinds T and U, and the hazard picture.
constexpr FruitType P = FruitType::Naranja, Q = FruitType::Kiwi, R = FruitType::Mango, T = FruitType::Sandia,
                    U = FruitType::Arandano;

// A fruit with a picture gets the letter of its kind as the path, so a row of the table can name a
// layer by the kind that fills it. The amounts are not set here: they come from the order of each
// case.
std::vector<FruitObject> Catalogue() {
  auto record = [](FruitType kind, const char* picture, bool textured) {
    FruitObject f;
    f.fruitType = kind;
    f.fruitTexture = picture;
    f.isTextured = textured;
    return f;
  };
  return {record(P, "P", false), record(Q, "Q", false), record(R, "R", false), record(T, "T", true),
          record(U, "U", true),        record(FruitType::Hielo, "", false)};
}

// The name of a layer's picture as the table writes it.
std::string Name(const Texture& t) { return t.valid() ? t.path() : "none"; }

// One row holds what is in the blender (wrong fruit, recipe fruit, hazard amount) and then the
// expected layers, the base first, with the opacity of the two above it. The word none stands for
// a layer without a valid texture, as Name writes it.
struct PictureCase {
  const char* label;
  std::vector<FruitAmmount> wrong, recipe;
  float hazzards;
  std::string base, second;
  float secondAlpha;
  std::string third;
  float thirdAlpha;
};

class JuicePictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(JuicePictureTest, LayersAndOpacities) {
  const PictureCase& c = GetParam();
  Order order;
  order.ammounts = c.recipe;
  order.wrongAmmounts = c.wrong;
  order.hazzards = c.hazzards;
  // A hazard counts half in the total by which the shares are divided. In
  // SmallHazardOverTexturedJuice the total is 2 + 1.5 + 0.5 = 4, so R gets 1.5 ÷ 4 = 0.375;
  // counted in full it would get 1.5 ÷ 4.5 = 0.333 and the row would fail.
  order.currentAmmount = c.hazzards * 0.5f;
  for (const auto& e : c.recipe) order.currentAmmount += e.ammount;
  for (const auto& e : c.wrong) order.currentAmmount += e.ammount;

  const JuicePicture pic = Mixer::ComposeJuicePicture(order, Catalogue(), Texture::Load("hazard"));
  EXPECT_EQ(Name(pic.layer1), c.base);
  EXPECT_EQ(Name(pic.layer2), c.second);
  EXPECT_NEAR(pic.opacity2, c.secondAlpha, 1e-5f);
  EXPECT_EQ(Name(pic.layer3), c.third);
  EXPECT_NEAR(pic.opacity3, c.thirdAlpha, 1e-5f);
  // The base is opaque in every row of the table. A blender whose kinds hold nothing is different
  // and has its own test below.
  EXPECT_FLOAT_EQ(pic.opacity1, 1);
}

// A textured kind takes the base ahead of a larger plain one; otherwise the largest amount does.
// ThreePlainKinds adds up to 6, so P and Q get 1/6 and 2/6 over R. A hazard's opacity goes by
// steps, not by share: 0.4 up to 2, 0.6 up to 3, then 1. In these rows it fills both upper layers
// unless the base is textured. The labels become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Drinks, JuicePictureTest,
    ::testing::Values(
        PictureCase{"ThreePlainKinds", {}, {{P, 1}, {Q, 2}, {R, 3}}, 0, "R", "P", 1 / 6.0f, "Q", 2 / 6.0f},
        PictureCase{"TexturedKindIsTheBase", {}, {{P, 1}, {T, 2}, {R, 3}}, 0, "T", "R", 0.5f, "P", 1 / 6.0f},
        PictureCase{"TwoPlainKinds", {}, {{P, 1}, {R, 3}}, 0, "R", "P", 0.25f, "R", 0.75f},
        PictureCase{"OneKind", {}, {{R, 2.5f}}, 0, "R", "none", 0, "none", 0},
        PictureCase{"SmallHazardOverTexturedJuice", {}, {{T, 2}, {R, 1.5f}}, 1, "T", "R", 0.375f, "hazard", 0.4f},
        PictureCase{"HazardPushesOutPlainKinds", {}, {{P, 1}, {R, 3}}, 2.5f, "R", "hazard", 0.6f, "hazard", 0.6f},
        PictureCase{"BigHazard", {}, {{R, 2}}, 3.5f, "R", "hazard", 1, "hazard", 1},
        PictureCase{"HazardOfExactly2IsStillSmall", {}, {{P, 1}, {R, 3}}, 2, "R", "hazard", 0.4f, "hazard", 0.4f},
        PictureCase{"HazardOfExactly3IsStillMiddling", {}, {{P, 1}, {R, 3}}, 3, "R", "hazard", 0.6f, "hazard", 0.6f},
        PictureCase{"TheLargerTexturedKindIsTheBase", {}, {{T, 1}, {U, 2.5f}, {R, 1.5f}}, 0, "U", "R", 0.3f, "none", 0},
        PictureCase{"ATexturedWrongFruitCanBeTheBase", {{U, 3}}, {{T, 2}, {P, 1}}, 0, "U", "P", 1 / 6.0f, "none", 0},
        PictureCase{"RecipeEntryWinsTieAgainstWrongFruit", {{Q, 2}}, {{R, 2}, {P, 1}}, 0, "R", "P", 0.2f, "Q", 0.4f},
        PictureCase{"EmptyTexturedRecipeKindStillGivesTheBase", {}, {{T, 0}, {P, 2}}, 0, "T", "P", 1, "none", 0},
        PictureCase{"KindWithoutPictureGivesNoLayer", {}, {{FruitType::Hielo, 3}, {R, 1}}, 0, "R", "none", 0,
                    "none", 0}),
    [](const ::testing::TestParamInfo<PictureCase>& p) { return std::string(p.param.label); });

TEST(JuicePicture, AnEmptyBlenderGivesTransparentLayersNotNaN) {
  // A recipe whose kinds received nothing: the shares would be 0 ÷ 0.
  Order order;
  // T is textured and takes the base even when it holds nothing, so a kind is there to be drawn
  // although the total is 0. The base must then turn transparent too.
  order.ammounts = {{P, 0}, {R, 0}, {T, 0}};
  const JuicePicture pic = Mixer::ComposeJuicePicture(order, Catalogue(), Texture::Load("hazard"));
  for (float alpha : {pic.opacity1, pic.opacity2, pic.opacity3}) {
    // NaN would fail the comparison with 0 as well; the separate check tells a division by zero
    // from an opacity that is merely wrong.
    EXPECT_FALSE(std::isnan(alpha));
    EXPECT_EQ(alpha, 0);
  }
  // Here there are no entries at all and no hazard picture either, so choosing the base has to
  // cope with empty lists.
  const JuicePicture nothing = Mixer::ComposeJuicePicture(Order{}, Catalogue(), Texture{});
  EXPECT_FALSE(nothing.layer1.valid());
  EXPECT_EQ(nothing.opacity2, 0);
}

TEST(JuicePicture, TravelsThroughTheMaterialNamesTheShapeReads) {
  JuicePicture pic;
  pic.layer1 = Texture::Load("R");
  pic.layer3 = Texture::Load("hazard");
  pic.opacity2 = 0.25f;
  pic.opacity3 = 0.6f;
  Material m;
  m.SetTexture("_Texture2", Texture::Load("stale"));  // a picture left from the last drink is replaced by none
  Mixer::ApplyJuicePicture(m, pic);
  EXPECT_EQ(m.GetTexture("_Texture1").path(), "R");
  EXPECT_FALSE(m.GetTexture("_Texture2").valid());
  EXPECT_EQ(m.GetTexture("_Texture3").path(), "hazard");
  // The test did not set opacity1, so this also pins the default: a new JuicePicture has an opaque
  // base.
  EXPECT_FLOAT_EQ(m.GetFloat("_Texture1Alpha"), 1);
  EXPECT_FLOAT_EQ(m.GetFloat("_Texture2Alpha"), 0.25f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Texture3Alpha"), 0.6f);
}

}  // namespace
}  // namespace jb::test
