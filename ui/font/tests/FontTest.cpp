// The Font handle: sizes, interfaces, counting, and where file fonts are found.
#include <gtest/gtest.h>

#include <filesystem>

#include "FontTestSupport.h"
#include "core/components/tests/BuiltInRecordCheck.h"
#include "helvar/Identifiers.h"
#include "helvar/ModuleContext.h"
#include "helvar/Resources.h"
#include "helvar/Utils.h"
#include "../FontObject.h"

namespace Helvar::UI::test {
namespace {

// Replaces the global scale while alive. The destructor puts the old value back even when an
// assertion leaves the test early.
class ScaleFactor {
 public:
  explicit ScaleFactor(double scale) : saved_(HLV_FACTOR_SCALE) { HLV_FACTOR_SCALE = scale; }
  ~ScaleFactor() { HLV_FACTOR_SCALE = saved_; }

 private:
  double saved_;
};

// Starts a fresh engine for each test with DejaVu Sans as the program font. Files that a test adds
// to program_ later are not there when the engine starts, so they can only be found when a font
// asks for them.
class FontTest : public testing::Test {
 protected:
  void SetUp() override {
    UseFontSet("fonts-full.conf");
    program_.Add("ZAQUI.ttf", DEJAVU_SANS);
    LogCapture quiet;
    ASSERT_TRUE(FontEngine::Initial(program_.Path()));
  }
  // Runs before program_ is destroyed, so the engine is gone by the time its font folder is
  // deleted.
  void TearDown() override { FontEngine::Teardown(); }

  // The advance sum of the text in `font`, through the engine's lookup.
  static int AdvanceSum(const Font* font, const std::wstring& text) {
    // There is no fallback font in this lookup and a character without a glyph adds nothing, so a
    // sum of 0 for ordinary text means that the font yielded no glyphs.
    int sum = 0;
    FTC_ImageTypeRec type{};
    Glyph glyph;
    for (wchar_t ch : text)
      if (FontEngine::INSTANCE->FindGlyph(font, nullptr, ch, type, glyph)) sum += glyph.xAdvance;
    return sum;
  }

