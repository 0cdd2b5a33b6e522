// The sprite on the engine's device: its result codes, the state it saves
// and restores, and where a Draw lands on a target of its own.
#include <memory>

#include "shell/engine/gl/GlTarget.h"
#include "shell/engine/gl/GlTexture.h"
#include "shell/engine/math/Matrix3D.h"
#include "shell/engine/tests/EngineTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using testing::EngineTest;
using testing::MakeEngine;
using testing::Picture;

// Exercises the sprite against a real device, with a fresh engine, sprite and 64 x 48 target for
// each test. Tests that look at pixels clear and bind the target with ClearFrame, draw between
// Begin and End, then copy the result out with ReadFrame. The state test reads the current program
// and the depth mask straight from GL around those calls. A texture that a test creates goes into
// the fixture's field, so TearDown frees it even when an assertion ends the test early.
class SpriteTest : public EngineTest {
 protected:
  void SetUp() override {
    engine_ = MakeEngine(kWidth, kHeight);
    ASSERT_NE(engine_, nullptr);
    ASSERT_EQ(CreateSprite(engine_->device(), &sprite_), S_OK);
    target_ = std::make_unique<GlTarget>(engine_->device());
    ASSERT_TRUE(target_->Allocate(kWidth, kHeight));
  }
  // Runs even after SetUp stopped at a failed assertion, so the sprite may still be null here.
  // Texture, sprite and target were made on the engine's device and go before the base class tears
  // down.
  void TearDown() override {
    delete texture_;
    if (sprite_) sprite_->Release();
    target_.reset();
    EngineTest::TearDown();
  }

  // A cleared target of the engine's size to draw on, in the engine's
  // drawing state.
  void ClearFrame() {
    target_->Bind();
    gl().ClearColor(0, 0, 0, 0);
    gl().Clear(GL_COLOR_BUFFER_BIT);
  }

  Picture ReadFrame() {
    Picture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.pixels.resize(std::size_t{kWidth} * kHeight);
    // An EXPECT, because ASSERT macros can only be used in functions that return void. The pitch
    // is 64 * 4 = 256 bytes a row, with no padding.
    EXPECT_TRUE(target_->ReadBack(picture.pixels.data(), kWidth * 4));
    return picture;
  }

  static constexpr std::uint32_t kWidth = 64, kHeight = 48;

  const GlApi& gl() { return engine_->device()->gl(); }

  RenderEngineGL* engine_ = nullptr;
  std::unique_ptr<GlTarget> target_;
  ISprite* sprite_ = nullptr;
  GlTexture* texture_ = nullptr;
};

