// The module contexts allocate their trace nodes from the utilities' heap:
// bring the utilities up for the whole test binary.
#include <gtest/gtest.h>

#include "helvar/Utils.h"

namespace {

class CoreServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(Helvar::Utils::Initial()); }
  void TearDown() override { Helvar::Utils::Cleanup(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new CoreServicesEnvironment);

}  // namespace
