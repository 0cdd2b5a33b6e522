#include "helvar/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The tests pin HLV_FACTOR_SCALE in the environment; the library must have
// taken it when it loaded.
TEST(FactorScale, EnvironmentOverrideIsReadAtLoad) {
  const char* pinned = std::getenv("HLV_FACTOR_SCALE");
  ASSERT_NE(pinned, nullptr);
  EXPECT_DOUBLE_EQ(HLV_FACTOR_SCALE, std::atof(pinned));
  EXPECT_EQ(g_modal_reference, nullptr);
}
