// The name dialog on real widgets, typed into with xdotool.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/timer.h>

#include "helvar/Resources.h"
#include "helvar/dialogs/Prompts.h"

namespace Helvar {
namespace {

// Records whether the dialog named itself the modal window while it ran.
struct ModalProbe : wxTimer {
  wxWindow* seen = nullptr;
  void Notify() override {
    if (g_modal_reference) seen = g_modal_reference;
  }
};

TEST(NameDialog, TypedNameComesBackWithoutSeparators) {
  ASSERT_EQ(std::system("(xdotool search --sync --onlyvisible --name '^Create File$' windowfocus --sync "
                        "type --delay 30 'a/b.txt' && xdotool key Return) >/dev/null 2>&1 &"),
            0);
  ModalProbe probe;
  probe.Start(20);
  wxString name;
  EXPECT_EQ(CurrentDialogPrompts().AskName(nullptr, "Create File", name), wxID_OK);
  probe.Stop();
  EXPECT_EQ(name, "ab.txt") << "the separator is refused as it is typed";
  EXPECT_NE(probe.seen, nullptr);
  EXPECT_EQ(g_modal_reference, nullptr);
}

TEST(NameDialog, EscapeCancelsAndKeepsTheText) {
  ASSERT_EQ(std::system("(xdotool search --sync --onlyvisible --name '^Rename File$' windowfocus --sync "
                        "key Escape) >/dev/null 2>&1 &"),
            0);
  wxString name = "old.txt";
  EXPECT_EQ(CurrentDialogPrompts().AskName(nullptr, "Rename File", name), wxID_CANCEL);
  EXPECT_EQ(name, "old.txt");
}

}  // namespace
}  // namespace Helvar
