#pragma once
// A text view ("Text View"): one string in a colour, optionally outlined
// one pixel wide in a second colour, aligned on one line or wrapped. The
// text is rendered once into a cached bitmap (with the painting canvas's
// fonts) and painted from there until the text, a colour, the effect or
// the view's size changes; a new text cross-fades from the old rendering.
#include <cstdint>

#include <wx/string.h>

#include "helvar/helvar_export.h"
#include "helvar/ui/FadingCtrl.h"

namespace Helvar {
namespace UI {

namespace TEXTFX {
enum TYPE : std::int32_t { NONE = 0, OUTLINE = 1 };
}

class HELVAR_EXPORT TextCtrl final : public FadingCtrl {
 public:
  // `align`: bits 0-1 horizontal (0 left, 1 centre, 2 right), bits 2-3
  // vertical (0 top, 4 middle, 8 bottom); `wrap` wraps at the view's width,
  // else the text stays on one line. One reference (the caller's, consumed
  // by Destroy); the view is added to `parent` when given. Null when no
  // memory or no view.
  static TextCtrl* CreateInstance(View* parent, const Rect& rect, const wchar_t* text, int align, bool wrap, int id,
                                  MODULE* module);

  // Marks the size change, then paints from the cache.
  HLVRESULT HandleEvent(Event& event) override;
  HLVRESULT SetText(const wchar_t* text, bool animate);
  HLVRESULT SetTextColor(Color color);
  HLVRESULT SetBackgroundColor(Color color);
  // An effect colour with alpha 0 draws no outline.
  HLVRESULT SetTextEffect(TEXTFX::TYPE effect, Color color);
  const wxString& GetText() const { return text_; }
  // The current rendering (shared pixels); empty before the first paint.
  const Bitmap& GetTextCache() const { return Shown(); }
  ~TextCtrl() override;

 private:
  explicit TextCtrl(int flags);
  bool HasContent() const override { return !text_.empty(); }
  void OnPaint(Canvas& canvas) override;
  HLVRESULT MarkDirty();
  void UpdateTextCache(const Size& size, Canvas& canvas);
  void RenderText(Canvas& canvas, const Size& layout) const;

  int flags_;
  TEXTFX::TYPE effect_;
  bool dirty_;
  Color textColor_;
  Color backgroundColor_;
  Color effectColor_;
  wxString text_;
};

}  // namespace UI
}  // namespace Helvar
