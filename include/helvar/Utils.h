#pragma once
// Process facts collected once at start-up (program folder, memory, session
// folders; the screen density and the wallpaper at their first question)
// and a few stateless services (the start-up entry, folder trees, DataInfo
// in XML). Built by Initial on the UI thread; any thread may use the
// accessors.
#include <cstdint>

#include <wx/string.h>

#include "helvar/DataInfo.h"
#include "helvar/Heap.h"
#include "helvar/Result.h"
#include "helvar/helvar_export.h"

class wxXmlNode;

namespace Helvar {

namespace UI {
class IWindow;
}

class HELVAR_EXPORT Utils {
 public:
  // The one instance between Initial and Cleanup, else null.
  static Utils* INSTANCE;
  static Utils* GetInstance() { return INSTANCE; }

  static bool Initial();
  static void Cleanup();

  // The folder of the running executable, no trailing separator; usable
  // before Initial.
  static wxString LoadAppPath();

  Utils();
  Utils(const Utils& other) = default;
  Utils& operator=(const Utils& other) = default;
  ~Utils() = default;

  // The process heap that the framework's bookkeeping (trace nodes)
  // allocates from; it lives as long as the process.
  Heap* GetDefaultHeap() const { return heap_; }
  std::uint64_t GetMemorySize() const { return memory_size_; }
  // Milliseconds of the monotonic clock when the instance was built.
  std::uint32_t GetInitialTick() const { return initial_tick_; }
  std::uint32_t GetInitialThreadId() const { return initial_thread_id_; }
  // The screen's density, physical and logical. Read at the first question,
  // not by the start: it takes a display connection of its own, and nothing
  // the start does asks for it. Any thread.
  std::uint32_t GetDPI() const;
  std::uint32_t GetPPI() const;
  const wxString& GetAppPath() const { return app_path_; }
  // The system's shared data folder, "/usr/share".
  const wxString& GetWindowsPath() const { return windows_path_; }
  // The XDG autostart folder.
  const wxString& GetStartupPath() const { return startup_path_; }
  // The desktop's wallpaper file. Read at the first question, not by the
  // start: reading it starts the desktop settings' threads and their bus
  // connection, which only the 3D mode over the wallpaper needs. Read again
  // first when `refresh` is true. Any thread; the reference stays valid
  // until the next refresh.
  const wxString& GetWallpaperPath(bool refresh = false);

  // Writes the autostart entry that starts the launcher with "-delay N"
  // (only when N is not 0); `name` is the entry's display name ("ZAQ Utils"
  // when empty). An old entry stays when the new one cannot be written.
  bool MakeAppStartup(const wchar_t* name, std::uint32_t delay) const;
  // True when no entry is left.
  bool RemoveAppStartup(const wchar_t* name) const;

  // Deletes a folder tree for good; links inside it are not followed.
  // False for a missing path.
  static bool RemoveDir(const wxString& path);
  // Renames, or copies and deletes across file systems; refuses an
  // existing destination.
  static bool MoveDir(const wxString& from, const wxString& to);

  // Reads the fields from the child elements of `node`; a missing child or
  // a number that does not convert leaves that field as it was.
  static void LoadDataInfo(const wxXmlNode* node, DataInfo& info);
  // Writes the fields into child elements of `node`, replacing the values
  // of existing children in place.
  static void SaveDataInfo(const DataInfo& info, wxXmlNode* node);

  // Offers the request to every action listener, then to the action
  // filters until one takes it, then runs the default action of `action`
  // (see IExecute.h). UI thread only.
  static HLVRESULT Execute(UI::IWindow* window, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                           std::int32_t action, std::int32_t show);

 private:
  void ReadDensityOnce() const;

  Heap* heap_;
  std::uint64_t memory_size_ = 0;
  std::uint32_t initial_tick_ = 0;
  std::uint32_t initial_thread_id_ = 0;
  mutable std::uint32_t dpi_ = 72;
  mutable std::uint32_t ppi_ = 96;
  mutable bool density_read_ = false;
  wxString app_path_;
  wxString windows_path_;
  wxString startup_path_;
  wxString wallpaper_path_;
  bool wallpaper_read_ = false;
};

}  // namespace Helvar
