#pragma once
// The names of the system's files and programs on this platform. Nothing else
// spells them.

namespace hlv::platform::names {

inline constexpr const wchar_t* kCoreLibrary = L"libHelvar.so";
inline constexpr const wchar_t* kApiLibrary = L"libHlv1API.so";
inline constexpr const wchar_t* kResourceLibrary = L"libHlvRES.so";
inline constexpr const wchar_t* kLauncherExecutable = L"zaq-utils";
inline constexpr const wchar_t* kDisplayName = L"ZAQ Utils";
inline constexpr const wchar_t* kUpdaterExecutable = L"Updater";
inline constexpr const wchar_t* kPluginModule = L"addon64.so";
inline constexpr const wchar_t* kWebHostExecutable = L"webhost";
inline constexpr const wchar_t* kAutostartEntry = L"zaq-utils.desktop";
inline constexpr const wchar_t* kCrashHelperExecutable = L"zaq-crash-helper";
// libcurl by its soname, loaded by the API library at its first request.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";
// ALSA's library by its soname, loaded at the first sound.
inline constexpr const char* kAlsaLibrary = "libasound.so.2";
// The drag-and-drop type under which a launcher item of this process travels
// (as the drag's nonce, never as the item itself).
inline constexpr const char* kLauncherItemMimeType = "application/x-zaq-utils-launcher-item";
// In the single-instance folder: the running program's socket and the
// instance lock's file.
inline constexpr const wchar_t* kInstanceSocket = L"zaq-utils.socket";
inline constexpr const wchar_t* kInstanceChecker = L"ZAQ_UTILS_SINGLE_INSTANCE";

}  // namespace hlv::platform::names
