/*
 * Gathers facts about the machine, the process and the session. Folders, memory size, start tick
 * and thread id are read during construction, while screen density and wallpaper wait for their
 * first getter, each behind its own lock. Initial puts one object behind INSTANCE and Cleanup
 * deletes it, so a pointer taken in between must not be used after Cleanup.
 */
#include "helvar/Utils.h"

#include <mutex>
#include <new>

#include "helvar/Log.h"
#include "platform/session/ProcessFacts.h"
#include "platform/session/ScreenDensity.h"
#include "platform/session/Wallpaper.h"
#include "platform/sysinfo/SystemFacts.h"
#include "platform/threads/ThreadId.h"

namespace Helvar {

Utils* Utils::INSTANCE = nullptr;

namespace {

// Objects hold its address, so a copied Utils shares this heap with its source.
Heap g_process_heap;

// Serialises the wallpaper's first read and its refreshes.
std::mutex g_wallpaper_lock;
// Serialises the screen density's first read.
std::mutex g_density_lock;

}  // namespace

Utils::Utils()
    : heap_(&g_process_heap),
      initial_tick_(hlv::platform::MonotonicTickMs()),
      initial_thread_id_(hlv::platform::CurrentThreadId()) {
  if (const auto memory = hlv::platform::ReadMemoryStatus()) memory_size_ = memory->totalPhysical;
  app_path_ = LoadAppPath();
  windows_path_ = "/usr/share";
  startup_path_ = wxString::FromUTF8(hlv::platform::AutostartFolder());
}

bool Utils::Initial() {
  Log::INSTANCE.Message(LOG::INFORMATION, Log::TAG_CORE, L"Initializing utilities...");
  // A repeated call counts as success and keeps the existing object.
  if (INSTANCE) {
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Utilities already initialized.");
    return true;
  }
  // With nothrow a failed allocation gives null, which the check below reports.
  INSTANCE = new (std::nothrow) Utils;
  if (!INSTANCE) {
    Log::INSTANCE.Message(LOG::ERROR, Log::TAG_CORE, L"Utilities not initialized.");
    return false;
  }
  Log::INSTANCE.Message(LOG::INFORMATION, Log::TAG_CORE, L"Utilities initialized.");
  return true;
}

void Utils::Cleanup() {
  Log::INSTANCE.Message(LOG::INFORMATION, Log::TAG_CORE, L"Cleaning up utilities...");
  delete INSTANCE;
  INSTANCE = nullptr;
}

wxString Utils::LoadAppPath() { return wxString::FromUTF8(hlv::platform::ExecutableFolder()); }

// The flag is set last and under the lock, so one platform read serves both getters.
void Utils::ReadDensityOnce() const {
  std::lock_guard<std::mutex> lock(g_density_lock);
  if (density_read_) return;
  const hlv::platform::ScreenDensity density = hlv::platform::ReadScreenDensity();
  dpi_ = density.dpi;
  ppi_ = density.ppi;
  density_read_ = true;
}

std::uint32_t Utils::GetDPI() const {
  ReadDensityOnce();
  return dpi_;
}

std::uint32_t Utils::GetPPI() const {
  ReadDensityOnce();
  return ppi_;
}

const wxString& Utils::GetWallpaperPath(bool refresh) {
  std::lock_guard<std::mutex> lock(g_wallpaper_lock);
  // The flag marks the read, not the text, so an empty path is not read again unless refresh is
  // set.
  if (refresh || !wallpaper_read_) {
    wallpaper_path_ = wxString::FromUTF8(hlv::platform::ReadWallpaperPath());
    wallpaper_read_ = true;
  }
  return wallpaper_path_;
}

}  // namespace Helvar
