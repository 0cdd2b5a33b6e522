/*
 * Checks the lengths and cuts of the caller-buffer protocol, then a lookup in a real catalog. The
 * first test uses a domain without a catalog, so the id itself is the text copied. The second
 * compiles a small French catalog with msgfmt, which must be installed, and loads it from a
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/init.h>
#include <wx/translation.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "helvar/api/Hlv1API.h"

namespace {

struct BufferCase {
  const char* name;
  const wchar_t* id;
  std::uint32_t size;  // units offered; with `nullBuffer` none
  bool nullBuffer;
  std::uint32_t result;
  std::wstring written;  // what the buffer holds up to its zero
};

TEST(TranslationTest, BufferProtocolTable) {
  const BufferCase cases[] = {
      {"null buffer, empty text", L"", 8, true, 1, L""},
      {"null buffer", L"abcdefghij", 8, true, 11, L""},
      {"size 0", L"abcdefghij", 0, false, 0, L"?"},
      {"cut to 3 and a zero", L"abcdefghij", 4, false, 4, L"abc"},
      {"exact fit", L"abcdefghij", 11, false, 10, L"abcdefghij"},
      {"one short", L"abcdefghij", 10, false, 10, L"abcdefghi"},
      {"empty text", L"", 4, false, 0, L""},
  };
  for (const BufferCase& item : cases) {
    SCOPED_TRACE(item.name);
    wchar_t buffer[16];
    // The filler shows which units were written; the zero in the last place ends the string even
    // when the call writes nothing.
    std::fill(std::begin(buffer), std::end(buffer), L'?');
    buffer[15] = L'\0';
    EXPECT_EQ(item.result, Hlv1Translation(L"nodomain", item.id, item.size, item.nullBuffer ? nullptr : buffer));
    if (!item.nullBuffer) {
      // Shortened to the expected length because the size 0 row leaves the filler in place: its
      // "?" is the first of many.
      EXPECT_EQ(item.written, std::wstring(buffer).substr(0, item.written.size()));
      if (item.size > 0) {
        EXPECT_EQ(L'\0', buffer[item.written.size()]);
      }
      // With size 10 the text takes units 0 to 8 and the zero unit 9, so unit 10 must still be
      // filler. The sizes in the table stay below 15 to keep this index off the closing zero.
      EXPECT_EQ(L'?', buffer[item.size]) << "nothing past the buffer";
    }
  }
}

TEST(TranslationTest, CatalogEntryIsLookedUpInItsDomain) {
  char pattern[] = "/tmp/hlv-po-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::system(("mkdir -p '" + folder + "/fr/LC_MESSAGES'").c_str());
  std::ofstream(folder + "/hlvtest.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                           "msgid \"Open the launcher\"\nmsgstr \"Ouvrir le lanceur \xC3\xA9\"\n";
  ASSERT_EQ(0, std::system(("msgfmt -o '" + folder + "/fr/LC_MESSAGES/hlvtest.mo' '" + folder + "/hlvtest.po'").c_str()));

  wxInitializer wx;
  // The folder must be known before AddCatalog searches it.
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder));
  auto* translations = new wxTranslations;
  // wxTranslations takes ownership here; setting null at the end deletes the object.
  wxTranslations::Set(translations);
  translations->SetLanguage("fr");
  ASSERT_TRUE(translations->AddCatalog("hlvtest"));

  wchar_t buffer[64];
  // The accented letter is two bytes in the catalog but one wide unit here, which gives 19.
  EXPECT_EQ(19u, Hlv1Translation(L"hlvtest", L"Open the launcher", 64, buffer));
  EXPECT_EQ(std::wstring(L"Ouvrir le lanceur \u00E9"), buffer);
  // The null buffer asks for the space needed: 19 units and a zero.
  EXPECT_EQ(20u, Hlv1Translation(L"hlvtest", L"Open the launcher", 0, nullptr));
  // No entry is found in this domain, so the 17 units of the id come back.
  EXPECT_EQ(17u, Hlv1Translation(L"otherdomain", L"Open the launcher", 64, buffer)) << "another domain";
  EXPECT_EQ(std::wstring(L"Open the launcher"), buffer);

  wxTranslations::Set(nullptr);
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
