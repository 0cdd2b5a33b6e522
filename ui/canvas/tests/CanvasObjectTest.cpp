// The canvas made through the object model: counted in the core's module,
// traced in the requester's context, described by its record.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "helvar/Identifiers.h"
#include "core/components/ComponentManager.h"
#include "core/components/tests/BuiltInRecordCheck.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Font.h"
#include "ui/canvas/CanvasObject.h"
#include "ui/font/FontEngine.h"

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
  ExpectBuiltInRecord(Canvas::STATIC_OBJECT_INFO, HLV_ID_CCanvas, HLV_ID_OCanvas, L"Canvas");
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

TEST(CanvasFactory, CreatesCanvasesAndRefusesAggregation) {
  CanvasFactory* factory = new CanvasFactory;
  EXPECT_EQ(factory->GetInfo(), &Canvas::STATIC_OBJECT_INFO);
  const std::int32_t before = HLV_MODULE.objects.load();

  void* out = nullptr;
  ASSERT_EQ(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_ICanvas, &out), S_OK);
  Canvas* canvas = static_cast<Canvas*>(out);
  // A bare canvas: no pixels, no fonts.
  EXPECT_FALSE(canvas->IsOk());
  EXPECT_EQ(canvas->GetFont(), nullptr);
  EXPECT_EQ(canvas->SetSize(Size{2, 2}), S_OK);
  EXPECT_EQ(canvas->Clear(), S_OK);
  canvas->Release();

  struct Outer final : IUnknown {
    HLVRESULT QueryInterface(const UID&, void**) override { return E_NOINTERFACE; }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
  } outer;
  EXPECT_EQ(factory->CreateInstance(&HLV_MODULE, &outer, HLV_ID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_IFont, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
  factory->Release();
}

// The built-in registry offers the canvas by object and by class id.
TEST(CanvasRegistry, CreatedThroughTheObjectManager) {
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  ASSERT_TRUE(ComponentManager::Initial());
  {
    ModuleContext context(nullptr, nullptr);
    MODULE requester = {{0}, {0}, {0}, &context};
    Canvas* byObject = nullptr;
    Canvas* byClass = nullptr;
    ObjectManager& objects = *ObjectManager::GetInstance();
    ASSERT_EQ(objects.Create(&requester, HLV_ID_OCanvas, HLV_ID_ICanvas, nullptr, reinterpret_cast<void**>(&byObject)),
              S_OK);
    ASSERT_EQ(objects.Instance(&requester, HLV_ID_CCanvas, HLV_ID_ICanvas, nullptr, reinterpret_cast<void**>(&byClass)),
              S_OK);
    EXPECT_NE(byObject, byClass);
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OCanvas), 2);
    EXPECT_EQ(byObject->Release(), 0u);
    EXPECT_EQ(byClass->Release(), 0u);
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OCanvas), 0);
  }
  ComponentManager::Cleanup();
  ObjectManager::Cleanup();
  Utils::Cleanup();
}

// With the font engine running the canvas holds the engine's fonts 1 and
// 100, one reference each, and drops them with its last reference.
TEST(CanvasLifetime, HoldsTheEngineFontsWhileItLives) {
  char folder[] = "/tmp/canvas-fonts-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // DejaVu alone serves the engine's faces; the system's configuration
  // would only add fontconfig's own leaks.
  const std::string config = std::string(folder) + "/fonts.conf";
  FILE* file = std::fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
             "<cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>\n",
             file);
  std::fclose(file);
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  ASSERT_TRUE(FontEngine::Initial(std::string(folder)));
  const std::int32_t before = HLV_MODULE.objects.load();
  Canvas* canvas = Canvas::CreateInstance(Size{1, 1}, &HLV_MODULE);
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->GetFont(), nullptr);
  EXPECT_NE(canvas->GetFallbackFont(), nullptr);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 3);

  // Setting the held font again changes nothing; another one swaps them.
  Font* other = Font::CreateInstance(nullptr, 2, &HLV_MODULE);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(canvas->SetFont(canvas->GetFont()), S_OK);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 4);
  EXPECT_EQ(canvas->SetFont(other), S_OK);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 3);  // font 1 is gone
  other->Release();                                  // the canvas holds it now
  EXPECT_EQ(canvas->GetFont(), other);

  canvas->Release();
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
  FontEngine::Teardown();
  unlink(config.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
