// Creating and renaming under a typed name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "helvar/api/HostServices.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace {

wxString W(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// A missing path makes stat fail and gives false, just as a plain file does.
bool IsFolderAt(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(NameServices, CreateMakesAFileOrAFolder) {
  ScriptedPrompts prompts;
  TempFolder folder;
  wxString name = "initial";
  prompts.typedName = "notes.txt";
  EXPECT_TRUE(PrivateCreateFileDialog(nullptr, W(folder.path()), name));
  EXPECT_EQ(name, "notes.txt");
  EXPECT_EQ(TempFolder::Read(folder.path() + "/notes.txt"), "");
  TempFolder::Write(folder.path() + "/notes.txt", "kept");
  // The file exists by now, and creation without overwriting fails.
  EXPECT_FALSE(PrivateCreateFileDialog(nullptr, W(folder.path()), name)) << "no overwrite";
  EXPECT_EQ(TempFolder::Read(folder.path() + "/notes.txt"), "kept");
  prompts.typedName = "Projects";
  // "Projects" has no dot, so a folder is made. The trailing "/" on the parent checks that Join
  // adds no second one.
  EXPECT_TRUE(PrivateCreateFileDialog(nullptr, W(folder.path() + "/"), name));
  EXPECT_TRUE(IsFolderAt(folder.path() + "/Projects"));
  // An answer other than 5100 makes the service drop the name, however valid it is.
  prompts.nameAnswer = 5101;
  prompts.typedName = "other.txt";
  EXPECT_FALSE(PrivateCreateFileDialog(nullptr, W(folder.path()), name));
  EXPECT_EQ(name, "other.txt") << "the text comes back whatever ended the dialog";
  EXPECT_FALSE(TempFolder::Exists(folder.path() + "/other.txt"));
}

TEST(NameServices, RenameTable) {
  ScriptedPrompts prompts;
  TempFolder folder;
  const std::string a = folder.path() + "/a.txt";
  // A name the parent folder does not hold yet.
  const std::string escaped = folder.path().substr(folder.path().rfind('/') + 1) + "-escaped";
  // Covers a change of case only, the unchanged name (true without a rename), names that are not
  // plain, and a name already taken by b.txt.
  const struct {
    std::string typed;
    bool result;
    const char* existsAfter;
  } rows[] = {
      {"A.txt", true, "A.txt"}, {"a.txt", true, "a.txt"}, {"../" + escaped, false, "a.txt"},
      {"a/b", false, "a.txt"},  {".", false, "a.txt"},    {"..", false, "a.txt"},
      {"", false, "a.txt"},     {"b.txt", false, "a.txt"},
  };
  TempFolder::Write(folder.path() + "/b.txt", "b");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // The first row leaves A.txt behind; removing it and writing a.txt again gives each row the
    // same start.
    system(("rm -f '" + folder.path() + "/A.txt'").c_str());
    TempFolder::Write(a, "a");
    prompts.typedName = W(row.typed);
    wxString name;
    EXPECT_EQ(PrivateRenameFileDialog(nullptr, W(a), W(folder.path()), name), row.result);
    EXPECT_EQ(TempFolder::Read(folder.path() + "/" + row.existsAfter), "a");
    EXPECT_EQ(TempFolder::Read(folder.path() + "/b.txt"), "b") << "never renamed over another file";
    // Had the "/" been accepted, the file would have landed beside the folder.
    EXPECT_FALSE(TempFolder::Exists(folder.path() + "/../" + escaped));
  }
  // A path outside the folder named is refused.
  prompts.typedName = "c.txt";
  wxString name;
  // The parent of a.txt is the folder itself, not its "sub". The two are compared as text, so
  // "sub" need not exist.
  EXPECT_FALSE(PrivateRenameFileDialog(nullptr, W(a), W(folder.path() + "/sub"), name));
}

}  // namespace
}  // namespace Helvar
