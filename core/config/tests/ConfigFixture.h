/*
 * Writes and reads raw bytes under a folder that lasts for one test. SetUp stores the folder's
 * name, and the path helpers and TearDown build on it, so a derived fixture with its own SetUp or
 * TearDown has to call these as well.
 */
#pragma once
// A fresh temporary folder for settings files, removed afterwards.
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/string.h>

inline wxArrayString MakeArray(const std::vector<wxString>& items) {
  wxArrayString array;
  for (const wxString& item : items) array.push_back(item);
  return array;
}

class ConfigFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-config-XXXXXX";
    // mkdtemp writes the final name into pattern itself, which is why pattern can be copied below.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  wxString Folder() const { return wxString::FromUTF8(folder_); }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string folder_;
};
