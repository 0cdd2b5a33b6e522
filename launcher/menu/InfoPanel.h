#pragma once
// The information panel beside the launcher menu: the selected item's
// name, a picture and an optional description. It opens from its
// bottom-right corner, grows taller for a description and shrinks back
// without one, and fades out when hidden.
#include <wx/string.h>

#include "helvar/ui/Bitmap.h"
#include "launcher/menu/Companion.h"

class wxXmlNode;

namespace Helvar {
namespace UI {
class ImageCtrl;
class TextCtrl;
}  // namespace UI
}  // namespace Helvar

namespace zaq {

class InfoPanel final : public Companion {
 public:
  enum STATE { IDLE = 0, OPENING = 1, SHRINKING = 2, GROWING = 3, CLOSING = 4 };
  static constexpr int kOrderZ = 1100;

  // A hidden window ("Information Panel") under `parent`.
  explicit InfoPanel(Helvar::UI::Window* parent);
  ~InfoPanel() override;

  // Shows `name` and what the item's "panel" element describes, the panel's
  // right edge at `point` (its middle at the point's height).
  bool Show(const wxString& name, wxXmlNode* panel, const Helvar::UI::Point& point);
  bool Hide();
  // The text and picture controls, then the window and animator.
  void Destroy() override;

  HLVRESULT HandleEvent(Helvar::Event& event) override;
  void OnAnimatorStop(bool stopped) override;

  STATE GetState() const { return state_; }
  const Helvar::UI::Size& GetCurrentSize() const { return size_; }
  Helvar::UI::TextCtrl* GetDescription() const { return description_; }

 private:
  void Resize(const Helvar::UI::Size& to, std::uint32_t durationMs);
  void SetCurrentSize(int width, int height);

  Helvar::UI::Size size_;
  STATE state_ = IDLE;
  Helvar::UI::Bitmap panel_;
  Helvar::UI::Bitmap defaultPicture_;
  Helvar::UI::TextCtrl* title_ = nullptr;
  Helvar::UI::TextCtrl* description_ = nullptr;
  Helvar::UI::ImageCtrl* picture_ = nullptr;
};

}  // namespace zaq
