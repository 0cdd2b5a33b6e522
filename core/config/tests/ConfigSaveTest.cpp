/*
 * Checks what a save leaves on disk: the bytes, the neighbouring files, the links and the log
 * lines. Most tests change a store, save it, and then read the result through something other than
 * that store, such as xmllint, Python or a second ConfigXML, because the first one would answer
 * from its own tree. Failures are forced with a file size limit, a missing parent folder or a
 * write hook. Tests that compare log text start the logger first, capture standard output around
 * the saves and clean the logger up afterwards.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ConfigFixture.h"
#include "StdoutCapture.h"
#include "helvar/ConfigXML.h"
#include "helvar/Log.h"
#include "platform/files/SafeWrite.h"

namespace {

using Helvar::ConfigXML;

using ConfigSaveTest = ConfigFolderTest;

// Returns only what the command wrote to standard output. The exit status is dropped and a pipe
// that cannot be opened gives an empty string, so callers have to compare the text itself.
std::string RunAndRead(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    // fread does not terminate the buffer, so exactly n bytes are appended; a count of 0 ends the
    // loop.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// readdir promises no order, so callers that look at names by position sort them first. A folder
// that cannot be opened gives an empty list, just as an empty one does.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

TEST_F(ConfigSaveTest, SavedFileIsWellFormedAndReadByAnIndependentParser) {
  {
    ConfigXML config("core.xml", Folder());
    config.SetLong("General", "PressTimeout", 3);
    config.SetBool("General", "ToolTips", false);
    config.SetString("Hotkey", "HotkeyChar", "S");
    config.Set("Hotkey", "ExcludeProcess", MakeArray({"game.exe", "b", "a"}));
    // General is set again after Hotkey was begun. The dump below expects Text as the last
    // property of the one General element, not in a second catalog.
    config.SetString("General", "Text", "x");
    ASSERT_TRUE(config.Save());
  }
  const std::string path = Path("core.xml");
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  // rfind with position 0 can match only at the start, so this is a prefix check on the
  // declaration, the root and the indentation.
  EXPECT_EQ(ReadBytes(path).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config", 0), 0u);
  // The path travels as sys.argv[1] instead of being pasted into the script. Attributes are
  // printed in document order, so the expected text also fixes key before value, and shows that an
  // array has value children but no value attribute.
  const std::string dump = RunAndRead(
      "python3 -c \"import sys, xml.etree.ElementTree as E\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "print(r.tag)\n"
      "for c in r:\n"
      "  print(c.tag, c.get('catalog'))\n"
      "  for p in c:\n"
      "    print(' ', p.tag, list(p.attrib.items()), [(v.tag, v.text) for v in p])\n\" '" + path + "'");
  EXPECT_EQ(dump,
            "configuration\n"
            "config General\n"
            "  property [('key', 'PressTimeout'), ('value', '3')] []\n"
            "  property [('key', 'ToolTips'), ('value', '0')] []\n"
            "  property [('key', 'Text'), ('value', 'x')] []\n"
            "config Hotkey\n"
            "  property [('key', 'HotkeyChar'), ('value', 'S')] []\n"
            "  property [('key', 'ExcludeProcess')] [('value', 'game.exe'), ('value', 'b'), ('value', 'a')]\n");
}

// Every text is used in three places, as a value, as a catalog name and as a key, and once more as
// an element of an array. Attributes and element text need different escaping: a parser turns a
// raw line break in an attribute into a space, so "line\nbreak" comes back only if the break was
// written as a character reference.
TEST_F(ConfigSaveTest, AwkwardTextSurvivesTheRoundTrip) {
  const std::vector<wxString> texts = {
      L"line\nbreak",   L"tab\there", L"cr\rlf\r\n",        L"quotes \" and '", L"amp & lt < gt >",
      L"\U0001F600 \u00e9", L"  padded  ", L"", L"]]> --> <!--", L"%s %d %%"};
  {
    ConfigXML config("round.xml", Folder());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The index is part of the key, so each text has a key of its own and a mismatch reports
      // which text it was.
      config.SetString("Texts", wxString::Format("k%zu", i), texts[i]);
      config.SetString(texts[i], "as catalog", "c");
      config.SetString("Keys", texts[i], "k");
    }
    config.Set("Array", "all", MakeArray(texts));
    // U+0001, U+001F and U+FFFE lie outside the characters XML 1.0 allows, even as references.
    // Each one comes back as U+FFFD below, while the letters between them stay.
    config.SetString("Texts", "control", wxString(L"a\u0001b\u001f\ufffe"));
    ASSERT_TRUE(config.Save());
  }
  EXPECT_EQ(std::system(("xmllint --noout '" + Path("round.xml") + "'").c_str()), 0);
  const ConfigXML config("round.xml", Folder());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(config.GetString("Texts", wxString::Format("k%zu", i), "missing"), texts[i]) << i;
    EXPECT_EQ(config.GetString(texts[i], "as catalog", "missing"), "c") << i;
    EXPECT_EQ(config.GetString("Keys", texts[i], "missing"), "k") << i;
  }
  wxArrayString values;
  config.Get("Array", "all", values);
  EXPECT_EQ(values, MakeArray(texts));
  // Characters XML cannot hold are replaced rather than making the file unreadable.
  EXPECT_EQ(config.GetString("Texts", "control", "missing"), wxString(L"a\ufffdb\ufffd\ufffd"));
}

TEST_F(ConfigSaveTest, FullDiskLeavesTheOldFileByteIdentical) {
  ConfigXML config("full.xml", Folder());
  config.SetString("A", "k", "old");
  ASSERT_TRUE(config.Save());
  const std::string before = ReadBytes(Path("full.xml"));
  // The new value alone is 4096 characters, far more than the 100 bytes of room the limit below
  // leaves over the old file, so this save cannot fit.
  config.SetString("A", "k", std::string(4096, 'n'));
  const int saved = RunWithFileSizeLimit(before.size() + 100, [&config] { return config.Save() ? 1 : 0; });
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(ReadBytes(Path("full.xml")), before);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"full.xml"});  // no temporary file left
  // A new store has to load from disk; config still holds the long value in memory.
  EXPECT_EQ(ConfigXML("full.xml", Folder()).GetString("A", "k", ""), "old");
}

// A file cut short (another editor's crash, a full disk) loads as defaults;
// the first save keeps the user's bytes beside it and says where, later
// saves write over the new file alone.
TEST_F(ConfigSaveTest, FileThatDidNotParseIsKeptBesideBeforeTheFirstSave) {
  // The text stops before the root's closing tag, which makes it the cut file. The end of the test
  // appends that tag to get the same settings in a file that parses.
  const std::string whole =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"Hotkey\">\n"
      "    <property key=\"ExcludeProcess\">\n      <value>game.exe</value>\n    </property>\n  </config>\n"
      "  <config catalog=\"General\">\n    <property key=\"SystemStartDelay\" value=\"7\"/>\n  </config>\n";
  const std::string cut = whole;  // "</configuration>" is missing
  WriteBytes(Path("core.xml"), cut);
  Helvar::Log::Initial(Helvar::LOG::WARNING);
  std::string log;
  {
    ConfigXML config("core.xml", Folder());
    EXPECT_TRUE(config.FileRefused());
    config.SetLong("General", "Magnification", 2);
    // Capturing starts only after the store has loaded, so the lines about the refused file stay
    // out of the text compared below.
    StdoutCapture capture;
    ASSERT_TRUE(config.Save());
    // A successful save ends the refused state, which is why the second save makes no further
    // copy.
    EXPECT_FALSE(config.FileRefused());
    config.SetLong("General", "Magnification", 3);
    ASSERT_TRUE(config.Save());
    log = capture.Text();
  }
  Helvar::Log::Cleanup();
  std::vector<std::string> names = Entries(folder_);
  // "core.xml" is a prefix of the copy's name and so sorts before it, which fixes the two
  // positions checked next.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u) << "one copy, however often it is saved";
  EXPECT_EQ(names[0], "core.xml");
  EXPECT_TRUE(std::regex_match(names[1], std::regex(R"(core\.xml\.broken-\d{8}-\d{6})"))) << names[1];
  EXPECT_EQ(ReadBytes(Path(names[1])), cut);
  EXPECT_EQ(log, "[W] <Helvar> : Settings file \"" + Path("core.xml") + "\" did not parse; its bytes are kept as \"" +
                     Path(names[1]) + "\" before it is saved over.\n");
  EXPECT_EQ(std::system(("xmllint --noout '" + Path("core.xml") + "'").c_str()), 0);
  EXPECT_EQ(ConfigXML("core.xml", Folder()).GetLong("General", "Magnification", 0), 3);

  // A file that parses, or none at all, is saved over without a copy.
  WriteBytes(Path("other.xml"), whole + "</configuration>\n");
  // other.xml is on disk and parses; new.xml does not exist until this loop saves it.
  for (const char* name : {"other.xml", "new.xml"}) {
    ConfigXML config(name, Folder());
    EXPECT_FALSE(config.FileRefused()) << name;
    ASSERT_TRUE(config.Save()) << name;
  }
  // The four are core.xml, its one copy, other.xml and new.xml.
  EXPECT_EQ(Entries(folder_).size(), 4u);
}

// Only the last folder of the path is created. The parent of "new" exists in the first case, while
// in the second "missing" is absent too and the save returns false.
TEST_F(ConfigSaveTest, MissingFolderIsCreatedOneLevelDeep) {
  ConfigXML one("a.xml", Folder() + "/new");
  one.SetString("A", "k", "v");
  EXPECT_TRUE(one.Save());
  EXPECT_EQ(ConfigXML("a.xml", Folder() + "/new").GetString("A", "k", ""), "v");
  ConfigXML two("a.xml", Folder() + "/missing/new");
  two.SetString("A", "k", "v");
  EXPECT_FALSE(two.Save());
  EXPECT_TRUE(Entries(Path("missing")).empty());
  EXPECT_EQ(two.GetString("A", "k", ""), "v");  // the tree is unchanged by the failure
}

// Configs/core.xml links to the user's own copy elsewhere: each save goes
// through the link to that copy, which an outside parser reads, and the link
// stays; the bytes of a copy that did not parse are kept beside it.
TEST_F(ConfigSaveTest, LinkedSettingsFileStaysALinkAndItsFileGetsTheSettings) {
  const struct {
    const char* name;
    const char* link;  // what Configs/core.xml says; "@" is the test's folder
    bool cut;          // the linked file does not parse
  } rows[] = {
      {"absolute link", "@/dotfiles/core.xml", false},
      {"relative link", "../dotfiles/core.xml", false},
      {"chain of links", "middle.xml", false},
      {"link to a file that does not parse", "../dotfiles/core.xml", true},
  };
  for (const auto& row : rows) {
    // Each row has its own Configs folder, whereas dotfiles is removed and rebuilt so that a copy
    // kept in one row is not counted in the next.
    const std::string configs = Path(std::string("Configs-") + row.name);
    const std::string dotfiles = folder_ + "/dotfiles";
    std::system(("rm -rf '" + dotfiles + "'").c_str());
    ASSERT_EQ(mkdir(configs.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dotfiles.c_str(), 0755), 0);
    const std::string target = dotfiles + "/core.xml";
    const std::string old = row.cut ? "<configuration><config catalog=\"A\">"
                                    : "<configuration><config catalog=\"A\"><property key=\"k\" value=\"old\"/>"
                                      "</config></configuration>";
    WriteBytes(target, old);
    // With the test folder /tmp/t, "@/dotfiles/core.xml" becomes /tmp/t/dotfiles/core.xml. Other
    // rows are used as written, and the system resolves them from the folder holding the link.
    const std::string said = row.link[0] == '@' ? folder_ + (row.link + 1) : row.link;
    ASSERT_EQ(symlink(said.c_str(), (configs + "/core.xml").c_str()), 0);
    // Made in every row, though only the chain uses it: core.xml leads to middle.xml, which leads
    // to ../dotfiles/core.xml. Each Configs folder therefore holds two links.
    ASSERT_EQ(symlink("../dotfiles/core.xml", (configs + "/middle.xml").c_str()), 0);
    {
      ConfigXML config("core.xml", wxString::FromUTF8(configs));
      EXPECT_EQ(config.GetString("A", "k", "default"), row.cut ? "default" : "old") << row.name;
      config.SetString("A", "k", "new");
      ASSERT_TRUE(config.Save()) << row.name;
    }
    char text[4096];
    // readlink adds no terminator and returns -1 on failure, so the string is built from the
    // length, and a failure becomes an empty string that cannot equal the link's text.
    const ssize_t length = readlink((configs + "/core.xml").c_str(), text, sizeof text);
    EXPECT_EQ(std::string(text, length > 0 ? length : 0), said) << row.name << ": the link is still the same link";
    EXPECT_EQ(std::system(("xmllint --noout '" + target + "'").c_str()), 0) << row.name;
    // Reads the target by its real folder, so the check does not depend on the link being
    // followed.
    EXPECT_EQ(ConfigXML("core.xml", wxString::FromUTF8(dotfiles)).GetString("A", "k", ""), "new") << row.name;
    std::vector<std::string> names = Entries(dotfiles);
    std::sort(names.begin(), names.end());
    // The copy belongs beside the file the link leads to, not beside the link, so dotfiles has a
    // second entry in the cut row only.
    ASSERT_EQ(names.size(), row.cut ? 2u : 1u) << row.name;
    if (row.cut) {
      EXPECT_TRUE(std::regex_match(names[1], std::regex(R"(core\.xml\.broken-\d{8}-\d{6})"))) << names[1];
      EXPECT_EQ(ReadBytes(dotfiles + "/" + names[1]), old) << row.name;
    }
    EXPECT_EQ(Entries(configs).size(), 2u) << row.name << ": the links alone";
  }
}

// A save that fails after the copy of a file that did not parse (a full
// disk) says so after the copy's line, with the file and the reason; the
// same failure again adds nothing, another one is told.
TEST_F(ConfigSaveTest, FailedWriteIsLoggedWithTheFileAndTheReason) {
  WriteBytes(Path("core.xml"), "<configuration>");
  Helvar::Log::Initial(Helvar::LOG::WARNING);
  std::string log;
  std::vector<std::string> reasons;
  {
    ConfigXML config("core.xml", Folder());
    config.SetLong("General", "Magnification", 2);
    StdoutCapture capture;
    // Four saves in a row: the first ENOSPC is logged, the second adds no line, 0 lets the write
    // succeed and empties the reason, and EACCES is logged as a new failure.
    for (const int error : {ENOSPC, ENOSPC, 0, EACCES}) {
      hlv::platform::SetWriteFailureHookForTest([error](const std::string&) { return error; });
      EXPECT_EQ(config.Save(), error == 0) << error;
      reasons.push_back(config.LastSaveFailure().reason.utf8_string());
      if (error != 0) {
        EXPECT_EQ(config.LastSaveFailure().file, Folder() + "/core.xml");
      }
    }
    // The hook is set through a free function and not on the store, so it is taken out here to
    // keep it from acting on later writes.
    hlv::platform::SetWriteFailureHookForTest(nullptr);
    log = capture.Text();
  }
  Helvar::Log::Cleanup();
  EXPECT_EQ(reasons, (std::vector<std::string>{"No space left on device", "No space left on device", "",
                                               "Permission denied"}));
  std::vector<std::string> names = Entries(folder_);
  std::sort(names.begin(), names.end());
  // The settings file and one copy: the copy was made at the first attempt and not again at the
  // later ones, although that attempt failed.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(log, "[W] <Helvar> : Settings file \"" + Path("core.xml") + "\" did not parse; its bytes are kept as \"" +
                     Path(names[1]) + "\" before it is saved over.\n"
                     "[E] <Helvar> : Settings file \"" + Path("core.xml") + "\" is not saved: No space left on device.\n"
                     "[E] <Helvar> : Settings file \"" + Path("core.xml") + "\" is not saved: Permission denied.\n");
}

}  // namespace
