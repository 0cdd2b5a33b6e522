// Render objects and the device's life: grid sizes, refusals, updates,
// visibility and colour, resizing, and the device test.
#include <cstring>
#include <functional>

#include "helvar/Core.h"
#include "shell/engine/RayHitObject.h"
#include "shell/engine/tests/EngineTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using testing::Contains;
using testing::EngineTest;
using testing::InOrder;
using testing::LogCapture;
using testing::MakeEngine;
using testing::RenderAndRead;

using ObjectTest = EngineTest;

// A side gets one grid line per ten pixels, held between 2 and 100. So 15 and 9 both rise to 2,
// 2000 gives 200 and is cut to 100, and 640 x 480 gives 64 x 48.
TEST_F(ObjectTest, GridFollowsThePixelSize) {
  RenderEngineGL* engine = MakeEngine(64, 64);
  ASSERT_NE(engine, nullptr);
  const struct {
    std::uint32_t width, height, columns, rows;
  } cases[] = {{15, 9, 2, 2}, {2000, 50, 100, 5}, {640, 480, 64, 48}};
  for (const auto& c : cases) {
    RenderObject* made = engine->CreateObject(c.width, c.height);
    RenderObjectGL* object = RenderObjectGL::From(made);
    ASSERT_NE(object, nullptr) << c.width << "x" << c.height;
    EXPECT_EQ(object->patch.columns, c.columns) << c.width << "x" << c.height;
    EXPECT_EQ(object->patch.rows, c.rows) << c.width << "x" << c.height;
    // A new object starts hidden and opaque white. HeldVisibilityAndColourDoNotInvalidate counts
    // on these two defaults.
    EXPECT_FALSE(object->visible);
    EXPECT_EQ(object->color, 0xFFFFFFFFu);
    // The caller owns what CreateObject returns. The picking sphere below is the engine's own and
    // is not deleted here.
    delete made;
  }
  auto* sphere = RenderObjectGL::From(engine->GetPickingSphere());
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->width, 6912u);
  // The ten-pixel rule would give 6912 pixels the full 100 lines, so the sphere's grid is chosen
  // apart from its size.
  EXPECT_EQ(sphere->patch.columns, 10u);
  EXPECT_EQ(sphere->texture, nullptr);
}

TEST_F(ObjectTest, RefusedSizesLogWhy) {
  RenderEngineGL* engine = MakeEngine(64, 64);
  ASSERT_NE(engine, nullptr);
  // The limit is asked of the device because it differs between drivers; one more is the smallest
  // width that must fail.
  const std::uint32_t tooWide = engine->device()->maxTextureSize() + 1;
  const struct {
    std::uint32_t width, height;
    const char* line;
  } cases[] = {{0, 10, "[W] <Helvar> : Invalid object size."},
               {10, 0, "[W] <Helvar> : Invalid object size."},
               {tooWide, 10, "[W] <Helvar> : Cannot create texture."}};
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(engine->CreateObject(c.width, c.height), nullptr);
    EXPECT_TRUE(InOrder(log.Lines(), {"Creating Direct3D 9 render object...", "Object size = ", c.line,
                                      "[E] <Helvar> : Failed to create Direct3D 9 engine object."}))
        << c.width << "x" << c.height;
  }
  // The engine stays usable.
  RenderObject* object = engine->CreateObject(20, 20);
  EXPECT_NE(object, nullptr);
  delete object;
}

// An object of another engine (the fake engines of the window tests use
// other types).
class ForeignObject : public RenderObject {
 public:
  ForeignObject() : RenderObject(7) {}
};

// Each operation is wrapped to the same signature, so one loop can pass both bad pointers through
// all of them. A new engine call that takes an object belongs in the table.
TEST_F(ObjectTest, EveryOperationRefusesNullAndForeignObjects) {
  RenderEngineGL* engine = MakeEngine(64, 64);
  ASSERT_NE(engine, nullptr);
  ForeignObject foreign;
  // Four pixels match the 2 x 2 size given to UpdateObject, so only the object itself can be the
  // cause of its refusal.
  const std::uint32_t pixels[4] = {};
  const Vector v{0, 0, 0};
  Vector origin{}, far{};
  float u = 0, w = 0;
  const std::pair<const char*, std::function<bool(RenderObject*)>> operations[] = {
      {"SetObjectPosition", [&](RenderObject* o) { return engine->SetObjectPosition(o, v); }},
      {"SetObjectRotation", [&](RenderObject* o) { return engine->SetObjectRotation(o, v); }},
      {"SetObjectScale", [&](RenderObject* o) { return engine->SetObjectScale(o, v); }},
      {"ShowObject", [&](RenderObject* o) { return engine->ShowObject(o, true); }},
      {"SetObjectColor", [&](RenderObject* o) { return engine->SetObjectColor(o, 1); }},
      {"UpdateObject", [&](RenderObject* o) { return engine->UpdateObject(o, pixels, 2, 2, true); }},
      {"SetObjectTransform", [&](RenderObject* o) { return engine->SetObjectTransform(o, true, 1, v, v, v); }},
      {"GetPickRay", [&](RenderObject* o) { return engine->GetPickRay(o, 1, 1, origin, far); }},
      {"HitTest", [&](RenderObject* o) { return engine->HitTest(o, 0, 0); }},
      {"RayHitObject", [&](RenderObject* o) { return RayHitObject(engine, o, {0, 0, 0}, {0, 0, 1}, &u, &w); }},
  };
  // A refused call must not ask for a redraw, so the count has to stand still across the whole
  // loop.
  const std::uint32_t before = engine->invalidations();
  for (const auto& operation : operations) {
    EXPECT_FALSE(operation.second(nullptr)) << operation.first << " with null";
    EXPECT_FALSE(operation.second(&foreign)) << operation.first << " with a foreign object";
  }
  EXPECT_EQ(engine->invalidations(), before);
  // A foreign object still gets the view-space ray.
  EXPECT_FALSE(engine->GetPickRay(&foreign, 32, 32, origin, far));
  // Pixel (32, 32) is the middle of the 64 x 64 viewport, so the ray runs straight along z and x
  // stays 0. The call returns false although it fills the outputs, so a caller has to look at the
  // result and not at the ray.
  EXPECT_EQ(far.x, 0.0f);
  EXPECT_EQ(far.z, 10000.0f);
}

