#pragma once
// The pieces of the desktop shell that live in folders of their own and
// plug into its steps: the notification bubble, the tray icon, the
// launcher's z-order bands, the start-up overlay, the theme chooser and the
// launcher's input side.
// Each is borrowed and outlives the shell's use of it; a missing one makes
// its steps do nothing (false or E_FAIL where an answer is due).
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/Uid.h"

namespace Helvar {
namespace UI {

class ShellPart {
 public:
  // The shell ignores the result, as it does for the launcher's.
  virtual bool Initial() = 0;
  virtual void Cleanup() = 0;

 protected:
  ~ShellPart() = default;
};

class BubblePart : public ShellPart {
 public:
  // The corner (one of nine places) where notifications appear.
  virtual void SetPosition(std::int32_t position) = 0;

 protected:
  ~BubblePart() = default;
};

class OverlayPart {
 public:
  virtual void Create() = 0;
  // The splash (1), warning (2) or informing (3) overlay; false when it
  // cannot show.
  virtual bool Show(std::int32_t kind) = 0;
  virtual void Destroy() = 0;

 protected:
  ~OverlayPart() = default;
};

class ThemeChooserPart {
 public:
  // Runs the chooser modally: E_FAIL when it cannot be made, else S_OK with
  // the button it ended with and the theme selected then (HLV_ID_NULL when
  // none).
  virtual HLVRESULT Run(int& result, UID& selected) = 0;

 protected:
  ~ThemeChooserPart() = default;
};

struct ShellParts {
  BubblePart* bubble = nullptr;
  ShellPart* tray = nullptr;
  // Tracks the windows' levels from the start, before any window is made;
  // ends last.
  ShellPart* zOrder = nullptr;
  OverlayPart* overlay = nullptr;
  ThemeChooserPart* themeChooser = nullptr;
  // The launcher's widgets and stacking repair: made after the launcher,
  // ended before it.
  ShellPart* launcherInput = nullptr;
};

}  // namespace UI
}  // namespace Helvar
