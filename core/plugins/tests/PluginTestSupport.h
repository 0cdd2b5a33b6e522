#pragma once
// A temporary program folder with fixture plug-ins, the fixtures' call log
// and folder listings for the plug-in manager's tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

namespace plugin_tests {

// The built fixture module of a variant ("good", "noinfo", ...).
std::string FixtureModule(const std::string& variant);

// Every path below `root` (folders end with "/"), sorted, relative to it.
std::vector<std::string> ListTree(const std::string& root);
// "+ path" / "- path" lines for what differs between two listings.
std::string TreeDiff(const std::vector<std::string>& before, const std::vector<std::string>& after);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
void MakeFolders(const std::string& path);
bool Exists(const std::string& path);

// A fresh program folder with "Plugins" and "Configs", removed afterwards;
// the fixtures' call log points into it while the test runs.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies a fixture module into Plugins/<folder>/addon64.so.
  void AddPlugin(const std::string& variant, const std::string& folder);
  // The calls the fixtures recorded so far, "<variant> <call>" each; clears the log.
  std::vector<std::string> TakeCalls();

  std::string Plugins() const { return root_ + "/program/Plugins"; }
  std::string Configs() const { return root_ + "/program/Configs"; }
  std::string Program() const { return root_ + "/program"; }
  wxString ProgramText() const { return wxString::FromUTF8(Program()); }

  std::string root_;

 private:
  std::string calls_;
};

}  // namespace plugin_tests
