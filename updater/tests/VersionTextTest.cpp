// The version texts of the update server: a strict reader, and an order that
// agrees with dpkg's (the outside judge) on every pair that reads.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "helvar/IPlugin.h"
#include "updater/VersionText.h"

namespace Helvar {
namespace Updater {
namespace {

// The first three fields may reach 2147483647 and the fourth 4294967295; one more in either place
// is refused rather than wrapped. Leading zeros are accepted, but signs, spaces, empty fields and
// trailing text are not.
TEST(VersionText, ReadsExactlyFourUnsignedFields) {
  const struct {
    const char* text;
    bool reads;
    VERSION version;
  } table[] = {
      {"0.3.2.44200", true, {0, 3, 2, 44200}},
      {"0.0.0.0", true, {0, 0, 0, 0}},
      {"2147483647.2147483647.2147483647.4294967295", true, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF}},
      {"007.01.0.10", true, {7, 1, 0, 10}},
      {"2147483648.0.0.0", false, {}},
      {"0.0.0.4294967296", false, {}},
      {"99999999999999999999.0.0.0", false, {}},
      {"1.2.3.4.5", false, {}},
      {"1.2.3", false, {}},
      {"-1.0.0.0", false, {}},
      {"0.0.0.-1", false, {}},
      {"+1.0.0.0", false, {}},
      {" 1.2.3.4", false, {}},
      {"1.2.3.4 ", false, {}},
      {"1..3.4", false, {}},
      {"1.2.3.", false, {}},
      {".1.2.3", false, {}},
      {"1.2.3.4x", false, {}},
      {"abc", false, {}},
      {"", false, {}},
      {"1.2.3.0x10", false, {}},
      {"\xD9\xA1.2.3.4", false, {}},  // an Arabic-Indic digit
  };
  for (const auto& row : table) {
    VERSION version{9, 9, 9, 9};
    EXPECT_EQ(ParseVersion(wxString::FromUTF8(row.text), version), row.reads) << row.text;
    if (row.reads) {
      EXPECT_EQ(CompareVersion(version, row.version), 0) << row.text;
      VERSION again{};
      EXPECT_TRUE(ParseVersion(FormatVersion(version), again) && CompareVersion(again, version) == 0)
          << "FormatVersion of " << row.text << " reads back";
    } else {
      EXPECT_EQ(CompareVersion(version, VERSION{9, 9, 9, 9}), 0) << "touched by " << row.text;
    }
  }
  // The fourth field must be printed as unsigned, or 0xFFFFFFFF would come out as -1.
  EXPECT_EQ(FormatVersion(VERSION{0x7FFFFFFF, 1, 2, 0xFFFFFFFF}), "2147483647.1.2.4294967295");
}

// A random field: mostly small numbers so that pairs tie often, sometimes
// large ones, junk or a sign.
std::string RandomField(std::mt19937& random) {
  // Eight of the twelve cases reach the default and give 0, 1 or 2. Case 0 fits any field, case 1
  // can exceed the first three fields' limit, case 2 never reads, and case 3 makes texts such as
  // 01 that tie with 1.
  switch (random() % 12) {
    case 0:
      return std::to_string(random() % 0x80000000u);
    case 1:
      return std::to_string(random());
    case 2:
      return "-" + std::to_string(random() % 5);
    case 3:
      return "0" + std::to_string(random() % 3);
    default:
      return std::to_string(random() % 3);
  }
}

std::string RandomVersion(std::mt19937& random) {
  // One text in ten draws 3, 4 or 5 fields, so some are refused for their count.
  const int fields = random() % 10 == 0 ? 3 + random() % 3 : 4;
  std::string text;
  for (int i = 0; i < fields; ++i) text += (i ? "." : "") + RandomField(random);
  return text;
}

TEST(VersionText, OrderAgreesWithDpkgOnRandomPairs) {
  // The seed is fixed and the standard prescribes this generator's sequence, so a failing pair
  // comes back on the next run.
  std::mt19937 random(20261212);
  struct Pair {
    std::string a, b;
    int ours;
  };
  std::vector<Pair> judged;
  for (int i = 0; i < 1000; ++i) {
    Pair pair{RandomVersion(random), RandomVersion(random), 0};
    // Makes about one pair in eight identical, so that equality is tested often.
    if (random() % 8 == 0) pair.b = pair.a;
    VERSION a{}, b{};
    if (!ParseVersion(pair.a, a) || !ParseVersion(pair.b, b)) continue;
    const int order = ComparePluginVersion(a, b);
    // Only the sign of the comparison counts, so it is reduced to -1, 0 or 1.
    pair.ours = order < 0 ? -1 : order > 0 ? 1 : 0;
    judged.push_back(pair);
  }
  // Without this floor, a reader that refused nearly everything would pass with hardly a pair
  // compared.
  ASSERT_GT(judged.size(), 250u);

  // One shell runs dpkg for every pair: "lt", "eq" or "gt" a line.
  char folder[] = "/tmp/hlv-versions-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string pairs = std::string(folder) + "/pairs";
  {
    // The inner block closes the file, which writes out its buffer before the shell reads it.
    std::ofstream out(pairs);
    for (const Pair& pair : judged) out << pair.a << ' ' << pair.b << '\n';
  }
  const std::string command = "while read a b; do if dpkg --compare-versions \"$a\" lt \"$b\"; then echo lt; "
                              "elif dpkg --compare-versions \"$a\" eq \"$b\"; then echo eq; else echo gt; fi; done < " +
                              pairs;
  FILE* shell = popen(command.c_str(), "r");
  ASSERT_TRUE(shell);
  std::vector<std::string> verdicts;
  // Room for a two-letter verdict and its newline, of which only the letters are kept.
  char line[16];
  while (std::fgets(line, sizeof line, shell)) verdicts.push_back(std::string(line, 2));
  pclose(shell);
  std::remove(pairs.c_str());
  rmdir(folder);

  // Verdicts are matched to pairs by position, so the counts must agree before the loop indexes
  // both.
  ASSERT_EQ(verdicts.size(), judged.size());
  for (std::size_t i = 0; i < judged.size(); ++i) {
    const char* expected = judged[i].ours < 0 ? "lt" : judged[i].ours > 0 ? "gt" : "eq";
    EXPECT_EQ(verdicts[i], expected) << judged[i].a << " against " << judged[i].b;
  }
}

}  // namespace
}  // namespace Updater
}  // namespace Helvar