TEST_F(SpriteTest, ResultCodes) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(sprite_->QueryInterface(IID_ID3DXSprite, &out), S_OK);
  EXPECT_EQ(out, sprite_);
  // QueryInterface added a reference; giving it back leaves the one the fixture holds, hence 1.
  EXPECT_EQ(sprite_->Release(), 1u);
  EXPECT_EQ(sprite_->QueryInterface(IID_ComUnknown, &out), S_OK);
  EXPECT_EQ(sprite_->Release(), 1u);
  EXPECT_EQ(sprite_->QueryInterface(UID{}, &out), E_NOINTERFACE);
  // A refused interface must also overwrite the pointer, which still held the sprite from the
  // query before.
  EXPECT_EQ(out, nullptr);

  GlDevice* device = nullptr;
  EXPECT_EQ(sprite_->GetDevice(nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->GetDevice(&device), S_OK);
  EXPECT_EQ(device, engine_->device());
  // GetDevice hands out a counted reference, which the caller has to give back.
  device->Release();
  Matrix m = MatrixTranslation(1, 2, 3), read{};
  EXPECT_EQ(sprite_->SetTransform(nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->GetTransform(nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->SetTransform(&m), S_OK);
  EXPECT_EQ(sprite_->GetTransform(&read), S_OK);
  // The translation sits in the fourth row, so m[3][1] is the y of (1, 2, 3).
  EXPECT_EQ(read.m[3][1], 2.0f);
  EXPECT_EQ(sprite_->SetWorldViewLH(&m, &m), E_NOTIMPL);
  EXPECT_EQ(sprite_->SetWorldViewRH(&m, &m), E_NOTIMPL);
  // Flush needs an open Begin, just as Draw and End do.
  EXPECT_EQ(sprite_->Flush(), D3DERR_INVALIDCALL);
  ISprite* none = reinterpret_cast<ISprite*>(1);
  EXPECT_EQ(CreateSprite(nullptr, &none), D3DERR_INVALIDCALL);
  EXPECT_EQ(CreateSprite(engine_->device(), nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SpriteTest, DrawBeforeBeginAndEndTwiceAreRefused) {
  const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
  texture_ = GlTexture::Create(engine_->device(), 4, 4, white.data());
  ASSERT_NE(texture_, nullptr);
  ClearFrame();
  // Taken before the refused Draw, so that the comparison catches stray pixels as well as a wrong
  // result code.
  const Picture before = ReadFrame();
  EXPECT_EQ(sprite_->Draw(texture_, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
  EXPECT_EQ(ReadFrame().pixels, before.pixels) << "nothing drawn";

  EXPECT_EQ(sprite_->Begin(0), S_OK);
  // Between Begin and End a Flush with nothing drawn yet succeeds.
  EXPECT_EQ(sprite_->Flush(), S_OK);
  // A null texture is refused without ending the batch: the Draw after it still succeeds.
  EXPECT_EQ(sprite_->Draw(nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->Draw(texture_, nullptr, nullptr, nullptr, 0xFFFFFFFFu), S_OK);
  EXPECT_EQ(sprite_->End(), S_OK);
  EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
  // With no position the 4 x 4 texture lands at the origin and covers pixels 0 to 3, so (3, 3) is
  // its last corner.
  EXPECT_EQ(ReadFrame().At(3, 3), 0xFFFFFFFFu);
}

TEST_F(SpriteTest, EndAndTheDeviceNotificationsRestoreTheSavedState) {
  const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
  texture_ = GlTexture::Create(engine_->device(), 4, 4, white.data());
  ASSERT_NE(texture_, nullptr);
  ClearFrame();
  const GLuint scene = engine_->device()->sceneProgram().id;
  auto program = [&] {
    GLint id = 0;
    gl().GetIntegerv(GL_CURRENT_PROGRAM, &id);
    return static_cast<GLuint>(id);
  };
  auto depthWrites = [&] {
    GLboolean on = GL_FALSE;
    gl().GetBooleanv(GL_DEPTH_WRITEMASK, &on);
    return on == GL_TRUE;
  };

  // Values that differ from what Begin sets, so that a restore can be told from state that was
  // never touched.
  gl().UseProgram(scene);
  gl().DepthMask(GL_TRUE);
  ASSERT_EQ(sprite_->Begin(0), S_OK);
  EXPECT_NE(program(), scene);
  EXPECT_FALSE(depthWrites());
  EXPECT_EQ(sprite_->End(), S_OK);
  EXPECT_EQ(program(), scene);
  EXPECT_TRUE(depthWrites());

  // Lost while begun: the state of Begin comes back and drawing stops.
  ASSERT_EQ(sprite_->Begin(0), S_OK);
  EXPECT_EQ(sprite_->OnLostDevice(), S_OK);
  EXPECT_EQ(program(), scene);
  EXPECT_TRUE(depthWrites());
  EXPECT_EQ(sprite_->Draw(texture_, nullptr, nullptr, nullptr, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);

  // After the loss a new state block holds what the next Begin found.
  gl().UseProgram(0);
  // The opposite of what the earlier Begins saved: a stale state block would bring back the scene
  // program and depth writes.
  gl().DepthMask(GL_FALSE);
  ASSERT_EQ(sprite_->Begin(0), S_OK);
  EXPECT_EQ(sprite_->End(), S_OK);
  EXPECT_EQ(program(), 0u);
  EXPECT_FALSE(depthWrites());

  // After a reset the next Begin makes a new vertex buffer and draws.
  EXPECT_EQ(sprite_->OnResetDevice(), S_OK);
  // A reset does not open a batch, so End is still refused.
  EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
  ASSERT_EQ(sprite_->Begin(0), S_OK);
  EXPECT_EQ(sprite_->Draw(texture_, nullptr, nullptr, nullptr, 0xFFFFFFFFu), S_OK);
  EXPECT_EQ(sprite_->End(), S_OK);
  EXPECT_EQ(ReadFrame().At(0, 0), 0xFFFFFFFFu);
}

TEST_F(SpriteTest, SourceRectangleCoversExactlyItsPixels) {
  // Texel column c carries c in its red byte, row r in its green byte.
  std::vector<std::uint32_t> code(64 * 16);
  // Column and row stay below 64 and 16, so each fits its byte, and every texel has a colour of
  // its own. Full alpha keeps blending from changing the values.
  for (std::uint32_t r = 0; r < 16; ++r)
    for (std::uint32_t c = 0; c < 64; ++c) code[r * 64 + c] = 0xFF000000u | (c << 16) | (r << 8) | 0x80u;
  texture_ = GlTexture::Create(engine_->device(), 64, 16, code.data());
  ASSERT_NE(texture_, nullptr);
  ClearFrame();
  // Left, top, right, bottom, with right and bottom exclusive: columns 16 to 31 and rows 0 to 15.
  const SpriteRect source{16, 0, 32, 16};
  const Vector3F position{10, 10, 0};
  ASSERT_EQ(sprite_->Begin(0), S_OK);
  ASSERT_EQ(sprite_->Draw(texture_, &source, nullptr, &position, 0xFFFFFFFFu), S_OK);
  ASSERT_EQ(sprite_->End(), S_OK);
  const Picture picture = ReadFrame();
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      // Sixteen pixels from 10 on end at 25. Pixel (10, 10) must show column 16, row 0, which is
      // 0xFF100080, and (25, 25) column 31, row 15, which is 0xFF1F0F80. A shift by one texel or
      // any filtering between neighbours would fail here.
      const bool inside = x >= 10 && x <= 25 && y >= 10 && y <= 25;
      const std::uint32_t expected = inside ? 0xFF000000u | ((x - 10 + 16) << 16) | ((y - 10) << 8) | 0x80u : 0u;
      ASSERT_EQ(picture.At(x, y), expected) << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
