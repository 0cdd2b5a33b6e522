#pragma once
// What the font tests share: fixture font sets, program font folders in
// temporary directories, captured log lines and a direct FreeType oracle.
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "../FontEngine.h"

namespace Helvar::UI::test {

// Installed by the packages the scripts list.
extern const char* const DEJAVU_SANS;
extern const char* const DEJAVU_SERIF;
extern const char* const WQY_MICROHEI;
extern const char* const WQY_ZENHEI;
extern const char* const LIBERATION_SANS;
extern const char* const MISC_6X13;

// A font reference released at the end of the scope.
struct FontDeleter {
  void operator()(Font* font) const {
    if (font) font->Release();
  }
};
using FontPtr = std::unique_ptr<Font, FontDeleter>;

// A UTF-8 path as the wide text CreateInstance takes.
inline std::wstring Wide(const std::string& utf8) { return wxString::FromUTF8(utf8).ToStdWstring(); }

// A file of ui/font/tests/data.
std::string Fixture(const char* name);
// Makes the fixture <name> the current fontconfig configuration.
void UseFontSet(const char* name);

// A fresh directory, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return path_; }
  // Copies `source` to `relative` inside the folder, making sub-folders.
  std::string Add(const std::string& relative, const char* source) const;

 private:
  std::string path_;
};

// Standard output while alive, as lines, with every level logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> Lines();

 private:
  bool open_ = true;
};

// Runs the engine with `appFontFolder` and tears it down at the end.
class EngineRun {
 public:
  explicit EngineRun(const std::string& appFontFolder);
  ~EngineRun();
  bool Running() const { return FontEngine::INSTANCE != nullptr; }
};

// Glyphs read straight from FreeType without the cache, as the oracle.
struct DirectGlyph {
  int xAdvance = 0;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<unsigned char> coverage;  // width x height, top row first, 0-255
};
DirectGlyph RenderDirect(const char* path, int index, int width, int height, unsigned long ch);
int DirectAdvanceSum(const char* path, int size, const std::wstring& text);

}  // namespace Helvar::UI::test
