// The end-the-program signals arrive on the GLib context's thread, not in
// the signal handler, and the old handlers come back afterwards.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <vector>

#include "platform/instance/QuitSignals.h"

using hlv::platform::QuitSignals;

namespace {

TEST(QuitSignals, EachSignalReachesTheHandlerOnTheLoopAndUninstallRestores) {
  std::vector<int> received;
  std::string error;
  ASSERT_TRUE(QuitSignals::Install([&](int signal) { received.push_back(signal); }, error)) << error;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ASSERT_EQ(raise(signal), 0);
    EXPECT_TRUE(received.empty() || received.back() != signal) << "called inside the signal handler";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::size_t before = received.size();
    while (received.size() == before && std::chrono::steady_clock::now() < deadline)
      g_main_context_iteration(nullptr, FALSE);
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back(), signal);
  }
  QuitSignals::Uninstall();
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
