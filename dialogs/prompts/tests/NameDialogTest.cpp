// The name dialog on real widgets, typed into with xdotool.
#include <gtest/gtest.h>

#include <wx/timer.h>

#include "helvar/Resources.h"
#include "helvar/dialogs/Prompts.h"
#include "platform/window/tests/DialogAnswer.h"

namespace Helvar {
namespace {

using hlv::platform::testing::DialogAnswer;

// Records whether the dialog named itself the modal window while it ran.
struct ModalProbe : wxTimer {
  wxWindow* seen = nullptr;
  void Notify() override {
    if (g_modal_reference) seen = g_modal_reference;
  }
};

TEST(NameDialog, TypedNameComesBackWithoutSeparators) {
  ModalProbe probe;
  probe.Start(20);
  wxString name;
  {
    // Typed over whatever an earlier try left in the field.
    DialogAnswer answer("Create File", {{"key", "ctrl+a"}, {"type", "--delay", "30", "a/b.txt"}, {"key", "Return"}});
    EXPECT_EQ(CurrentDialogPrompts().AskName(nullptr, "Create File", name), wxID_OK);
  }
  probe.Stop();
  EXPECT_EQ(name, "ab.txt") << "the separator is refused as it is typed";
  EXPECT_NE(probe.seen, nullptr);
  EXPECT_EQ(g_modal_reference, nullptr);
}

TEST(NameDialog, EscapeCancelsAndKeepsTheText) {
  wxString name = "old.txt";
  {
    DialogAnswer answer("Rename File", "Escape");
    EXPECT_EQ(CurrentDialogPrompts().AskName(nullptr, "Rename File", name), wxID_CANCEL);
  }
  EXPECT_EQ(name, "old.txt");
}

}  // namespace
}  // namespace Helvar
