/*
 * Builds a throwaway program folder for each test and gives the tests file helpers to fill and
 * inspect it. `SetUp` creates the folder and publishes the call log's path through an environment
 * variable; fixture modules append to that log and `TakeCalls` reads and clears it. `ListTree` and
 * `TreeDiff` compare folder states by path, not by file content.
 */
#include "PluginTestSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "helvar/Utils.h"

namespace fs = std::filesystem;

namespace plugin_tests {

namespace {

// The utilities own the heap module contexts free their nodes from.
class UtilitiesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Helvar::Utils::Initial(); }
  void TearDown() override { Helvar::Utils::Cleanup(); }
};

// The variable exists only so that registration happens during static initialisation, before the
// tests run. GoogleTest takes ownership of the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new UtilitiesEnvironment);

}  // namespace

std::string FixtureModule(const std::string& variant) {
  return std::string(HLV_PLUGIN_FIXTURE_DIR) + "/" + variant + "/addon64.so";
}

std::vector<std::string> ListTree(const std::string& root) {
  std::vector<std::string> paths;
  std::error_code error;
  // An unreadable or absent root ends the loop without throwing, giving an empty or partial list.
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    std::string path = fs::relative(it->path(), root).string();
    if (it->is_directory() && !it->is_symlink()) path += "/";
    paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// `set_difference` needs sorted input, which `ListTree` provides. From {a, b} to {b, c} the text
// is "- a" and "+ c".
std::string TreeDiff(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> gone, added;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
  std::string text;
  for (const auto& path : gone) text += "- " + path + "\n";
  for (const auto& path : added) text += "+ " + path + "\n";
  return text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  MakeFolders(fs::path(path).parent_path().string());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string; `TakeCalls` relies on this when nothing
// was recorded.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void MakeFolders(const std::string& path) { fs::create_directories(path); }

// `symlink_status` does not follow links, so a dangling link counts as existing.
bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

void ProgramFolderTest::SetUp() {
  // `mkdtemp` writes the chosen name into this array, so it cannot be a string literal.
  char pattern[] = "/tmp/hlv-plugins-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
  MakeFolders(Plugins());
  MakeFolders(Configs());
  calls_ = root_ + "/calls.txt";
  setenv("HLV_FIXTURE_CALLS", calls_.c_str(), 1);
}

void ProgramFolderTest::TearDown() {
  unsetenv("HLV_FIXTURE_CALLS");
  fs::remove_all(root_);
}

void ProgramFolderTest::AddPlugin(const std::string& variant, const std::string& folder) {
  MakeFolders(Plugins() + "/" + folder);
  // Without copy options this throws if the target exists, so a folder can receive only one
  // module.
  fs::copy_file(FixtureModule(variant), Plugins() + "/" + folder + "/addon64.so");
}

std::vector<std::string> ProgramFolderTest::TakeCalls() {
  std::vector<std::string> calls;
  std::istringstream in(ReadFile(calls_));
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  fs::remove(calls_);
  return calls;
}

}  // namespace plugin_tests
