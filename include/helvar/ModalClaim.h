#pragma once
// The process's modal window while a dialog runs: claimed only when nobody
// holds it, given back only while it still names the claimer, so nested
// dialogs and boxes never clear each other's claim.
#include "helvar/Resources.h"

namespace Helvar {

class ModalClaim {
 public:
  explicit ModalClaim(wxWindow* window) : window_(window), claimed_(window && !g_modal_reference) {
    if (claimed_) g_modal_reference = window_;
  }
  ~ModalClaim() {
    if (claimed_ && g_modal_reference == window_) g_modal_reference = nullptr;
  }
  ModalClaim(const ModalClaim&) = delete;
  ModalClaim& operator=(const ModalClaim&) = delete;

 private:
  wxWindow* window_;
  bool claimed_;
};

}  // namespace Helvar
