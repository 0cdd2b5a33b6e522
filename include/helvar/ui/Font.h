#pragma once
// A font a canvas draws text with: a face id, a glyph size in pixels and the
// FreeType caches its glyphs are looked up in. Engine fonts are numbered
// faces served by the font engine's shared caches (1, 2 and 3: the program's
// own font with the fallback chain behind it; 100: the chain alone); file
// fonts name a font file and own a cache manager of their own. UI thread only.
#include <cstdint>

#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"

struct FTC_ManagerRec_;
struct FTC_CMapCacheRec_;
struct FTC_SBitCacheRec_;

namespace Helvar {
namespace UI {

// What a file font's cache manager hands to the face requester.
struct FONT_REQUEST {
  std::int32_t id;        // the number given to CreateInstance
  const wchar_t* folder;  // the requesting module's folder (borrowed from its context), or null
};

class HELVAR_EXPORT Font : public IUnknown {
 public:
  static const OBJECT_INFO STATIC_OBJECT_INFO;

  // A font with one reference, or null when the font engine is not running
  // or the file cannot be opened. No name: engine font number `id`. A name:
  // a font file (UTF-8 path; relative names are looked up in the module's
  // folder, then in the program's "Fonts" folder).
  static Font* CreateInstance(const wchar_t* name, std::int32_t id, MODULE* module);

  HLVRESULT QueryInterface(const UID& iid, void** out) override;

  HLVRESULT GetSize(Size& size) const;
  HLVRESULT SetSize(const Size& size);
  // The stored pixel height; not divided by the scale factor.
  HLVRESULT GetPointSize() const;
  // Both sides become points x HLV_FACTOR_SCALE, truncated.
  HLVRESULT SetPointSize(int points);
  HLVRESULT OnCreate(MODULE* requester, IUnknown* outer, const UID& iid, void** out);

  // Copies refer to the same caches, face and request data as the original
  // and own none of them.
  Font(const Font& other);
  Font& operator=(const Font& other);

  // Read by the text path; owned by the font (file font) or the engine.
  void* GetFaceId() const { return faceId_; }
  FTC_CMapCacheRec_* GetCMapCache() const { return cmapCache_; }
  FTC_SBitCacheRec_* GetSBitCache() const { return sbitCache_; }

 protected:
  // Default size, no face, no caches: yields no glyphs.
  Font();
  virtual ~Font();

 private:
  Size size_;
  void* faceId_;                   // engine font: its number; file font: its own UTF-8 path
  FTC_ManagerRec_* manager_;       // a file font's own manager; null for engine fonts
  FTC_CMapCacheRec_* cmapCache_;
  FTC_SBitCacheRec_* sbitCache_;
  FONT_REQUEST request_;           // a file font's request data; zero for engine fonts
  bool owner_;                     // frees the name, folder copy and manager on destruction
};

}  // namespace UI
}  // namespace Helvar
