// Whole, case-insensitive matching of program file names.
#include <gtest/gtest.h>

#include "shell/hotkey/ExcludedProcesses.h"

namespace Helvar {
namespace {

TEST(ExcludedProcessesTest, WholeNamesMatchInAnyCase) {
  wxArrayString names;
  names.Add(L"game.exe");
  const ExcludedProcesses excluded(names);
  // The near misses add or drop characters at either end, so a prefix, suffix or substring
  // comparison would fail a row.
  const std::pair<const char*, bool> rows[] = {
      {"Game.EXE", true}, {"game.exe", true}, {"game", false},       {"game.exe2", false},
      {"xgame.exe", false}, {"", false},
  };
  for (const auto& [name, matches] : rows) EXPECT_EQ(excluded.Matches(name), matches) << name;
}

// No extension is added or stripped on either side: the entry is compared as it was typed.
TEST(ExcludedProcessesTest, AnEntryWithoutItsExtensionMatchesNothing) {
  wxArrayString names;
  names.Add(L"game");
  const ExcludedProcesses excluded(names);
  EXPECT_FALSE(excluded.Matches("game.exe"));
  EXPECT_TRUE(excluded.Matches("GAME"));
}

// Id 0 must fail even with an entry present, and an empty list must find nothing whatever runs on
// the test machine.
TEST(ExcludedProcessesTest, NoProcessIdOrNoEntryNeverMatches) {
  wxArrayString names;
  names.Add(L"sleep");
  EXPECT_FALSE(ExcludedProcesses(names).MatchesProcess(0));
  EXPECT_FALSE(ExcludedProcesses().AnyRunning());
}

}  // namespace
}  // namespace Helvar