  TempFolder program_;
};

// Depends on earlier tests having torn their engine down, hence the check of INSTANCE first.
TEST(FontWithoutEngineTest, NothingIsCreated) {
  ASSERT_EQ(FontEngine::INSTANCE, nullptr);
  EXPECT_EQ(Font::CreateInstance(nullptr, 1, &HLV_MODULE), nullptr);
  EXPECT_EQ(Font::CreateInstance(L"ZAQUI.ttf", 0, &HLV_MODULE), nullptr);
}

// Default and point sizes are scaled, pixel sizes are not. At 1.5 the default 16 becomes 24, and
// 19 becomes 28.5, kept as 28. SetSize stores 10 x 30 unchanged, and GetPointSize returns the
// stored height, not the number once passed to SetPointSize.
TEST_F(FontTest, SizesFollowTheScaleFactor) {
  // The fixture's engine was started at the old scale, so it is replaced by one started at the
  // new.
  FontEngine::Teardown();
  ScaleFactor scale(1.5);
  LogCapture quiet;
  ASSERT_TRUE(FontEngine::Initial(program_.Path()));
  FontPtr font(Font::CreateInstance(nullptr, 1, &HLV_MODULE));
  ASSERT_TRUE(font);
  Size size{};
  font->GetSize(size);
  EXPECT_EQ(size, (Size{24, 24}));
  EXPECT_EQ(font->SetPointSize(19), S_OK);
  font->GetSize(size);
  EXPECT_EQ(size, (Size{28, 28}));
  EXPECT_EQ(font->GetPointSize(), 28);
  EXPECT_EQ(font->SetSize(Size{10, 30}), S_OK);
  font->GetSize(size);
  EXPECT_EQ(size, (Size{10, 30}));
  EXPECT_EQ(font->GetPointSize(), 30);
}

TEST_F(FontTest, AnswersItsInterfacesOnly) {
  FontPtr font(Font::CreateInstance(nullptr, 1, &HLV_MODULE));
  ASSERT_TRUE(font);
  for (const UID* iid : {&HLV_ID_IUnknown, &HLV_ID_IFont}) {
    void* out = nullptr;
    EXPECT_EQ(font->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, font.get());
    // The count falls back to 1, which shows that the successful query added a reference of its
    // own.
    EXPECT_EQ(font->Release(), 1u);
  }
  // Starts out non-null so that the null found afterwards proves the refusal cleared it.
  void* out = font.get();
  EXPECT_EQ(font->QueryInterface(HLV_ID_ICanvas, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

// The utilities service while alive: its heap holds trace records, its
// program folder is where the engine looks for "Fonts".
class UtilsRun {
 public:
  UtilsRun() {
    LogCapture quiet;
    Utils::Initial();
  }
  ~UtilsRun() {
    LogCapture quiet;
    Utils::Cleanup();
  }
};

TEST_F(FontTest, CountedInTheCoreAndTracedForTheRequester) {
  // Declared first and so destroyed last: the service outlives the context and the font that are
  // traced through it.
  UtilsRun utils;
  ModuleContext context(L"/nowhere", nullptr);
  MODULE module{};
  module.context = &context;
  // Compared as a difference, because other objects may already be counted in the core.
  const std::int32_t objects = HLV_MODULE.objects.load();
  // A raw pointer, since the test releases by hand: the count goes 1, 2, 1, 0, and the last
  // Release must also take the font out of both the core's and the requester's counts.
  Font* font = Font::CreateInstance(nullptr, 100, &module);
  ASSERT_TRUE(font);
  EXPECT_EQ(HLV_MODULE.objects.load(), objects + 1);
  EXPECT_EQ(context.ReferenceCount(HLV_ID_OFont), 1);
  EXPECT_EQ(font->AddRef(), 2u);
  EXPECT_EQ(font->Release(), 1u);
  EXPECT_EQ(font->Release(), 0u);
  EXPECT_EQ(HLV_MODULE.objects.load(), objects);
  EXPECT_EQ(context.ReferenceCount(HLV_ID_OFont), 0);
}

TEST_F(FontTest, RegistrationRecord) {
  FontFactory* factory = new FontFactory;
  const OBJECT_INFO* info = factory->GetInfo();
  EXPECT_EQ(info, &Font::STATIC_OBJECT_INFO);
  ExpectBuiltInRecord(*info, HLV_ID_CFont, HLV_ID_OFont, L"Font");
  EXPECT_EQ(factory->Release(), 0u);
}

// Made by the object manager's factory, a font has the default size and no
// face: it yields no glyphs. It cannot be aggregated.
TEST_F(FontTest, FactoryMakesABareFont) {
  FontFactory* factory = new FontFactory;
  void* out = nullptr;
  // Any non-null outer object will do to ask for aggregation, and the factory is one at hand.
  IUnknown* outer = factory;
  EXPECT_EQ(factory->CreateInstance(&HLV_MODULE, outer, HLV_ID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_IFont, &out), S_OK);
  // This cast from void* holds because the interface pointer equals the Font pointer, which
  // AnswersItsInterfacesOnly checks.
  FontPtr font(static_cast<Font*>(out));
  Size size{};
  font->GetSize(size);
  EXPECT_EQ(size, (Size{16, 16}));
  EXPECT_EQ(AdvanceSum(font.get(), L"Hello"), 0);
  EXPECT_EQ(font->OnCreate(&HLV_MODULE, nullptr, HLV_ID_IFont, &out), S_OK);
  factory->Release();
}

// Creating a font with a number the engine refuses still succeeds; the refusal shows only at the
// glyph lookup.
TEST_F(FontTest, UnknownEngineNumberFindsNoGlyph) {
  FontPtr font(Font::CreateInstance(nullptr, 5, &HLV_MODULE));
  ASSERT_TRUE(font);
  EXPECT_EQ(AdvanceSum(font.get(), L"Hello"), 0);
}

// File fonts: the module's folder first, then the program's font folder.
struct FileCase {
  const char* title;
  const char* moduleFile;   // laid into the module folder (null: none)
  const char* programFile;  // laid into the program font folder (null: none)
  const wchar_t* name;      // asked for
  bool pluginModule;         // false: the core, whose context has no folder
  const char* expectedSource;  // the face the font must draw with; null: no font
};

class FileFontTest : public FontTest, public testing::WithParamInterface<FileCase> {};

TEST_P(FileFontTest, FoundInTheModuleFolderBeforeTheProgramFolder) {
  const FileCase& c = GetParam();
  TempFolder moduleFolder;
  // Two spellings of one name: `relative` keeps the backslash, as the warning repeats the name
  // that was asked for, while `slashed` is the path made on disk.
  const std::string relative = wxString(c.name).utf8_string();
  std::string slashed = relative;
  for (char& ch : slashed)
    if (ch == '\\') ch = '/';
  if (c.moduleFile) moduleFolder.Add(slashed, c.moduleFile);
  if (c.programFile) program_.Add(slashed, c.programFile);
  // A named string, so that the pointer handed to the context stays valid for as long as the
  // context lives.
  const wxString folder = wxString::FromUTF8(moduleFolder.Path());
  ModuleContext context(folder.wc_str(), nullptr);
  MODULE module{};
  module.context = &context;

  LogCapture log;
  FontPtr font(Font::CreateInstance(c.name, 7, c.pluginModule ? &module : &HLV_MODULE));
  const std::vector<std::string> lines = log.Lines();
  if (!c.expectedSource) {
    EXPECT_FALSE(font);
    EXPECT_EQ(lines, std::vector<std::string>{"[W] <Helvar> : Cannot load font '" + relative + "'."});
    return;
  }
  ASSERT_TRUE(font);
  // Moving on from the module folder to the program folder is silent; a warning is due only when
  // both miss.
  EXPECT_TRUE(lines.empty());
  const std::wstring text = L"Hello, world";
  // Set in pixels to match the 16 given to the direct rendering below.
  font->SetSize(Size{16, 16});
  EXPECT_EQ(AdvanceSum(font.get(), text), DirectAdvanceSum(c.expectedSource, 16, text));
}

// Two faces with different advances tell the folders apart.
const std::string LONG_FOLDER = std::string(120, 'd') + "/" + std::string(120, 'e') + "/";
// Two folders of 120 characters with their slashes plus "Face.ttf" make 250, and the temporary
// folder in front brings the path to 271, while each single name stays short enough for the file
// system. The string is kept here because the case holds only a pointer into it.
const std::wstring LONG_NAME = Wide(LONG_FOLDER + "Face.ttf");

// CoreHasNoModuleFolder also lays a file into the module folder, in the other face, so drawing
// with DejaVu Sans shows that this folder was not used.
INSTANTIATE_TEST_SUITE_P(
    Folders, FileFontTest,
    testing::Values(
        FileCase{"ModuleFolderFirst", DEJAVU_SERIF, DEJAVU_SANS, L"Face.ttf", true, DEJAVU_SERIF},
        FileCase{"ProgramFolderNext", nullptr, DEJAVU_SANS, L"Face.ttf", true, DEJAVU_SANS},
        FileCase{"CoreHasNoModuleFolder", DEJAVU_SERIF, DEJAVU_SANS, L"Face.ttf", false, DEJAVU_SANS},
        FileCase{"StoredBackslashSeparator", DEJAVU_SERIF, nullptr, L"sub\\Face.ttf", true, DEJAVU_SERIF},
        FileCase{"NonAsciiName", DEJAVU_SERIF, nullptr, L"Schrift-\u00FC\u4E2D.ttf", true, DEJAVU_SERIF},
        FileCase{"PathLongerThanOldBuffers", DEJAVU_SERIF, nullptr, LONG_NAME.c_str(), true, DEJAVU_SERIF},
        FileCase{"Missing", nullptr, nullptr, L"Missing.ttf", true, nullptr}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.title); });

// Initial gets no folder here and has to find it through the utilities service, which therefore
// starts first.
TEST(FontProgramFolderTest, EngineLooksInTheProgramsFontsFolder) {
  UseFontSet("fonts-full.conf");
  UtilsRun utils;
  const std::filesystem::path fonts = std::filesystem::path(Utils::INSTANCE->GetAppPath().utf8_string()) / "Fonts";
  // The test binaries' own folder: what an interrupted run left goes first.
  std::filesystem::remove_all(fonts);
  std::filesystem::create_directory(fonts);
  std::filesystem::copy_file(DEJAVU_SERIF, fonts / "ZAQUI.ttf");
  {
    LogCapture quiet;
    ASSERT_TRUE(FontEngine::Initial());
  }
  FT_Face face = nullptr;
  EXPECT_EQ(FTC_Manager_LookupFace(FontEngine::INSTANCE->cacheManager, reinterpret_cast<FTC_FaceID>(1), &face), 0);
  // The lookup above is only expected, not asserted, so `face` may still be null at this point.
  EXPECT_STREQ(face ? face->family_name : "", "DejaVu Serif");
  FontEngine::Teardown();
  std::filesystem::remove_all(fonts);
}

// An absolute path needs no folder to search, so the module may be null. The 16 compared with is
// the default size, which holds at a scale of 1.
TEST_F(FontTest, AbsoluteFileNameOpensThatFile) {
  FontPtr font(Font::CreateInstance(Wide(DEJAVU_SERIF).c_str(), 0, nullptr));
  ASSERT_TRUE(font);
  EXPECT_EQ(AdvanceSum(font.get(), L"Hello, world"), DirectAdvanceSum(DEJAVU_SERIF, 16, L"Hello, world"));
}

TEST_F(FontTest, CopyDrawsWithTheSameFaceAndOwnsNothing) {
  // Lives on the stack, so its counting is switched off: Release must never delete it.
  struct Copy final : Font {
    explicit Copy(const Font& other) : Font(other) {}
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
  };
  FontPtr font(Font::CreateInstance(Wide(DEJAVU_SERIF).c_str(), 0, nullptr));
  ASSERT_TRUE(font);
  {
    Copy copy(*font);
    EXPECT_EQ(AdvanceSum(&copy, L"Hello"), AdvanceSum(font.get(), L"Hello"));
  }
  // The original's manager and name survive the copy's destruction.
  EXPECT_EQ(AdvanceSum(font.get(), L"Hello"), DirectAdvanceSum(DEJAVU_SERIF, 16, L"Hello"));
}

}  // namespace
}  // namespace Helvar::UI::test
