/*
 * Holds a pixel size together with the FreeType face id and caches that glyph lookups go through.
 * CreateInstance makes two kinds: a font without a name borrows the running engine's shared caches
 * under a number, while a named file font gets a cache manager of its own. Only the second kind
 * owns what it points to and releases it in the destructor. The engine must run before either is
 * made, and file fonts must be gone before its library is.
 */
#include "helvar/ui/Font.h"

#include <cstring>
#include <new>

#include <wx/string.h>

#include "FontEngine.h"
#include "FontObject.h"
#include "core/components/ComponentManager.h"
#include "helvar/Identifiers.h"
#include "helvar/ModuleContext.h"
#include "helvar/Resources.h"

namespace Helvar::UI {

const OBJECT_INFO Font::STATIC_OBJECT_INFO = {
    CORE_OBJECT_SDK, HLV_ID_CFont, HLV_ID_OFont, {1, 0, 0, 0}, L"Font", L"Helvar Font Component", nullptr};

Font::Font()
    : size_{FontEngine::DefaultPixelSize(), FontEngine::DefaultPixelSize()},
      faceId_(nullptr),
      manager_(nullptr),
      cmapCache_(nullptr),
      sbitCache_(nullptr),
      request_{0, nullptr},
      owner_(false) {}

// The copy shares the face id and caches but never owns them, so the manager is closed only once.
// A copy of a file font is usable only while the original lives.
Font::Font(const Font& other)
    : IUnknown(other),
      size_(other.size_),
      faceId_(other.faceId_),
      manager_(other.manager_),
      cmapCache_(other.cmapCache_),
      sbitCache_(other.sbitCache_),
      request_(other.request_),
      owner_(false) {}

Font& Font::operator=(const Font& other) {
  if (this == &other) return *this;
  size_ = other.size_;
  faceId_ = other.faceId_;
  manager_ = other.manager_;
  cmapCache_ = other.cmapCache_;
  sbitCache_ = other.sbitCache_;
  request_ = other.request_;
  owner_ = false;
  return *this;
}

Font::~Font() {
  // Engine fonts and copies only borrow their caches, and an engine font's face id is a number,
  // not memory to free.
  if (!owner_) return;
  // The manager closes the faces that still name the path: free it last.
  FTC_Manager_Done(manager_);
  delete[] static_cast<char*>(faceId_);
}

HLVRESULT Font::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<Font*>(this)}, {HLV_ID_IFont, static_cast<Font*>(this)}});
}

HLVRESULT Font::GetSize(Size& size) const {
  size = size_;
  return S_OK;
}

HLVRESULT Font::SetSize(const Size& size) {
  size_ = size;
  return S_OK;
}

HLVRESULT Font::GetPointSize() const { return size_.height; }

HLVRESULT Font::SetPointSize(int points) {
  // The product is truncated: at a scale of 1.25, 11 points give 13.75 and so 13 pixels.
  const int pixels = static_cast<int>(points * HLV_FACTOR_SCALE);
  size_ = Size{pixels, pixels};
  return S_OK;
}

HLVRESULT Font::OnCreate(MODULE*, IUnknown*, const UID&, void**) { return S_OK; }

namespace {

// A bare font with its first reference, or null.
Font* NewFont(MODULE* module) {
  void* font = nullptr;
  if (Failed(FontObject::Create(module, nullptr, HLV_ID_IFont, &font))) return nullptr;
  // The cast is right because QueryInterface answers this id with a Font pointer; the two must
  // stay the same type.
  return static_cast<Font*>(font);
}

// Copies the name with its terminating zero into an array that the caller releases with delete[],
// or gives null when memory runs out.
char* CopyUtf8(const wchar_t* name) {
  const std::string utf8 = wxString(name).utf8_string();
  char* copy = new (std::nothrow) char[utf8.size() + 1];
  if (copy) std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
  return copy;
}

}  // namespace

Font* Font::CreateInstance(const wchar_t* name, std::int32_t id, MODULE* module) {
  FontEngine* engine = FontEngine::INSTANCE;
  if (!engine) return nullptr;

  if (!name) {
    Font* font = NewFont(module);
    if (!font) return nullptr;
    // The number itself is stored as the pointer. `owner_` stays false, so the destructor never
    // touches it.
    font->faceId_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
    font->cmapCache_ = engine->cmapCache;
    font->sbitCache_ = engine->sbitCache;
    return font;
  }

  FONT_REQUEST request{id, module && module->context ? module->context->GetPath() : nullptr};
  char* path = CopyUtf8(name);
  if (!path) return nullptr;
  FT_Face face = nullptr;
  // Opens the file once as a trial. A cache manager opens faces only at the first lookup, so
  // without this a missing file would go unnoticed here.
  if (FontEngine::RequestFace(path, engine->library, &request, &face) != 0) {
    delete[] path;
    return nullptr;
  }
  FT_Done_Face(face);

  Font* font = NewFont(module);
  if (!font) {
    delete[] path;
    return nullptr;
  }
  // The manager keeps the address passed to it and hands it to RequestFace whenever it opens the
  // face. The request must therefore sit in the font before the manager is made; the local copy
  // would be gone by then.
  font->request_ = request;
  FTC_Manager manager = nullptr;
  FTC_CMapCache cmapCache = nullptr;
  FTC_SBitCache sbitCache = nullptr;
  if (FTC_Manager_New(engine->library, 0, 0, 0, &FontEngine::RequestFace, &font->request_, &manager) != 0 ||
      FTC_CMapCache_New(manager, &cmapCache) != 0 || FTC_SBitCache_New(manager, &sbitCache) != 0) {
    // Closing the manager also destroys the caches made on it. The font does not own anything yet,
    // so its release leaves the manager and the path alone, and both are released by hand here.
    if (manager) FTC_Manager_Done(manager);
    font->Release();
    delete[] path;
    return nullptr;
  }
  font->manager_ = manager;
  font->cmapCache_ = cmapCache;
  font->sbitCache_ = sbitCache;
  font->faceId_ = path;
  // Ownership is set last, once every part exists; from here the destructor releases the manager
  // and the path.
  font->owner_ = true;
  return font;
}

}  // namespace Helvar::UI

HLV_BUILTIN_COMPONENT(FONT, Helvar::UI::FontFactory);
