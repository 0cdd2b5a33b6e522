#pragma once
// The theme chooser: a modal box that shows one installed theme's preview
// at a time, with "previous" and "next" arrows and yes/no buttons. The UI
// manager runs it for the user's theme switch and switches on yes.
// Reference counted (BoxBase); UI thread only.
#include <cstdint>

#include <wx/vector.h>

#include "helvar/ThemeManager.h"
#include "helvar/ui/BoxBase.h"

namespace Helvar {
namespace UI {

class ImageButton;
class ImageCtrl;
class TextCtrl;

class ThemeBox final : public BoxBase {
 public:
  enum BUTTON : int { PREVIOUS = 0, NEXT = 1, YES = 5103, NO = 5104 };

  // The box (hidden, z level 2000) filled with the themes the theme
  // manager lists; one reference, the creator's.
  explicit ThemeBox(Window* parent);
  ~ThemeBox() override;

  // Arrows and preview hidden while the box opens.
  void OnShow() override;
  // The first theme's preview (or why there is none) and the buttons.
  void OnExpand() override;
  // 0 and 1 move the selection (E_FAIL at either end), yes and no close
  // the box; 1 for any other id.
  HLVRESULT OnCommand(int id) override;

  // Shows entry n; false when there is none.
  bool Select(unsigned n);
  unsigned GetSelection() const { return selection_; }
  const wxVector<ThemeEntry>& GetThemes() const { return themes_; }
  // Borrowed; null when it could not be made.
  ImageButton* GetButton(BUTTON id) const;
  TextCtrl* GetPreviewText() const { return text_; }
  ImageCtrl* GetPreviewImage() const { return image_; }

 private:
  void UpdateButtons();
  void ComposeBackground();
  void MakeControls();
  void ShowPreview(const ThemeEntry& entry, bool animate);
  void ShowText(const wxString& text, bool animate);

  wxVector<ThemeEntry> themes_;
  unsigned selection_;
  TextCtrl* text_;
  ImageCtrl* image_;
  ImageButton* previous_;
  ImageButton* next_;
  ImageButton* yes_;
  ImageButton* no_;
};

}  // namespace UI
}  // namespace Helvar