TEST_F(ObjectTest, UpdateWithAnotherSizeLeavesTheTextureAlone) {
  RenderEngineGL* engine = MakeEngine(320, 240);
  ASSERT_NE(engine, nullptr);
  RenderObject* object = engine->CreateObject(32, 32);
  ASSERT_NE(object, nullptr);
  // The object's middle lands on the middle of the viewport: 144 + 16 = 160 and 104 + 16 = 120,
  // the pixel read below.
  ASSERT_TRUE(engine->SetObjectPosition(object, {144, 104, 0}));
  std::vector<std::uint32_t> red(32 * 32, 0xFFFF0000u), green(32 * 32, 0xFF00FF00u);
  ASSERT_TRUE(engine->UpdateObject(object, red.data(), 32, 32, false));
  const testing::Picture before = RenderAndRead(*engine, {object});
  ASSERT_EQ(before.At(160, 120), 0xFFFF0000u);

  const std::uint32_t invalidations = engine->invalidations();
  // The refused calls pass true, as the accepted one further down does, so the steady count comes
  // from the refusal and not from the flag.
  EXPECT_FALSE(engine->UpdateObject(object, green.data(), 31, 32, true));
  // This claims one row more than the buffer holds, so the size must be compared before any pixel
  // is read.
  EXPECT_FALSE(engine->UpdateObject(object, green.data(), 32, 33, true));
  EXPECT_FALSE(engine->UpdateObject(object, nullptr, 32, 32, true));
  EXPECT_EQ(engine->invalidations(), invalidations);
  EXPECT_EQ(RenderAndRead(*engine, {object}).pixels, before.pixels);

  EXPECT_TRUE(engine->UpdateObject(object, green.data(), 32, 32, true));
  EXPECT_EQ(engine->invalidations(), invalidations + 1);
  EXPECT_EQ(RenderAndRead(*engine, {object}).At(160, 120), 0xFF00FF00u);
  delete object;
}

TEST_F(ObjectTest, HeldVisibilityAndColourDoNotInvalidate) {
  RenderEngineGL* engine = MakeEngine(32, 32);
  ASSERT_NE(engine, nullptr);
  RenderObject* object = engine->CreateObject(16, 16);
  ASSERT_NE(object, nullptr);
  const std::uint32_t start = engine->invalidations();
  // The object is already hidden and white. Setting a held value succeeds, so the result is true,
  // but it costs no redraw.
  EXPECT_TRUE(engine->ShowObject(object, false));
  EXPECT_TRUE(engine->SetObjectColor(object, 0xFFFFFFFFu));
  EXPECT_EQ(engine->invalidations(), start);
  EXPECT_TRUE(engine->ShowObject(object, true));
  EXPECT_TRUE(engine->SetObjectColor(object, 0x80FFFFFFu));
  // One invalidation for each real change: hidden to shown, then alpha 0xFF to 0x80.
  EXPECT_EQ(engine->invalidations(), start + 2);
  EXPECT_TRUE(engine->ShowObject(object, true));
  EXPECT_TRUE(engine->SetObjectColor(object, 0x80FFFFFFu));
  EXPECT_EQ(engine->invalidations(), start + 2);
  delete object;
}

