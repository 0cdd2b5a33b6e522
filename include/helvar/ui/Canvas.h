#pragma once
// The drawing surface: a premultiplied Bitmap that Draw blends onto and Fill
// replaces, with an origin offset, a clip rectangle and an optional mask.
// Reference counted in the object model; created with CreateInstance and
// released with Release. UI thread only.
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class Font;

class HELVAR_EXPORT Canvas : public IUnknown {
 public:
  static const OBJECT_INFO STATIC_OBJECT_INFO;

  // A canvas of `size` with one reference, the engine's fonts 1 and 100
  // (null while the font engine is not running), or null.
  static Canvas* CreateInstance(const Size& size, MODULE* module);

  // Answers HLV_ID_IUnknown and HLV_ID_ICanvas.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;

  // Text in the foreground colour, laid out in rect by flags. E_FAIL while
  // the canvas has no font.
  virtual HLVRESULT Draw(const wchar_t* text, const Rect& rect, int flags, std::uint8_t alpha);
  // Blend (source-over) the part `rect` of the source, in its own
  // coordinates, with its origin at pos + offset.
  virtual HLVRESULT Draw(const RawBitmap& raw, const Point& pos, const Rect& rect, std::uint8_t alpha);
  virtual HLVRESULT Draw(const Bitmap& bitmap, const Point& pos, const Rect& rect, std::uint8_t alpha);
  // Blend the background colour over rect + offset.
  virtual HLVRESULT Draw(const Rect& rect, std::uint8_t alpha);
  // As Draw, replacing the pixels instead of blending.
  virtual HLVRESULT Fill(const RawBitmap& raw, const Point& pos, const Rect& rect, std::uint8_t alpha);
  virtual HLVRESULT Fill(const Bitmap& bitmap, const Point& pos, const Rect& rect, std::uint8_t alpha);
  virtual HLVRESULT Fill(const Rect& rect, std::uint8_t alpha);
  // Moves the pixels of rect (bitmap pixels, no offset; (x, y, -1, -1) for
  // the whole bitmap) by delta inside that rectangle, limited to the clip.
  // Uncovered pixels keep their values.
  virtual HLVRESULT Scroll(const Rect& rect, const Point& delta);
  // Copies `from` of the source canvas into `target` of this one, nearest
  // neighbour, alpha included; no offset, clip or mask.
  virtual HLVRESULT StretchFill(Canvas* source, const Rect& target, const Rect& from);
  // New transparent pixels unless the size is unchanged.
  virtual HLVRESULT SetSize(const Size& size);
  // Draw into these (shared) pixels from now on; an empty bitmap unbinds.
  virtual HLVRESULT SetBitmap(const Bitmap& bitmap);
  // Each channel of the mask multiplies the matching source channel; the
  // mask's top-left corner is pos + the offset at the time of the call.
  virtual HLVRESULT SetMask(const Bitmap& mask, const Point& pos);
  // The canvas holds one reference to each font it is given.
  virtual HLVRESULT SetFont(Font* font);
  virtual HLVRESULT SetFallbackFont(Font* font);
  // Every pixel becomes the background colour premultiplied by its alpha.
  virtual HLVRESULT Clear();
  virtual HLVRESULT GetTextExtent(const wchar_t* text, int width, int flags, Size& size) const;

  bool IsOk() const { return bitmap_.IsOk(); }
  Bitmap& GetBitmap() { return bitmap_; }
  // No reference added.
  Font* GetFont() const { return font_; }
  Font* GetFallbackFont() const { return fallbackFont_; }
  Color GetForegroundColor() const { return foreground_; }
  Color GetBackgroundColor() const { return background_; }
  void SetForegroundColor(Color color) { foreground_ = color; }
  void SetBackgroundColor(Color color) { background_ = color; }

  HLVRESULT GetOffset(Point& offset) const { offset = offset_; return S_OK; }
  const Point& GetPixelOffset() const { return offset_; }
  HLVRESULT Offset(const Point& delta) {
    offset_.x += delta.x;
    offset_.y += delta.y;
    return S_OK;
  }
  HLVRESULT SetOffset(const Point& offset) { offset_ = offset; return S_OK; }

  // The clip is in force while its width and height are both at least 1.
  HLVRESULT GetClip(Rect& clip) const { clip = clip_; return S_OK; }
  const Rect& GetPixelClip() const { return clip_; }
  // Replaces the clip with rect moved by the current offset.
  HLVRESULT Clip(const Rect& rect) {
    clip_ = Rect{offset_.x + rect.x, offset_.y + rect.y, rect.width, rect.height};
    return S_OK;
  }
  // Sets the clip in bitmap pixels, without the offset.
  HLVRESULT SetClip(const Rect& rect) { clip_ = rect; return S_OK; }

  HLVRESULT GetSize(Size& size) const { size = bitmap_.GetSize(); return S_OK; }
  Size GetPixelSize() const { return bitmap_.GetSize(); }
  // There is no device context on this platform: always null.
  void* GetHDC() const { return nullptr; }
  // The bitmap's bottom-up pixels and size, or null (size untouched) when
  // the canvas has no pixels. Owned by the bitmap.
  std::uint32_t* GetBuffer(Size& size) const;

  // Turns premultiplied pixels into straight alpha in place (c * 255 / a,
  // truncated, clamped to 255); false when the bitmap has no pixels.
  static bool UnpremultiplyBitmap(Bitmap& bitmap);

  HLVRESULT OnCreate(MODULE* requester, IUnknown* outer, const UID& iid, void** out);

  // Copies would share fonts without references; nothing copies a canvas.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

 protected:
  Canvas();
  virtual ~Canvas();

 private:
  // Draw (blend) or Fill of a source whose rows are bottom-up, or top-down.
  HLVRESULT DrawPixels(const std::uint32_t* pixels, const Size& size, bool topDown, const Point& pos,
                       const Rect& rect, std::uint8_t alpha, bool blend);

  Color foreground_;
  Color background_;
  Rect clip_;
  Point offset_;
  Point maskOffset_;
  Bitmap bitmap_;
  Bitmap mask_;
  Font* font_;
  Font* fallbackFont_;
};

}  // namespace UI
}  // namespace Helvar
