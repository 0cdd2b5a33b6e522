// The glyph path: a wrapped paragraph drawn and measured with warm and cold
// caches, and 1,000 distinct Chinese glyphs cold, each beside the bare
// FreeType work it rests on: cache lookups alone (warm) and loading and
// rendering without the cache (cold). Warm lookups through the engine should
// stay within twice the bare cache loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "helvar/Log.h"
#include "ui/font/FontEngine.h"
#include "ui/font/FreeTypeLibrary.h"
#include "ui/text/TextDraw.h"
#include "ui/text/TextFlags.h"

namespace Helvar::UI {
namespace {

const char* const LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int PIXELS = 16;

// 200 characters of running text.
const std::wstring PARAGRAPH =
    L"The launcher opens over the desktop when the hotkey is pressed, shows the "
    L"user's own items in a menu drawn by the theme, and hides again once an "
    L"item has been chosen; every caption is drawn by this text path here!";

std::wstring ChineseCharacters() {
  std::wstring text;
  for (wchar_t ch = 0x4E00; ch < 0x4E00 + 1000; ++ch) text.push_back(ch);
  return text;
}

// The engine with DejaVu Sans as the program's font and the system's Chinese
// font behind it, for the whole run.
class Engine {
 public:
  Engine() {
    char pattern[] = "/tmp/hlv-text-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::copy_file(LATIN_FONT, folder_ + "/ZAQUI.ttf");
    Log::INSTANCE.SetLogLevel(LOG::ERROR);
    FontEngine::Initial(folder_);
    primary_ = Font::CreateInstance(nullptr, 1, &HLV_MODULE);
    fallback_ = Font::CreateInstance(nullptr, 100, &HLV_MODULE);
  }
  ~Engine() {
    if (primary_) primary_->Release();
    if (fallback_) fallback_->Release();
    FontEngine::Teardown();
    std::filesystem::remove_all(folder_);
  }
  bool Ready() const { return primary_ && fallback_; }
  const Font* Primary() const { return primary_; }
  const Font* Fallback() const { return fallback_; }
  // Drops every cached face and glyph.
  void Chill() const { FTC_Manager_Reset(FontEngine::INSTANCE->cacheManager); }

 private:
  std::string folder_;
  Font* primary_ = nullptr;
  Font* fallback_ = nullptr;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void DrawParagraph(benchmark::State& state, bool cold) {
  Engine& engine = TheEngine();
  if (!engine.Ready()) return state.SkipWithError("font engine not running");
  const Bitmap bitmap(320, 240);
  const Bitmap noMask;
  const TextTarget target{bitmap, noMask, {0, 0}, {0, 0, 0, 0}, {0, 0}, Color(0xFF202020),
                          engine.Primary(), engine.Fallback()};
  const Rect rect{4, 4, 312, 232};
  DrawText(target, PARAGRAPH.c_str(), rect, TEXT::WRAP, 255);
  for (auto _ : state) {
    if (cold) engine.Chill();
    DrawText(target, PARAGRAPH.c_str(), rect, TEXT::WRAP, 255);
  }
  state.SetItemsProcessed(state.iterations() * PARAGRAPH.size());
}

void BM_DrawParagraphWarm(benchmark::State& state) { DrawParagraph(state, false); }
void BM_DrawParagraphCold(benchmark::State& state) { DrawParagraph(state, true); }

void BM_MeasureParagraphWarm(benchmark::State& state) {
  Engine& engine = TheEngine();
  if (!engine.Ready()) return state.SkipWithError("font engine not running");
  Size size{};
  for (auto _ : state) {
    MeasureText(engine.Primary(), engine.Fallback(), PARAGRAPH.c_str(), 312, TEXT::WRAP, size);
    benchmark::DoNotOptimize(size);
  }
  state.SetItemsProcessed(state.iterations() * PARAGRAPH.size());
}

// The engine's lookup (primary font, then fallback) of every character.
void BM_EngineLookupsWarm(benchmark::State& state) {
  Engine& engine = TheEngine();
  if (!engine.Ready()) return state.SkipWithError("font engine not running");
  FTC_ImageTypeRec type{};
  Glyph glyph;
  for (auto _ : state) {
    for (wchar_t ch : PARAGRAPH)
      benchmark::DoNotOptimize(FontEngine::INSTANCE->FindGlyph(engine.Primary(), engine.Fallback(), ch, type, glyph));
  }
  state.SetItemsProcessed(state.iterations() * PARAGRAPH.size());
}

void BM_ChineseGlyphsCold(benchmark::State& state) {
  Engine& engine = TheEngine();
  if (!engine.Ready()) return state.SkipWithError("font engine not running");
  const std::wstring text = ChineseCharacters();
  FTC_ImageTypeRec type{};
  Glyph glyph;
  for (auto _ : state) {
    engine.Chill();
    for (wchar_t ch : text)
      benchmark::DoNotOptimize(FontEngine::INSTANCE->FindGlyph(nullptr, engine.Fallback(), ch, type, glyph));
  }
  state.SetItemsProcessed(state.iterations() * text.size());
}

// References: FreeType's own cache with nothing around it (on a library
// made as the engine makes its own, without which the cache may flush itself
// at every lookup), and FreeType without a cache.
class BareCache {
 public:
  explicit BareCache(const char* path) : path_(path) {
    library_ = NewFreeTypeLibrary();
    FTC_Manager_New(library_, 0, 0, 0x200000, &Open, this, &manager_);
    FTC_CMapCache_New(manager_, &cmap_);
    FTC_SBitCache_New(manager_, &sbits_);
  }
  ~BareCache() {
    FTC_Manager_Done(manager_);
    DoneFreeTypeLibrary(library_);
  }
  const FTC_SBitRec* Lookup(wchar_t ch) {
    FTC_ImageTypeRec type{this, PIXELS, PIXELS, FT_LOAD_RENDER};
    FTC_SBit sbit = nullptr;
    FTC_SBitCache_Lookup(sbits_, &type, FTC_CMapCache_Lookup(cmap_, this, -1, ch), &sbit, nullptr);
    return sbit;
  }