TEST_F(ObjectTest, TransformEqualsItsThreeSetters) {
  RenderEngineGL* engine = MakeEngine(200, 100);
  ASSERT_NE(engine, nullptr);
  RenderObject* a = engine->CreateObject(50, 40);
  RenderObject* b = engine->CreateObject(50, 40);
  ASSERT_TRUE(a && b);
  // Three different angles and an uneven scale make a wrong order of multiplication show up in the
  // matrix.
  const Vector position{30, 20, -15}, angles{0.2f, -0.3f, 0.4f}, scale{1.5f, 0.5f, 2};
  EXPECT_TRUE(engine->SetObjectScale(a, scale));
  EXPECT_TRUE(engine->SetObjectRotation(a, angles));
  EXPECT_TRUE(engine->SetObjectPosition(a, position));
  // The setters on the first object ran as scale, rotation, position. The match shows that the
  // world matrix follows from the values held and not from the order of the calls.
  EXPECT_TRUE(engine->SetObjectTransform(b, true, 0x80FFFFFFu, position, angles, scale));
  const RenderObjectGL* oa = RenderObjectGL::From(a);
  const RenderObjectGL* ob = RenderObjectGL::From(b);
  // The comparison is bit for bit, so both ways must do the same arithmetic in the same order; a
  // merely close result fails.
  EXPECT_EQ(std::memcmp(&oa->world, &ob->world, sizeof(Matrix)), 0);
  EXPECT_TRUE(ob->visible);
  EXPECT_EQ(ob->color, 0x80FFFFFFu);
  delete a;
  delete b;
}

TEST_F(ObjectTest, ResizeToTheSameSizeOnlyMovesTheOrigin) {
  RenderEngineGL* engine = MakeEngine(120, 80);
  ASSERT_NE(engine, nullptr);
  RenderObject* object = engine->CreateObject(20, 20);
  ASSERT_NE(object, nullptr);
  engine->SetObjectPosition(object, {10, 20, 0});
  // A copy, because the next SetObjectPosition rewrites the object's own matrix.
  const Matrix atOrigin = RenderObjectGL::From(object)->world;
  {
    LogCapture log;
    EXPECT_TRUE(engine->Resize(100, 200, 120, 80));
    EXPECT_FALSE(Contains(log.Lines(), "Reseting"));
  }
  // The same screen position relative to the new origin gives the same place.
  engine->SetObjectPosition(object, {110, 220, 0});
  // Less the new origin, 110 - 100 = 10 and 220 - 200 = 20, the position set at the start.
  EXPECT_EQ(std::memcmp(&RenderObjectGL::From(object)->world, &atOrigin, sizeof(Matrix)), 0);

  RenderFeatures features = engine->GetFeatures();
  // Set before the size changes, so that the check at the end can tell whether the reset carried
  // it over.
  features.textureFilter = 2;
  engine->SetFeatures(features);
  LogCapture log;
  EXPECT_TRUE(engine->Resize(0, 0, 160, 90));
  EXPECT_TRUE(InOrder(log.Lines(), {"Resizing view port...", "Current size = 120*80", "Target size = 160*90",
                                    "Reseting Direct3D device...", "Setting render features...",
                                    "Direct3D device reset."}));
  const RenderFrame* frame = engine->GetDC(true);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 160u);
  EXPECT_EQ(frame->height, 90u);
  // 160 pixels of 4 bytes make 640; the minus sign carries the row order.
  EXPECT_EQ(frame->stride, -640) << "rows stored bottom-up, as GL reads them";
  EXPECT_TRUE(engine->ReleaseDC(frame));
  EXPECT_FALSE(engine->ReleaseDC(nullptr));
  EXPECT_EQ(engine->GetFeatures().textureFilter, 2) << "features survive the reset";
  delete object;
}

// The robust context's reset status, answered by the test.
unsigned g_resetStatus = 0;
// The status is read at each call, so a test can lose the device after the engine has fetched this
// pointer.
unsigned FakeResetStatus() { return g_resetStatus; }

void* ResetSeamLoader(const char* name) {
  // Comparing just the first 24 characters, the length of the name, also catches the entry point
  // with an extension suffix. Other names go to the real EGL lookup.
  if (std::strncmp(name, "glGetGraphicsResetStatus", 24) == 0) return reinterpret_cast<void*>(&FakeResetStatus);
  return DynamicLibraryManager::GetEglProcAddress(name);
}

TEST_F(ObjectTest, LostDeviceFailsTheTestAndTheReset) {
  // The loader has to be in place before MakeEngine, since the device fetches its GL functions
  // through it. The status is 0, GL's "no error", so creation sees a healthy context.
  RenderEngineGL::SetProcLoader(&ResetSeamLoader);
  g_resetStatus = 0;
  RenderEngineGL* engine = MakeEngine(64, 64);
  ASSERT_NE(engine, nullptr);
  if (!engine->device()->robust()) GTEST_SKIP() << "the driver offers no robust context";
  EXPECT_EQ(engine->TestDevice(), S_OK);

  g_resetStatus = 0x8253;  // GL_GUILTY_CONTEXT_RESET
  LogCapture log;
  // TestDevice finds the loss and tries a reset itself. The status stays set, so the reset meets
  // the loss again, which is why the warning is expected twice before the final error.
  const HLVRESULT status = engine->TestDevice();
  EXPECT_LT(status, 0);
  EXPECT_TRUE(InOrder(log.Lines(), {"[W] <Helvar> : Direct3D device lost.", "Reseting Direct3D device...",
                                    "[W] <Helvar> : Direct3D device lost.",
                                    "[E] <Helvar> : Failed to reset Direct3D device."}));
  // The variable outlives the test, so it goes back to "no error" for whatever asks next.
  g_resetStatus = 0;
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
