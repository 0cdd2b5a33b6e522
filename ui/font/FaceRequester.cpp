// The face requester: turns a face id into an open FreeType face by walking
// the fixed search order, logging every file that does not open.
#include <wx/string.h>

#include "FontEngine.h"
#include "helvar/Log.h"
#include "helvar/ui/Font.h"

namespace Helvar::UI {

namespace {

const char* const APP_FONT = "ZAQUI.ttf";
const char* const APP_FALLBACK_FONT = "SourceHanSansSC-Regular.otf";

// Engine fonts that open the program's own font before the chain.
bool IsAppFontId(std::intptr_t id) { return id == 1 || id == 2 || id == 3; }
// This id skips the program's own font and starts at the fallback chain.
constexpr std::intptr_t CHAIN_ID = 100;

void CannotLoad(const wxString& name) {
  Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Cannot load font '%ls'.", name.wc_str());
}

// A relative name lives in `folder`; stored names may use '\' as separator.
std::string InFolder(const std::string& folder, std::string name) {
  // An absolute name ignores the folder. Otherwise, with the folder "/f", the name "a\b.ttf"
  // becomes "/f/a/b.ttf".
  if (!name.empty() && name[0] == '/') return name;
  for (char& c : name)
    if (c == '\\') c = '/';
  return folder + "/" + name;
}

// On success the caller owns the open face; on failure `face` is null, so the next candidate can
// be tried with the same pointer.
bool Open(FT_Library library, const std::string& path, int index, FT_Face* face) {
  *face = nullptr;
  if (FT_New_Face(library, path.c_str(), index, face) == 0) return true;
  *face = nullptr;
  return false;
}

// An unknown program folder counts as a miss and is logged like a file that does not open.
bool OpenInAppFolder(const FontEngine& engine, FT_Library library, const char* name, FT_Face* face) {
  if (!engine.appFontFolder.empty() && Open(library, InFolder(engine.appFontFolder, name), 0, face))
    return true;
  CannotLoad(name);
  return false;
}

// Tries the program's fallback font, then the system stages in order, and stops at the first that
// opens. Misses are logged even when a later stage succeeds.
FT_Error OpenChain(const FontEngine& engine, FT_Library library, FT_Face* face) {
  if (OpenInAppFolder(engine, library, APP_FALLBACK_FONT, face)) return 0;
  for (std::size_t i = 0; i < SYSTEM_STAGES.size(); ++i) {
    // `systemFaces` runs parallel to SYSTEM_STAGES, so the same index names the stage in the log.
    // An empty entry is a stage that was not resolved.
    const std::optional<FaceLocation>& location = engine.systemFaces[i];
    if (location && Open(library, location->path, location->index, face)) return 0;
    CannotLoad(SYSTEM_STAGES[i].fileName);
  }
  return -1;
}

// Looks in the requester's folder, then in the program's, and logs once when both fail. A file
// font never falls back to the chain, so its creator learns that the file is missing.
FT_Error OpenFileFont(const FontEngine& engine, FT_Library library, const char* name,
                      const FONT_REQUEST& request, FT_Face* face) {
  if (request.folder && Open(library, InFolder(wxString(request.folder).utf8_string(), name), 0, face))
    return 0;
  if (!engine.appFontFolder.empty() && Open(library, InFolder(engine.appFontFolder, name), 0, face))
    return 0;
  CannotLoad(wxString::FromUTF8(name));
  return -1;
}

}  // namespace

FT_Error FontEngine::RequestFace(FTC_FaceID faceId, FT_Library library, FT_Pointer request,
                                 FT_Face* face) {
  const FontEngine* engine = INSTANCE;
  if (!engine) return -1;
  // The request data decides how the face id is read: with it, the id points to a UTF-8 name;
  // without it, the id is a number stored in the pointer and must not be dereferenced.
  if (request)
    return OpenFileFont(*engine, library, static_cast<const char*>(faceId),
                        *static_cast<const FONT_REQUEST*>(request), face);

  const std::intptr_t id = reinterpret_cast<std::intptr_t>(faceId);
  if (IsAppFontId(id)) {
    if (OpenInAppFolder(*engine, library, APP_FONT, face)) return 0;
    return OpenChain(*engine, library, face);
  }
  if (id == CHAIN_ID) return OpenChain(*engine, library, face);
  return -1;
}

}  // namespace Helvar::UI