 private:
  static FT_Error Open(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* face) {
    return FT_New_Face(library, static_cast<BareCache*>(id)->path_, 0, face);
  }
  const char* path_;
  FT_Library library_ = nullptr;
  FTC_Manager manager_ = nullptr;
  FTC_CMapCache cmap_ = nullptr;
  FTC_SBitCache sbits_ = nullptr;
};

void BM_BareCacheLookupsWarm(benchmark::State& state) {
  BareCache cache(LATIN_FONT);
  for (wchar_t ch : PARAGRAPH) cache.Lookup(ch);
  for (auto _ : state) {
    for (wchar_t ch : PARAGRAPH) benchmark::DoNotOptimize(cache.Lookup(ch));
  }
  state.SetItemsProcessed(state.iterations() * PARAGRAPH.size());
}

void LoadAndRender(benchmark::State& state, const FaceLocation* location, const std::wstring& text) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  if (!location || FT_New_Face(library, location->path.c_str(), location->index, &face) != 0) {
    FT_Done_FreeType(library);
    return state.SkipWithError("font not found");
  }
  FT_Set_Pixel_Sizes(face, PIXELS, PIXELS);
  for (auto _ : state) {
    for (wchar_t ch : text) benchmark::DoNotOptimize(FT_Load_Char(face, ch, FT_LOAD_RENDER));
  }
  state.SetItemsProcessed(state.iterations() * text.size());
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

void BM_FreeTypeLoadRenderParagraph(benchmark::State& state) {
  const FaceLocation latin{LATIN_FONT, 0};
  LoadAndRender(state, &latin, PARAGRAPH);
}

// The face the engine's first system stage found.
void BM_FreeTypeLoadRenderChinese(benchmark::State& state) {
  TheEngine();
  const FontEngine* engine = FontEngine::INSTANCE;
  const std::optional<FaceLocation>* chinese = engine ? &engine->systemFaces[0] : nullptr;
  LoadAndRender(state, chinese && *chinese ? &**chinese : nullptr, ChineseCharacters());
}

BENCHMARK(BM_DrawParagraphWarm);
BENCHMARK(BM_DrawParagraphCold);
BENCHMARK(BM_FreeTypeLoadRenderParagraph);
BENCHMARK(BM_MeasureParagraphWarm);
BENCHMARK(BM_EngineLookupsWarm);
BENCHMARK(BM_BareCacheLookupsWarm);
BENCHMARK(BM_ChineseGlyphsCold);
BENCHMARK(BM_FreeTypeLoadRenderChinese);

}  // namespace
}  // namespace Helvar::UI

BENCHMARK_MAIN();
