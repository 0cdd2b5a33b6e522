/*
 * Starts and stops the single font engine that INSTANCE points to. Initial builds the library, the
 * shared manager and its caches, resolves the system faces, publishes the engine and then opens
 * two faces as a trial. Every failure after the engine is allocated goes through Fail, which
 * releases whatever was made and leaves INSTANCE null, so a later Initial can start afresh.
 * Teardown takes the same way out.
 */
#include "FontEngine.h"

#include <new>

#include "FreeTypeLibrary.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/Utils.h"

namespace Helvar::UI {

FontEngine* FontEngine::INSTANCE = nullptr;

namespace {

// Room for the glyphs of a few screens of text across the usual sizes.
constexpr FT_ULong CACHE_BYTES = 0x200000;

void Say(LOG::LEVEL level, const wchar_t* message) {
  Log::INSTANCE.Message(level, Log::TAG_CORE, L"%ls", message);
}

}  // namespace

int FontEngine::DefaultPixelSize() {
  if (INSTANCE) return INSTANCE->defaultPixelSize;
  // Without an engine the same formula applies: a scale of 1.1 gives 17.6 and so 17.
  return static_cast<int>(16.0 * HLV_FACTOR_SCALE);
}

// Each step needs the one before it: the caches live on the manager and the manager on the
// library. A failed step clears its own handle and leaves the earlier ones for Destroy.
bool FontEngine::CreateCaches() {
  library = NewFreeTypeLibrary();
  if (!library) {
    Say(LOG::WARNING, L"Cannot initialize FreeType library.");
    return false;
  }
  // The null request data is what makes RequestFace read the face ids of this manager as numbers.
  // The two zeros select FreeType's default limits for faces and sizes.
  if (FTC_Manager_New(library, 0, 0, CACHE_BYTES, &FontEngine::RequestFace, nullptr, &cacheManager) != 0) {
    cacheManager = nullptr;
    Say(LOG::WARNING, L"Cannot create cache manager.");
    return false;
  }
  if (FTC_CMapCache_New(cacheManager, &cmapCache) != 0) {
    cmapCache = nullptr;
    Say(LOG::WARNING, L"Cannot create character map cache.");
    return false;
  }
  if (FTC_SBitCache_New(cacheManager, &sbitCache) != 0) {
    sbitCache = nullptr;
    Say(LOG::WARNING, L"Cannot create glyph bitmap cache.");
    return false;
  }
  return true;
}

bool FontEngine::Initial() {
  const Utils* utils = Utils::GetInstance();
  // Without Utils the folder is empty, and the engine can start only if a system stage opens.
  return Initial(utils ? (utils->GetAppPath() + "/Fonts").utf8_string() : std::string());
}

bool FontEngine::Initial(const std::string& appFontFolder) {
  Say(LOG::INFORMATION, L"Initializing font engine...");
  // A second call changes nothing, even when it names another folder.
  if (INSTANCE) {
    Say(LOG::WARNING, L"Font engine already initialized.");
    return true;
  }
  FontEngine* engine = new (std::nothrow) FontEngine();
  if (!engine) {
    Say(LOG::ERROR, L"Font engine not initialized.");
    return false;
  }
  engine->defaultPixelSize = static_cast<int>(16.0 * HLV_FACTOR_SCALE);
  const bool ready = engine->CreateCaches();
  if (ready) {
    engine->appFontFolder = appFontFolder;
    for (std::size_t i = 0; i < SYSTEM_STAGES.size(); ++i)
      engine->systemFaces[i] = ResolveSystemFace(nullptr, SYSTEM_STAGES[i]);
  }
  // Published before the trial below because RequestFace reads the engine through INSTANCE, and
  // even after a failure because Destroy finds it the same way.
  INSTANCE = engine;
  if (!ready) return Fail();

  // The engine runs only when the chain behind the program's own font can
  // serve: face 1 first, then the chain on its own.
  FT_Face face = nullptr;
  if (RequestFace(reinterpret_cast<FTC_FaceID>(1), engine->library, nullptr, &face) != 0) return Fail();
  // RequestFace was called directly and not through the manager, so the face belongs to this
  // function and is closed here.
  FT_Done_Face(face);
  if (RequestFace(reinterpret_cast<FTC_FaceID>(100), engine->library, nullptr, &face) != 0) return Fail();
  FT_Done_Face(face);

  Say(LOG::INFORMATION, L"Font engine initialized.");
  return true;
}

void FontEngine::Destroy() {
  FontEngine* engine = INSTANCE;
  if (!engine) return;
  // The manager goes first, since its faces and caches live on the library.
  if (engine->cacheManager) FTC_Manager_Done(engine->cacheManager);
  DoneFreeTypeLibrary(engine->library);
  INSTANCE = nullptr;
  delete engine;
}

bool FontEngine::Fail() {
  Destroy();
  Say(LOG::ERROR, L"Font engine not initialized.");
  return false;
}

void FontEngine::Teardown() { Destroy(); }

}  // namespace Helvar::UI
