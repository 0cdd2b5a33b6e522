#pragma once
// The launcher layout file "Launcher.xml" of one folder, with its shipped
// default "Launcher.xml.preset" beside it.
#include <memory>

#include <wx/string.h>
#include <wx/xml/xml.h>

namespace Helvar {

class LauncherLayout {
 public:
  // `folder` is absolute, without a trailing separator.
  explicit LauncherLayout(const wxString& folder);

  // The root element of the layout file, else of the preset, else a
  // built-in tree ("Launcher" version "1.2" holding a "menu" with one
  // "item"); always a "Launcher" element. A layout file that exists but
  // does not parse (nested past the bounds of outside documents, or with
  // another root) is first renamed to
  // "Launcher.xml.broken-<yyyymmdd-hhmmss>", with a warning naming it, so
  // that the next save cannot overwrite the user's only copy.
  std::unique_ptr<wxXmlNode> Load() const;

  // Writes `root` (which stays the caller's) as the layout file, indented
  // by 2: serialised, checked by parsing the text again, then replaced
  // safely. On any failure the old file stays as it was and the result is
  // false.
  bool Save(wxXmlNode* root) const;

  const wxString& path() const { return path_; }

 private:
  wxString path_;
};

}  // namespace Helvar
