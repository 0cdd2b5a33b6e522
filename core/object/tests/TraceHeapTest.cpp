// Tracing with the real utilities heap: nothing is traced before the
// utilities exist, and nodes come and go once they do (the leak checker of
// the sanitizer build sees any node left behind).
#include <gtest/gtest.h>

#include "helvar/ModuleContext.h"
#include "helvar/Utils.h"

namespace {

TEST(TraceHeap, TracesOnlyWhileTheUtilitiesExist) {
  Helvar::UID id{};
  id.Data1 = 0x7EA9;
  ASSERT_EQ(Helvar::Utils::INSTANCE, nullptr);
  {
    Helvar::ModuleContext context(nullptr, nullptr);
    Helvar::MODULE module{{0}, {0}, {0}, &context};
    Helvar::ModuleContext::TraceObject(&module, id, +1);
    EXPECT_EQ(context.ReferenceCount(id), 0);
  }
  ASSERT_TRUE(Helvar::Utils::Initial());
  {
    Helvar::ModuleContext context(nullptr, nullptr);
    Helvar::MODULE module{{0}, {0}, {0}, &context};
    Helvar::ModuleContext::TraceObject(&module, id, +1);
    Helvar::ModuleContext::TraceObject(&module, id, +1);
    EXPECT_EQ(context.ReferenceCount(id), 2);
    Helvar::ModuleContext::TraceObject(&module, id, -2);
    EXPECT_EQ(context.ReferenceCount(id), 0);
    context.Register(id, 3);  // freed by the destructor
  }
  Helvar::Utils::Cleanup();
}

}  // namespace
