// The fade from black and the fade to white, watched through the DAC.
#include <array>

#include <gtest/gtest.h>

#include "program/show/fades.h"
#include "tests/program/machine_fixture.h"

namespace {

using Dac = std::array<uint8_t, 768>;

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every component value 0..63 occurs, many times over.
    for (int i = 0; i < 768; ++i) {
      // 7 and 64 share no factor, so each run of 64 components takes every value once, 12 times
      // over the palette. Component 0 gets the value 0, which the halfway test relies on.
      BasePalette[i] = static_cast<uint8_t>((i * 7) % 64);
    }
    // The fade variables are globals that outlive a test, so each test puts them back to the start
    // of the fade-in.
    FadeState = FadeIn;
    FadeStep = 0;
  }
  Dac Base() const {
    Dac base{};
    std::copy(BasePalette, BasePalette + 768, base.begin());
    return base;
  }
  // A DAC that no fade step produces, to tell "no upload" from an upload.
  void Poison() {
    Dac poison{};
    poison.fill(0x2B);
    poison[0] = 1;
    machine_.LoadDac(poison);
  }
  bool Poisoned() {
    Dac dac = machine_.Dac();
    return dac[0] == 1 && dac[1] == 0x2B && dac[767] == 0x2B;
  }
  test::BoundMachine machine_;
};

// Upload n carries base * n / 120, cut to a whole number. A base of 63 gives 63 / 120 = 0 on the
// first upload and 126 / 120 = 1 on the second. Uploads 120 and 121 both equal the base palette,
// as 63 * 121 / 120 is still 63.
TEST_F(FadeTest, FadeInUploads121PalettesThenHolds) {
  Dac previous{};
  for (int n = 1; n <= 121; ++n) {
    FadeInStep();
    Dac dac = machine_.Dac();
    for (int i = 0; i < 768; ++i) {
      ASSERT_EQ(dac[i], BasePalette[i] * n / 120) << "upload " << n << " component " << i;
      ASSERT_GE(dac[i], previous[i]) << "monotonic, upload " << n;
    }
    previous = dac;
    if (n == 1) {
      EXPECT_EQ(dac, Dac{}) << "the first upload is all zero";
    }
    if (n == 2) {
      for (int i = 0; i < 768; ++i) {
        EXPECT_EQ(dac[i], BasePalette[i] >= 60 ? 1 : 0) << "component " << i;
      }
    }
    if (n >= 120) {
      EXPECT_EQ(dac, Base()) << "upload " << n;
    }
    EXPECT_EQ(FadeState, FadeIn);
  }
  // The DAC already holds the base palette here, so without the marker a further upload of it
  // would go unnoticed.
  Poison();
  FadeInStep();
  EXPECT_EQ(FadeState, Hold);
  EXPECT_TRUE(Poisoned()) << "the 122nd call uploads nothing";
  FadeInStep();
  EXPECT_EQ(FadeState, Hold);
  EXPECT_TRUE(Poisoned());
}

TEST_F(FadeTest, FadeToWhiteIsHalfwayThenWhiteThenLeave) {
  // A key in the middle of the fade-in: the fade to white starts from the
  // full palette, not from the dimmed one on screen.
  for (int n = 0; n < 50; ++n) {
    FadeInStep();
  }
  StartFadeOut();
  EXPECT_EQ(FadeState, FadeOut);
  EXPECT_EQ(FadeStep, 0);
  FadeInStep();  // does nothing outside FadeIn
  FadeOutStep();
  Dac halfway = machine_.Dac();
  for (int i = 0; i < 768; ++i) {
    // The midpoint is cut, not rounded: 63 / 2 gives 31.
    ASSERT_EQ(halfway[i], (63 + BasePalette[i]) / 2) << "component " << i;
  }
  EXPECT_EQ(halfway[0], 31) << "0 becomes 31";
  FadeOutStep();
  Dac white{};
  white.fill(63);
  EXPECT_EQ(machine_.Dac(), white);
  EXPECT_EQ(FadeState, FadeOut);
  Poison();
  FadeOutStep();
  EXPECT_EQ(FadeState, Leave);
  EXPECT_TRUE(Poisoned()) << "the third call uploads nothing";
}

// i / 4 runs from 0 to 191, so the tested place goes through all 64 values three times while the
// other three places hold the neighbour.
TEST_F(FadeTest, EveryValueFadesAloneInEveryPlaceOfFourBesideDarkAndBright) {
  // Each value 0..63 at every place i mod 4, beside 0s and 63s: no component's
  // step reaches into the one next to it.
  const uint8_t neighbours[] = {0, 63};
  for (uint8_t neighbour : neighbours) {
    for (int place = 0; place < 4; ++place) {
      for (int i = 0; i < 768; ++i) {
        BasePalette[i] = i % 4 == place ? static_cast<uint8_t>((i / 4) % 64) : neighbour;
      }
      for (int step = 1; step <= 2; ++step) {
        if (step == 1) {
          // Only the first step restarts the fade; a restart before the second would give the
          // halfway palette again instead of white.
          StartFadeOut();
        }
        FadeOutStep();
        Dac dac = machine_.Dac();
        for (int i = 0; i < 768; ++i) {
          // With base 16, step 1 gives 16 + 47 / 2 = 39 and step 2 gives 16 + 47 = 63.
          ASSERT_EQ(dac[i], BasePalette[i] + (63 - BasePalette[i]) * step / 2)
              << "step " << step << " component " << i << " beside " << int(neighbour);
        }
      }
    }
  }
}

TEST_F(FadeTest, HalfwayValuesOfTheStarGreys) {
  const struct {
    uint8_t base, halfway;
  } cases[] = {{0, 31}, {16, 39}, {37, 50}, {63, 63}};
  for (auto c : cases) {
    BasePalette[0] = c.base;
    // Each case restarts the fade, so its first step is computed afresh from BasePalette. The
    // result is found both in the DAC and in WorkPalette.
    StartFadeOut();
    FadeOutStep();
    EXPECT_EQ(machine_.Dac()[0], c.halfway) << "base " << int(c.base);
    EXPECT_EQ(WorkPalette[0], c.halfway);
  }
}

// A step called outside its own state must leave both the state and the DAC alone, so the two can
// be called one after the other whatever the state is.
TEST_F(FadeTest, EachStepActsOnlyInItsOwnState) {
  for (uint8_t state : {uint8_t{Hold}, uint8_t{FadeOut}, uint8_t{Leave}}) {
    FadeState = state;
    FadeStep = 0;
    Poison();
    FadeInStep();
    EXPECT_EQ(FadeState, state);
    EXPECT_TRUE(Poisoned()) << "FadeInStep in state " << int(state);
  }
  for (uint8_t state : {uint8_t{FadeIn}, uint8_t{Hold}, uint8_t{Leave}}) {
    FadeState = state;
    FadeStep = 0;
    Poison();
    FadeOutStep();
    EXPECT_EQ(FadeState, state);
    EXPECT_TRUE(Poisoned()) << "FadeOutStep in state " << int(state);
  }
  EXPECT_EQ(Leave, 3);
  EXPECT_LT(Hold, FadeOut) << "the loop takes keys below FadeOut";
}

TEST(ClearPalette, ZeroesAll768Bytes) {
  Palette palette;
  // Filled with the brightest component value first, so that a byte left uncleared shows.
  std::fill(palette, palette + 768, uint8_t{0x3F});
  ClearPalette(palette);
  for (uint8_t component : palette) {
    EXPECT_EQ(component, 0);
  }
}

}  // namespace
