#pragma once
// A catalog compiled at test time with msgfmt and installed as the
// process's translations for the scope's lifetime.
#include <gtest/gtest.h>
#include <wx/translation.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace test {

class TestCatalog {
 public:
  // `entries`: msgid/msgstr lines of a .po file, for the domain `domain`.
  TestCatalog(const std::string& domain, const std::string& entries) {
    const std::string messages = folder_.path() + "/fr/LC_MESSAGES";
    EXPECT_EQ(std::system(("mkdir -p '" + messages + "'").c_str()), 0);
    std::ofstream(folder_.path() + "/test.po")
        << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" << entries;
    // No --check-format: the catalogs under test are the faulty ones.
    EXPECT_EQ(std::system(("msgfmt -o '" + messages + "/" + domain + ".mo' '" + folder_.path() + "/test.po'").c_str()),
              0);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder_.path()));
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    EXPECT_TRUE(translations->AddCatalog(wxString::FromUTF8(domain)));
  }
  ~TestCatalog() { wxTranslations::Set(nullptr); }

 private:
  TempFolder folder_;
};

}  // namespace test
}  // namespace Helvar
