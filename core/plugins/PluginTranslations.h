#pragma once
// Finds each plug-in's message catalogs in its own folder:
// "<base><domain>/Locales/<language>.mo", where the domain is the plug-in's
// folder name.
#include <wx/translation.h>

namespace Helvar::plugins {

class PluginTranslationsLoader : public wxTranslationsLoader {
 public:
  // `base` ends with a separator.
  explicit PluginTranslationsLoader(const wxString& base) : base_(base) {}

  // The catalog read from the file, owned by the caller; null when there is
  // none.
  wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override;
  // The languages with a catalog in the domain's "Locales" folder.
  wxArrayString GetAvailableTranslations(const wxString& domain) const override;

 private:
  wxString LocalesFolder(const wxString& domain) const;

  wxString base_;
};

}  // namespace Helvar::plugins
