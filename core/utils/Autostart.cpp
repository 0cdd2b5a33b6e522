/*
 * Creates and removes the desktop entry that starts the program at login. Both operations build
 * the file path with EntryPath, so removal finds what creation wrote; the name affects only the
 * displayed text. Folders are made first, then the composed entry goes to WriteFileSafely.
 */
#include <wx/filefn.h>

#include <string>

#include "DesktopEntry.h"
#include "helvar/Utils.h"
#include "platform/Names.h"
#include "platform/files/SafeWrite.h"

namespace Helvar {

namespace {

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

std::string EntryPath(const wxString& folder) {
  return Utf8(folder) + "/" + Utf8(wxString(hlv::platform::names::kAutostartEntry));
}

}  // namespace

bool Utils::MakeAppStartup(const wchar_t* name, std::uint32_t delay) const {
  const std::string folder = Utf8(startup_path_);
  if (folder.empty() || app_path_.empty()) return false;
  // ~/.config may itself be missing on a fresh account.
  const std::string parent = folder.substr(0, folder.rfind('/'));
  // Parent first: for "/home/u/.config/autostart" the parent is "/home/u/.config".
  if (!hlv::platform::EnsureFolder(parent) || !hlv::platform::EnsureFolder(folder)) return false;
  const wxString display_name = (name && *name) ? wxString(name) : wxString(hlv::platform::names::kDisplayName);
  const std::string program = Utf8(app_path_) + "/" + Utf8(wxString(hlv::platform::names::kLauncherExecutable));
  const std::string entry = ComposeAutostartEntry(Utf8(display_name), program, Utf8(app_path_), delay);
  return hlv::platform::WriteFileSafely(EntryPath(startup_path_), entry.data(), entry.size());
}

bool Utils::RemoveAppStartup(const wchar_t*) const {
  if (startup_path_.empty()) return true;
  const wxString path = wxString::FromUTF8(EntryPath(startup_path_));
  // An entry that is already absent counts as removed; only a failed deletion returns false.
  return !wxFileExists(path) || wxRemoveFile(path);
}

}  // namespace Helvar
