#pragma once
// The small sprite object the engine and the boot animation draw 2D images
// with: the background, the cursor, the motion-blur history, the trails.
// Each Draw is drawn at once in viewport pixels (y down) with the sprite's
// transform. Results are HLVRESULT codes as the sprite interface defines them.
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/Unknown.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class GlDevice;
class GlTexture;

constexpr HLVRESULT D3DERR_INVALIDCALL = HLV_STATUS(0x8876086C);

// The sprite interface's id, and the COM IUnknown id it answers besides.
constexpr UID IID_ID3DXSprite = {{0xBA0B762D, 0x7D28, 0x43EC, {0xB9, 0xDC, 0x2F, 0x84, 0x44, 0x3B, 0x06, 0x14}}};
constexpr UID IID_ComUnknown = {{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}}};

// Texture pixels: the right and bottom edges are exclusive.
struct SpriteRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

class ISprite : public IUnknown {
 public:
  // The device with one new reference (the caller releases it).
  virtual HLVRESULT GetDevice(GlDevice** device) = 0;
  virtual HLVRESULT GetTransform(Matrix* transform) = 0;
  virtual HLVRESULT SetTransform(const Matrix* transform) = 0;
  virtual HLVRESULT SetWorldViewRH(const Matrix* world, const Matrix* view) = 0;
  virtual HLVRESULT SetWorldViewLH(const Matrix* world, const Matrix* view) = 0;
  // Saves the GL state the sprite changes and sets its own; flags unused.
  virtual HLVRESULT Begin(std::uint32_t flags) = 0;
  // Null rect: the whole texture; null centre or position: the origin. The
  // rect counts rows from the picture's top, for uploaded and rendered
  // textures (GlRenderTexture) alike.
  virtual HLVRESULT Draw(GlTexture* texture, const SpriteRect* source, const Vector3F* centre,
                         const Vector3F* position, std::uint32_t color) = 0;
  virtual HLVRESULT Flush() = 0;
  // Restores the state Begin saved.
  virtual HLVRESULT End() = 0;
  virtual HLVRESULT OnLostDevice() = 0;
  virtual HLVRESULT OnResetDevice() = 0;

 protected:
  ~ISprite() = default;
};

// A new sprite holding a reference to `device`, stored in *out with one
// reference. D3DERR_INVALIDCALL for a null device or out; E_OUTOFMEMORY.
HLVRESULT CreateSprite(GlDevice* device, ISprite** out);

}  // namespace UI
}  // namespace Helvar
