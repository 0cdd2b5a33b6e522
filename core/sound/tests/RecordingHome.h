#pragma once
// The recorder home (RecorderHome.h) as a test environment: made before the
// first test of the process, removed after the last.
#include <gtest/gtest.h>

#include "RecorderHome.h"

namespace Helvar::test {

class RecordingHome : public ::testing::Environment, public RecorderHome {
 public:
  explicit RecordingHome(bool paced = false) : paced_(paced) {}
  void SetUp() override { Make(paced_); }
  void TearDown() override { Remove(); }

 private:
  const bool paced_;
};

}  // namespace Helvar::test
