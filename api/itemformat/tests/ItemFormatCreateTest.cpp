// Item elements made from dropped or typed text and from paths, and the
// action writer.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/api/ItemFormat.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace {

using hlv::testing::Parse;
using hlv::testing::Serialise;

// An input text and the exact XML expected from it.
struct TextRow {
  const char* text;
  const char* expected;
};

TEST(ItemFormatCreate, FromText) {
  // The rows follow the order of the checks: URLs, mail addresses, then plain names. In "x@y
  // <plain>" the at sign lies outside the brackets, and in "a > b < c@d" the brackets are the
  // wrong way round, so both stay names.
  const TextRow rows[] = {
      {"https://example.org/a/b?c", "<item><name>example.org</name><action><type>4</type>"
                                    "<command><![CDATA[https://example.org/a/b?c]]></command></action></item>"},
      {"ftp://host", "<item><name>host</name><action><type>4</type><command><![CDATA[ftp://host]]></command></action>"
                     "</item>"},
      {"Name <a@b>", "<item><name>Name </name><action><type>4</type><command><![CDATA[mailto:a@b]]></command>"
                     "</action></item>"},
      {"<a@b>", "<item><name>a@b</name><action><type>4</type><command><![CDATA[mailto:a@b]]></command></action>"
                "</item>"},
      {"x@y <plain>", "<item><name>x@y &lt;plain&gt;</name></item>"},
      {"word", "<item><name>word</name></item>"},
      {"a > b < c@d", "<item><name>a &gt; b &lt; c@d</name></item>"},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE(row.text);
    std::unique_ptr<wxXmlNode> item(CreateItemNodeFromText(wxString::FromUTF8(row.text)));
    ASSERT_TRUE(item);
    // No parent means the caller owns the node, which is why a unique_ptr may hold it.
    EXPECT_EQ(item->GetParent(), nullptr);
    EXPECT_EQ(Serialise(item.get()), row.expected);
  }
}

TEST(ItemFormatCreate, FromPath) {
  TempFolder folder;
  const std::string file = folder.path() + "/notes.txt";
  // The file and its folder exist on disk; the other rows are strings whose names are cut at the
  // last slash or backslash.
  TempFolder::Write(file, "x");
  const struct {
    std::string path;
    std::string expected;
  } rows[] = {
      {file, "<item><name>notes.txt</name><action><type>2</type><command><![CDATA[" + file +
                 "]]></command></action></item>"},
      {folder.path(), "<item><name>" + folder.path().substr(folder.path().rfind('/') + 1) +
                          "</name><type>2</type><folder><path>" + folder.path() + "</path></folder></item>"},
      {"C:\\Games\\", "<item><name></name><action><type>2</type><command><![CDATA[C:\\Games\\]]></command>"
                      "</action></item>"},
      {"Docs\\x.pdf", "<item><name>x.pdf</name><action><type>2</type><command><![CDATA[Docs\\x.pdf]]></command>"
                      "</action></item>"},
      {"plain", "<item><name>plain</name><action><type>2</type><command><![CDATA[plain]]></command></action></item>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    std::unique_ptr<wxXmlNode> item(CreateItemNodeFromPath(wxString::FromUTF8(row.path.c_str())));
    EXPECT_EQ(Serialise(item.get()), row.expected);
    ItemValues values;
    // Reads the new element back: the full path must return unchanged, from `folder` for a
    // directory and from `command` otherwise.
    ASSERT_TRUE(ReadItemElement(item.get(), "", values));
    EXPECT_EQ(values.type == ITEM_TYPE::FOLDER ? values.folder : values.command,
              wxString::FromUTF8(row.path.c_str()));
  }
}

// An element before and after one call of PrivateSetActionNode, with the arguments passed to it.
struct ActionRow {
  const char* what;
  const char* before;
  std::int32_t type;
  std::uint32_t extra;
  const char* command;
  const char* after;
};

TEST(ItemFormatCreate, SetActionNode) {
  // Several rows turn on whether a child already holds a value. With "old" and 2 present, an empty
  // command and a zero extra overwrite them; on a bare item they create nothing. A command kept as
  // plain text is escaped rather than put in a section, and the new `type` is appended after it.
  const ActionRow rows[] = {
      {"type 0 removes every action", "<item><action><type>1</type></action><name>n</name><action/></item>", 0, 0, "",
       "<item><name>n</name></item>"},
      {"type only on an item without action", "<item/>", 1, 0, "", "<item><action><type>1</type></action></item>"},
      {"an existing extra becomes 0 and the command empty",
       "<item><action><type>3</type><command><![CDATA[old]]></command><extra>2</extra></action></item>", 1, 0, "",
       "<item><action><type>1</type><command><![CDATA[]]></command><extra>0</extra></action></item>"},
      {"all three written", "<item><action/></item>", 5, 3, "ls -l",
       "<item><action><type>5</type><command><![CDATA[ls -l]]></command><extra>3</extra></action></item>"},
      {"the first of several actions is written, the others kept",
       "<item><action><type>1</type></action><action><type>2</type></action></item>", 4, 0, "u",
       "<item><action><type>4</type><command><![CDATA[u]]></command></action><action><type>2</type></action></item>"},
      {"a text command keeps its kind", "<item><action><command>a</command></action></item>", 5, 0, "b<c",
       "<item><action><command>b&lt;c</command><type>5</type></action></item>"},
  };
  for (const ActionRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<wxXmlNode> item = Parse(row.before);
    PrivateSetActionNode(row.type, row.extra, row.command, *item);
    // Comparing the whole serialised element also catches changes to siblings, child order and the
    // kind of text node.
    EXPECT_EQ(Serialise(item.get()), row.after);
  }
}

TEST(ItemFormatCreate, ElementNames) {
  // The last name begins and ends with an accented letter given as UTF-8 bytes, so characters
  // beyond ASCII are covered.
  for (const char* good : {"dark", "_x", "a-b.c9", "\xC3\xA9t\xC3\xA9"})
    EXPECT_TRUE(ItemNode::IsElementName(wxString::FromUTF8(good))) << good;
  // Digits, hyphens and dots are fine later in a name but not as its first character, and a colon
  // is refused everywhere.
  for (const char* bad : {"", "9a", "a b", "a:b", "-x", "a<b", "a&b", ".x"})
    EXPECT_FALSE(ItemNode::IsElementName(wxString::FromUTF8(bad))) << bad;
}

}  // namespace
}  // namespace Helvar
