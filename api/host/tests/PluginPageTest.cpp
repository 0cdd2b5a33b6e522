// The plug-in document page, read back by Python's HTML parser.
#include <gtest/gtest.h>

#include "api/itemformat/tests/XmlFixture.h"
#include "host/PluginPage.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace {

using hlv::testing::RunCapture;

// Prints each list entry's text and, for a link, the file its URL names.
const char kReader[] =
    "import html.parser, sys, urllib.parse\n"
    "class Reader(html.parser.HTMLParser):\n"
    "    def handle_starttag(self, tag, attrs):\n"
    "        if tag == 'a':\n"
    "            url = urllib.parse.urlsplit(dict(attrs)['href'])\n"
    "            print('link', url.scheme, urllib.parse.unquote(url.path))\n"
    "    def handle_data(self, data):\n"
    "        if data.strip(): print('text', data)\n"
    "Reader().feed(open(sys.argv[1], encoding='utf-8').read())\n";

std::string Read(const wxString& page) {
  TempFolder folder;
  const std::string path = folder.path() + "/plugin.html";
  TempFolder::Write(path, std::string(page.utf8_str()));
  std::string out;
  EXPECT_EQ(RunCapture({"/usr/bin/python3", "-c", kReader, path}, out), 0);
  return out;
}

TEST(PluginPage, NamesAreTextAndLinksNameTheFile) {
  wxVector<PluginDocInfo> rows;
  rows.push_back({"<b>&", "/opt/my plugins/#1/help.html"});
  rows.push_back({"Plain \"one\"", ""});
  EXPECT_EQ(Read(PluginDocumentPage(rows)),
            "link file /opt/my plugins/#1/help.html\ntext <b>&\ntext Plain \"one\"\n");
}

TEST(PluginPage, NoPluginsListsNotAvailable) {
  EXPECT_EQ(Read(PluginDocumentPage({})), "text <N/A>\n");
}

}  // namespace
}  // namespace Helvar
