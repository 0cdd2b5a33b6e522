// Loading settings files: hostile ones are refused with a line naming the
// file and left as they are; well-formed ones keep what the tree held.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "ConfigFixture.h"
#include "HostileSettings.h"
#include "StdoutCapture.h"
#include "helvar/ConfigXML.h"
#include "helvar/Log.h"

namespace {

using Helvar::ConfigXML;

class ConfigLoadTest : public ConfigFolderTest {
 protected:
  // What the logger wrote while a store was loaded from `bytes` and read
  // from; `value` gets General/Long.
  std::string Load(const std::string& bytes, wxString& value) {
    WriteBytes(Path("core.xml"), bytes);
    Helvar::Log::Initial(Helvar::LOG::ERROR);
    StdoutCapture capture;
    {
      ConfigXML config("core.xml", Folder());
      value = config.GetString("General", "Long", "default");
      config.SetString("General", "Other", "set");  // a refused file still gives a working store
      EXPECT_EQ(config.GetString("General", "Other", ""), "set");
    }  // the tree is freed here: a deep one used to overflow the stack
    const std::string text = capture.Text();
    Helvar::Log::Cleanup();
    return text;
  }
  std::string Refusal(const std::string& why) const {
    return "[E] <Helvar> : Settings file \"" + Path("core.xml") + "\" " + why +
           ": its defaults are used, and its bytes are kept beside it before anything is saved over it.\n";
  }
};

TEST_F(ConfigLoadTest, HostileFilesAreRefusedOrLoadedWholeAndLeftAsTheyAre) {
  const std::string logs[] = {
      Refusal("nests elements deeper than 64 levels"),
      "[E] <wx> : XML parsing error: 'syntax error' at line 1\n" + Refusal("does not parse"),
      "",  // well-formed: loaded in one call, not refused
      Refusal("is larger than 16 MiB"),
  };
  const std::size_t valueLengths[] = {7, 7, 10u << 20, 7};  // 7: "default"
  for (std::size_t i = 0; i < AllHostileSettings().size(); ++i) {
    const HostileSettings& file = AllHostileSettings()[i];
    wxString value;
    EXPECT_EQ(Load(file.bytes, value), logs[i]) << file.name;
    EXPECT_EQ(value.length(), valueLengths[i]) << file.name;
    EXPECT_TRUE(ReadBytes(Path("core.xml")) == file.bytes) << file.name << ": the file changed";
  }
}

TEST_F(ConfigLoadTest, DepthBoundAdmitsSixtyFourLevels) {
  const struct {
    std::size_t levels;
    bool loads;
  } table[] = {{4, true}, {64, true}, {65, false}, {100000, false}};
  for (const auto& row : table) {
    std::string document = NestedSettings(row.levels);
    // The catalog sits at the top so that a loaded tree shows in a read.
    document.insert(3, "<c catalog=\"General\"><p key=\"Long\" value=\"v\"/></c>");
    wxString value;
    const std::string log = Load(document, value);
    EXPECT_EQ(value, row.loads ? "v" : "default") << row.levels;
    EXPECT_EQ(log.empty(), row.loads) << row.levels << ": " << log;
  }
}

TEST_F(ConfigLoadTest, BrokenFileNamesItselfAfterTheParsersLine) {
  wxString value;
  EXPECT_EQ(Load("<configuration><config catalog=\"A\"><property key=\"k\" value=\"v\"></config>", value),
            "[E] <wx> : XML parsing error: 'mismatched tag' at line 1\n" + Refusal("does not parse"));
  EXPECT_EQ(Load("", value), "[E] <wx> : XML parsing error: 'no element found' at line 1\n" + Refusal("does not parse"));
  EXPECT_EQ(value, "default");
}

TEST_F(ConfigLoadTest, TextCommentsAndSectionsSurviveLoadAndSave) {
  WriteBytes(Path("kept.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before the root: not kept -->\n"
             "<configuration>\n  <!-- the user's note -->\n  <config catalog=\"A\">\n"
             "    <property key=\"k\" value=\"a &amp; b &#x263A;\"/>\n"
             "    <property key=\"list\">\n      <value>\n  two lines</value>\n"
             "      <value><![CDATA[<raw> & ]]></value>\n      <value>   </value>\n      <value>x<b/>y</value>\n"
             "    </property>\n"
             "  </config>\n</configuration>\n");
  const auto check = [](const ConfigXML& config, const char* when) {
    EXPECT_EQ(config.GetString("A", "k", ""), wxString(L"a & b \u263A")) << when;
    wxArrayString values;
    config.Get("A", "list", values);
    // Whitespace-only text between elements is dropped, blanks alone in a
    // value are the value, text that starts with a line break keeps it, and
    // the indentation a save puts after the text of mixed content is not
    // read as part of it.
    EXPECT_EQ(values, MakeArray({"\n  two lines", "<raw> & ", "   ", "x"})) << when;
  };
  for (const char* when : {"loaded", "saved and loaded again", "saved twice and loaded again"}) {
    ConfigXML config("kept.xml", Folder());
    check(config, when);
    ASSERT_TRUE(config.Save());
  }
  EXPECT_NE(ReadBytes(Path("kept.xml")).find("<!-- the user's note -->"), std::string::npos);
  EXPECT_EQ(std::system(("xmllint --noout '" + Path("kept.xml") + "'").c_str()), 0);
}

// A pipe (opening it would wait for a writer), a link to one and a folder
// where a settings file belongs are refused with a line naming them; the
// store works on defaults, and a save leaves them as they are and says why.
TEST_F(ConfigLoadTest, WhatIsNotARegularFileIsRefusedWithALineAndLeftAsItIs) {
  const struct {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool (*stays)(mode_t);
    const char* unsaved;  // the file the failed save names: where the link leads
  } rows[] = {
      {"pipe", [](const std::string& path) { mkfifo(path.c_str(), 0644); }, [](mode_t mode) { return S_ISFIFO(mode); },
       "core.xml"},
      {"link to a pipe",
       [](const std::string& path) {
         mkfifo((path + ".pipe").c_str(), 0644);
         ASSERT_EQ(symlink("core.xml.pipe", path.c_str()), 0);
       },
       [](mode_t mode) { return S_ISFIFO(mode); }, "core.xml.pipe"},
      {"folder", [](const std::string& path) { mkdir(path.c_str(), 0755); }, [](mode_t mode) { return S_ISDIR(mode); },
       "core.xml"},
  };
  for (const auto& row : rows) {
    std::system(("rm -rf '" + folder_ + "'/core.xml*").c_str());
    row.make(Path("core.xml"));
    Helvar::Log::Initial(Helvar::LOG::ERROR);
    std::string log;
    {
      StdoutCapture capture;
      ConfigXML config("core.xml", Folder());
      EXPECT_EQ(config.GetString("General", "Long", "default"), "default") << row.name;
      EXPECT_FALSE(config.FileRefused()) << row.name << ": there are no bytes to keep";
      config.SetString("General", "Long", "set");
      EXPECT_FALSE(config.Save()) << row.name;
      log = capture.Text();
    }
    Helvar::Log::Cleanup();
    EXPECT_EQ(log, "[E] <Helvar> : Settings file \"" + Path("core.xml") +
                       "\" is not a regular file (a pipe, a device or a folder): it is not read, and its defaults "
                       "are used.\n[E] <Helvar> : Settings file \"" + Path(row.unsaved) + "\" is not saved: Not a regular file.\n")
        << row.name;
    struct stat info {};
    ASSERT_EQ(stat(Path("core.xml").c_str(), &info), 0) << row.name;
    EXPECT_TRUE(row.stays(info.st_mode)) << row.name;
  }
}

}  // namespace
