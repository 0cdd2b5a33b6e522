/*
 * Checks how the store answers in memory and where it finds its file. Values are kept as text, so
 * a value set through one type can be read through another, and a read whose text does not convert
 * gives the caller's default. Most tests write through one setter and read back through several
 * getters; the duplicate and broken files are written as raw bytes first, because the setters
 * would not produce them. The folder test also needs Utils, which it starts before the first store
 * and cleans up at the end.
 */
#include "helvar/ConfigXML.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filefn.h>

#include <climits>
#include <string>

#include "ConfigFixture.h"
#include "StdoutCapture.h"
#include "helvar/Log.h"
#include "helvar/Utils.h"

namespace {

using Helvar::ConfigXML;

using ConfigXMLTest = ConfigFolderTest;

// A bool follows the integer reading: text that gives a 32-bit integer is true unless it is 0, and
// other text gives the default, so "true" and "0.5" both do. This is why each row has a column for
// either default. "2147483647" still converts, while "2147483648" is one too large and gives 42 as
// a long, yet reads fully as a double.
TEST_F(ConfigXMLTest, TypedReadsFallBackToTheDefaultWhenTheTextDoesNotConvert) {
  const struct {
    const char* text;
    std::int32_t as_long;  // with default 42
    bool as_bool_default_true, as_bool_default_false;
    double as_double;  // with default -7.5
  } table[] = {
      {"5", 5, true, true, 5},
      {"-1", -1, true, true, -1},
      {"0", 0, false, false, 0},
      {"", 42, true, false, -7.5},
      {"abc", 42, true, false, -7.5},
      {"true", 42, true, false, -7.5},
      {"0x10", 42, true, false, 16},  // strtod reads hexadecimal
      {"99999999999", 42, true, false, 99999999999.0},
      {"-99999999999", 42, true, false, -99999999999.0},
      {"2147483647", INT32_MAX, true, true, 2147483647.0},
      {"-2147483648", INT32_MIN, true, true, -2147483648.0},
      {"2147483648", 42, true, false, 2147483648.0},
      {"1e3", 42, true, false, 1000},
      {"0.5", 42, true, false, 0.5},
  };
  ConfigXML config("typed.xml", Folder());
  for (const auto& row : table) {
    // The same key is overwritten for each row, so a value left from the row before would show up
    // as a mismatch.
    ASSERT_TRUE(config.SetString("C", "k", row.text));
    EXPECT_EQ(config.GetString("C", "k", "d"), row.text);
    EXPECT_EQ(config.GetLong("C", "k", 42), row.as_long) << '"' << row.text << '"';
    EXPECT_EQ(config.GetBool("C", "k", true), row.as_bool_default_true) << '"' << row.text << '"';
    EXPECT_EQ(config.GetBool("C", "k", false), row.as_bool_default_false) << '"' << row.text << '"';
    EXPECT_DOUBLE_EQ(config.GetDouble("C", "k", -7.5), row.as_double) << '"' << row.text << '"';
  }
}

TEST_F(ConfigXMLTest, MissingValuesGiveDefaultsAndNamesAreCaseSensitive) {
  ConfigXML config("names.xml", Folder());
  EXPECT_EQ(config.GetString("General", "Key", "dflt"), "dflt");
  EXPECT_EQ(config.GetLong("General", "Key", -3), -3);
  EXPECT_TRUE(config.GetBool("General", "Key", true));
  config.SetLong("General", "Key", 5);
  EXPECT_TRUE(config.GetBool("General", "Key", false));
  EXPECT_EQ(config.GetString("General", "Key", ""), "5");
  EXPECT_EQ(config.GetLong("general", "Key", -3), -3);
  EXPECT_EQ(config.GetLong("General", "key", -3), -3);
  config.SetBool("General", "Flag", true);
  EXPECT_EQ(config.GetString("General", "Flag", ""), "1");
  config.SetBool("General", "Flag", false);
  EXPECT_EQ(config.GetString("General", "Flag", ""), "0");
  // The text keeps six decimals, so 0.1234567 is stored as 0.123457 and the last digit is lost
  // before any file is written.
  config.SetDouble("General", "Ratio", 0.1234567);
  EXPECT_EQ(config.GetString("General", "Ratio", ""), "0.123457");
  EXPECT_DOUBLE_EQ(config.GetDouble("General", "Ratio", 0), 0.123457);
}

TEST_F(ConfigXMLTest, ArraysKeepTheirOrderAndHaveNoSingleValue) {
  ConfigXML config("array.xml", Folder());
  config.SetString("Hotkey", "Before", "b");
  ASSERT_TRUE(config.Set("Hotkey", "ExcludeProcess", MakeArray({"c", "a", "b"})));
  config.SetString("Hotkey", "After", "a");
  // Starts with an element that is not in the store, to show that Get replaces the caller's array
  // instead of adding to it.
  wxArrayString values = MakeArray({"stale"});
  config.Get("Hotkey", "ExcludeProcess", values);
  EXPECT_EQ(values, (MakeArray({"c", "a", "b"})));
  // An array is held as child elements without a single value, so a string read falls back to its
  // default.
  EXPECT_EQ(config.GetString("Hotkey", "ExcludeProcess", "none"), "none");
  ASSERT_TRUE(config.Set("Hotkey", "ExcludeProcess", MakeArray({})));
  config.Get("Hotkey", "ExcludeProcess", values);
  EXPECT_TRUE(values.empty());
  config.Get("Hotkey", "Missing", values);
  EXPECT_TRUE(values.empty());
  ASSERT_TRUE(config.Save());
  // The replaced array keeps its place between its neighbours.
  const std::string text = ReadBytes(Path("array.xml"));
  EXPECT_LT(text.find("Before"), text.find("ExcludeProcess"));
  EXPECT_LT(text.find("ExcludeProcess"), text.find("After"));
}

TEST_F(ConfigXMLTest, FirstOfTwoCatalogsIsReadWrittenAndCleared) {
  WriteBytes(Path("dup.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<settings><config catalog=\"A\"><property key=\"k\" value=\"first\"/></config>"
             "<config catalog=\"A\"><property key=\"k\" value=\"second\"/><property key=\"j\" value=\"only2\"/></config>"
             "<group catalog=\"B\"><item key=\"x\" value=\"7\" extra=\"e\"><value>child</value></item></group>"
             "</settings>\n");
  ConfigXML config("dup.xml", Folder());
  EXPECT_EQ(config.GetString("A", "k", ""), "first");  // the root's and elements' names play no part
  // The search ends at the first catalog named A. The key j exists only in the second one, so it
  // counts as missing.
  EXPECT_EQ(config.GetString("A", "j", "none"), "none");
  EXPECT_EQ(config.GetLong("B", "x", 0), 7);
  config.SetString("A", "k", "changed");
  EXPECT_EQ(config.GetString("A", "k", ""), "changed");
  config.SetString("B", "x", "8");  // other attributes go, children stay
  wxArrayString values;
  config.Get("B", "x", values);
  EXPECT_EQ(values, MakeArray({"child"}));
  // Removes just the first A, which brings the second into view: k now reads "second", not
  // "changed".
  config.Clear("A");
  EXPECT_EQ(config.GetString("A", "k", ""), "second");
  // Clearing a name that is not there does nothing; the call without a name then removes every
  // catalog.
  config.Clear("missing");
  config.Clear();
  EXPECT_EQ(config.GetString("A", "k", "gone"), "gone");
  EXPECT_EQ(config.GetLong("B", "x", -1), -1);
}

TEST_F(ConfigXMLTest, BrokenFileGivesDefaultsAndTheParserSaysWhyThroughTheLog) {
  // The property element is never closed, so </config> is a mismatched end tag and even the value
  // before it is not used.
  WriteBytes(Path("broken.xml"), "<configuration><config catalog=\"A\"><property key=\"k\" value=\"v\"></config>");
  Helvar::Log::Initial(Helvar::LOG::ERROR);
  StdoutCapture capture;
  {
    ConfigXML config("broken.xml", Folder());
    EXPECT_EQ(config.GetString("A", "k", "default"), "default");
  }
  const std::string text = capture.Text();
  Helvar::Log::Cleanup();
  EXPECT_EQ(text.rfind("[E] <wx> : ", 0), 0u) << text;
}

// Covers four rules: an empty file name means config.xml, backslashes separate folders as slashes
// do, a relative folder starts at the program folder, and an empty folder means Configs there.
TEST_F(ConfigXMLTest, FolderAndFileNamesResolveFromTheProgramFolder) {
  ASSERT_TRUE(Helvar::Utils::Initial());
  const std::string program(Helvar::Utils::INSTANCE->GetAppPath().utf8_str());
  char cwd_before[PATH_MAX];
  ASSERT_NE(getcwd(cwd_before, sizeof cwd_before), nullptr);
  const struct {
    wxString file, folder;
    std::string expected;
  } table[] = {
      {"", Folder() + "/", Path("config.xml")},
      {"sub\\name.xml", Folder() + "\\", Path("sub/name.xml")},
      {"abs.xml", "hlv-config-relative\\inner", program + "/hlv-config-relative/inner/abs.xml"},
      {"default-folder.xml", "", program + "/Configs/default-folder.xml"},
  };
  // Both folders are made beforehand. A save creates only the last missing level, so "inner" needs
  // its parent to exist.
  mkdir(Path("sub").c_str(), 0755);
  mkdir((program + "/hlv-config-relative").c_str(), 0755);
  for (const auto& row : table) {
    // Two of the paths lie in the program folder, which outlives the test, so a file from an
    // earlier run must not stand in for the one saved here.
    unlink(row.expected.c_str());
    ConfigXML config(row.file, row.folder);
    config.SetString("A", "k", "v");
    EXPECT_TRUE(config.Save()) << row.expected;
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(row.expected))) << row.expected;
    EXPECT_EQ(ConfigXML(row.file, row.folder).GetString("A", "k", ""), "v") << row.expected;
    unlink(row.expected.c_str());
  }
  std::system(("rm -rf '" + program + "/hlv-config-relative'").c_str());
  // rmdir fails on a folder that is not empty, so a Configs folder with other files in it stays.
  rmdir((program + "/Configs").c_str());  // only when the test made it
  char cwd_after[PATH_MAX];
  ASSERT_NE(getcwd(cwd_after, sizeof cwd_after), nullptr);
  // Resolving and saving must leave the process's working directory as it was.
  EXPECT_STREQ(cwd_before, cwd_after);
  Helvar::Utils::Cleanup();
}

}  // namespace
