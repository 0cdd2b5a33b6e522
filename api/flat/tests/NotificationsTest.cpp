// The balloon and the bubble as a plug-in reaches them, with the real tray
// icon and bubble on a private display that has no notification server.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>
#include <thread>

#include "core/object/tests/RefCountedStub.h"
#include "helvar/INotification.h"
#include "helvar/Log.h"
#include "helvar/Utils.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/ui/NotifyIcon.h"
#include "helvar/ui/TrayIcon.h"
#include "helvar/ui/Window.h"

using namespace Helvar;

namespace {

// Its reference count shows whether the bubble kept or gave back the notification.
class Notice final : public stubs::RefCountedStub<INotification> {
 public:
  HLVRESULT OnShow(UI::Window*, wxString*, UI::Bitmap*) override { return S_OK; }
  HLVRESULT OnClick() override { return 0; }
};

// Handles pending events and idle work in turn, because one may lead to more of the other. The
// fixed 20 rounds keep it from running forever.
void Pump() {
  for (int round = 0; round < 20; ++round) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

TEST(FlatNotificationsTest, BalloonAndNotifyReachTheTrayAndTheBubbleOnTheUiThreadOnly) {
  Log::GetInstance().SetLogLevel(LOG::ERROR);
  // A session bus that leads nowhere: no server can take the balloon, and
  // none is started for it.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hlv-bus", 1);
  // Routes idle events to the toolkit's windows while the test pumps; it is unbound again at the
  // end, as the application object outlives the test.
  wxTheApp->Bind(wxEVT_IDLE, &UI::Window::HandleIdle);
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(UI::TrayIcon::Initial());
  ASSERT_TRUE(UI::NotifyIcon::Initial());

  EXPECT_EQ(S_OK, Hlv1Balloon(L"Balloon title", L"Balloon text")) << "no server took it, and that is no failure";
  EXPECT_EQ(S_OK, Hlv1Balloon(nullptr, nullptr));

  auto* first = new Notice;
  auto* second = new Notice;
  // The creation reference plus the bubble's own make 2.
  EXPECT_EQ(S_OK, Hlv1Notify(first));
  EXPECT_EQ(2u, first->References()) << "the bubble keeps a reference of its own";
  EXPECT_EQ(1u, UI::NotifyIcon::GetInstance()->GetQueueLength());
  EXPECT_EQ(E_FAIL, Hlv1Notify(first)) << "queued already";

  // Both start as S_OK, so the failures expected below can come only from the calls on the worker.
  HLVRESULT balloon = S_OK, notify = S_OK;
  std::thread worker([&] {
    balloon = Hlv1Balloon(L"title", L"text");
    notify = Hlv1Notify(second);
  });
  // Joining first makes the results visible here without a lock.
  worker.join();
  EXPECT_EQ(E_FAIL, balloon) << "another thread";
  EXPECT_EQ(E_FAIL, notify) << "another thread";
  EXPECT_EQ(1u, second->References());
  // Still the first notice alone: the worker's call added nothing.
  EXPECT_EQ(1u, UI::NotifyIcon::GetInstance()->GetQueueLength());

  UI::NotifyIcon::Cleanup();
  UI::TrayIcon::Cleanup();
  // Lets work that the clean-up left to the event loop finish before the references are counted.
  Pump();
  EXPECT_EQ(1u, first->References()) << "the bubble gave its reference back";
  EXPECT_EQ(E_FAIL, Hlv1Balloon(L"title", L"text")) << "the tray icon is gone";
  EXPECT_EQ(E_FAIL, Hlv1Notify(first)) << "the bubble is gone";
  first->Release();
  second->Release();
  Utils::Cleanup();
  wxTheApp->Unbind(wxEVT_IDLE, &UI::Window::HandleIdle);
}

}  // namespace
