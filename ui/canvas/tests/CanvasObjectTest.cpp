// The canvas made through the object model: counted in the core's module,
// traced in the requester's context, described by its record.
#include <gtest/gtest.h>

#include "helvar/Identifiers.h"
#include "helvar/ModuleContext.h"
#include "helvar/Utils.h"
#include "helvar/ui/Canvas.h"

namespace Helvar {
namespace UI {
namespace {

TEST(CanvasLifetime, CreateCountsAndReleaseUncounts) {
  const std::int32_t before = HLV_MODULE.objects.load();
  Canvas* canvas = Canvas::CreateInstance(Size{4, 3}, &HLV_MODULE);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 1);
  EXPECT_EQ(canvas->GetPixelSize(), (Size{4, 3}));
  EXPECT_TRUE(canvas->IsOk());
  EXPECT_EQ(canvas->GetHDC(), nullptr);
  EXPECT_EQ(canvas->GetForegroundColor(), Color(0xFF000000));
  EXPECT_EQ(canvas->GetBackgroundColor(), Color(0));
  EXPECT_EQ(canvas->Release(), 0u);
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
}

TEST(CanvasLifetime, RecordNamesTheCanvas) {
  const OBJECT_INFO& info = Canvas::STATIC_OBJECT_INFO;
  EXPECT_EQ(info.classId, HLV_ID_CCanvas);
  EXPECT_EQ(info.objectId, HLV_ID_OCanvas);
  EXPECT_EQ(CompareVersion(info.sdk, VERSION{0, 2, 1, 44200}), 0);
  EXPECT_EQ(CompareVersion(info.version, VERSION{1, 0, 0, 0}), 0);
  EXPECT_STREQ(info.name, L"Canvas");
  EXPECT_STREQ(info.description, L"Helvar Canvas Component");
  EXPECT_EQ(info.reserved, nullptr);
}

// Trace nodes come from the utilities service's heap.
TEST(CanvasLifetime, TracedInTheRequestersContext) {
  ASSERT_TRUE(Utils::Initial());
  {  // the context frees its nodes while the heap still exists
    ModuleContext context(nullptr, nullptr);
    MODULE requester = {{0}, {0}, {0}, &context};
    Canvas* canvas = Canvas::CreateInstance(Size{0, 0}, &requester);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OCanvas), 1);
    EXPECT_FALSE(canvas->IsOk());
    // Without a running font engine there are no fonts, and text fails.
    EXPECT_EQ(canvas->GetFont(), nullptr);
    Size extent{};
    EXPECT_EQ(canvas->GetTextExtent(L"a", 10, 0, extent), E_FAIL);
    canvas->Release();
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OCanvas), 0);
  }
  Utils::Cleanup();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
