/*
 * Keeps twelve texts ready and hands out copies of them; reading a value gathers nothing, so a
 * text stays empty until an update has filled it. Update checks the index and hands each wanted
 * item to Refresh, which reads files under the root folder or asks wxWidgets, the utilities or the
 * platform clocks, and stores the result in texts_. GetValue then copies from texts_, so callers
 * update first and read afterwards. Item names and help texts pass through the translation
 * catalogs when they are asked for.
 */
#include "SystemDataSource.h"

#include <wx/datetime.h>
#include <wx/utils.h>

#include <cstdio>
#include <ctime>
#include <cwchar>

#include "TextProtocol.h"
#include "helvar/Utils.h"
#include "platform/sysinfo/SystemFacts.h"

namespace Helvar::datasources {
namespace {

const UID kSystemDataId = {{0xAE958FE5, 0x785E, 0x4C1D, {0x9D, 0xAE, 0x7F, 0xA7, 0x89, 0x08, 0x70, 0xA5}}};

// The order is shared with kIntervals, texts_ and the cases of Refresh, so an item that moves here
// has to move in all of them.
const wchar_t* const kItemNames[12] = {L"OS Name",       L"OS Version",    L"OS Description", L"OS Directory",
                                       L"Processor",     L"Installed Memory", L"Computer Name", L"Account Name",
                                       L"Current Date",  L"Current Time",  L"Device Uptime",  L"Program Uptime"};
const std::uint32_t kIntervals[12] = {0, 0, 0, 0, 0, 0, 0, 0, 60000, 1000, 1000, 1000};

std::wstring Widen(const std::string& utf8) { return wxString::FromUTF8(utf8).ToStdWstring(); }

// strftime in the local time zone; a format that yields nothing gives "".
std::wstring FormatTime(const wchar_t* format, const std::tm& when) {
  // wcsftime answers 0 both when the room is too small and when the result is empty, so the room
  // grows through 256, 1024, 4096 and 16384 characters before giving up.
  for (std::size_t room = 256; room <= 16384; room *= 4) {
    std::wstring out(room, L'\0');
    std::size_t written = std::wcsftime(out.data(), room, format, &when);
    if (written > 0) return out.substr(0, written);
  }
  return {};
}

std::tm LocalNow(bool midnight) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (midnight) local.tm_hour = local.tm_min = local.tm_sec = 0;
  return local;
}

}  // namespace

SystemDataSource::SystemDataSource(IDataSource& collection, std::string root)
    : SourceBase(collection, kSystemDataId, L"System Data", L"Operator System Data"), root_(std::move(root)) {}

// 90061000 ms is 90061 s: 1 day leaves 3661 s, which is 1 hour, 1 minute and 1 second, so the text
// is "01:01:01:01".
std::wstring SystemDataSource::FormatUptime(std::uint64_t ms) {
  std::uint64_t s = ms / 1000;
  wchar_t text[64];
  std::swprintf(text, 64, L"%02llu:%02llu:%02llu:%02llu", static_cast<unsigned long long>(ms / 86400000),
                static_cast<unsigned long long>(s % 86400 / 3600), static_cast<unsigned long long>(s % 3600 / 60),
                static_cast<unsigned long long>(s % 60));
  return text;
}

// The shift drops any part of a megabyte before the unit is chosen, so one byte less than 1024 MB
// still reads "1023 MB".
std::wstring SystemDataSource::FormatMemory(std::uint64_t bytes) {
  auto mb = static_cast<std::uint32_t>(bytes >> 20);
  wchar_t text[64];
  if (mb < 1024) std::swprintf(text, 64, L"%u MB", mb);
  else std::swprintf(text, 64, L"%.1f GB", static_cast<double>(static_cast<float>(mb) * (1.0f / 1024.0f)));
  return text;
}

std::size_t SystemDataSource::GetValue(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return 0;
  return CopyTextValue(texts_[index], size, out);
}

std::uint32_t SystemDataSource::GetValueType(std::uint32_t index) {
  return IsValid(index) ? DATA_TYPE::TEXT : DATA_TYPE::INVALID;
}

std::size_t SystemDataSource::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return IsValid(index) ? CopyText(Translated(kItemNames[index]), n, buf) : 0;
}

std::size_t SystemDataSource::GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (index != 8 && index != 9) return 0;
  return CopyText(Translated(L"The update parameter takes ANSI C strftime() format string to format date or time.") +
                      L"\n" + Translated(L"Example: %Y-%m-%d") + L"\n" + Translated(L"Reference: ") +
                      L"https://man7.org/linux/man-pages/man3/strftime.3.html",
                  n, buf);
}

std::uint32_t SystemDataSource::GetInterval(std::uint32_t index) {
  return IsValid(index) ? kIntervals[index] : kBadIndex;
}

// kBadIndex asks for all items, and each gets the same param. S_OK means only that the index was
// good; a read that fails inside Refresh is not reported.
HLVRESULT SystemDataSource::Update(std::uint32_t index, const wchar_t* param) {
  if (index == kBadIndex) {
    for (std::uint32_t i = 0; i < GetCount(); ++i) Refresh(i, param);
    return S_OK;
  }
  if (!IsValid(index)) return E_INVALIDARG;
  Refresh(index, param);
  return S_OK;
}

void SystemDataSource::Refresh(std::uint32_t index, const wchar_t* param) {
  const bool noParam = !param || !*param;
  switch (index) {
    case 0:
    case 1:
      // Name and version come together; a missing os-release changes neither.
      if (auto release = hlv::platform::ReadOsRelease(root_)) {
        std::wstring kernel = Widen(hlv::platform::KernelRelease());
        texts_[0] = Widen(release->prettyName);
        texts_[1] = Widen(release->versionId) + L"." + kernel + L" N/A Build " + kernel;
      }
      break;
    case 2: texts_[2] = wxGetOsDescription().ToStdWstring(); break;
    case 3: texts_[3] = wxGetOSDirectory().ToStdWstring(); break;
    case 4: {
      unsigned long cpu = 0;
      // Without a param processor 0 is read; a param that is not a number keeps the former text.
      if (!noParam && !wxString(param).ToULong(&cpu)) break;
      if (auto name = hlv::platform::ReadProcessorName(root_, static_cast<unsigned>(cpu))) texts_[4] = Widen(*name);
      break;
    }
    case 5:
      if (Utils* utils = Utils::GetInstance()) texts_[5] = FormatMemory(utils->GetMemorySize());
      break;
    case 6: texts_[6] = wxGetHostName().ToStdWstring(); break;
    case 7: texts_[7] = wxGetUserId().ToStdWstring(); break;
    case 8:
      // A caller's format sees today at midnight, so its time fields read zero.
      texts_[8] = noParam ? wxDateTime::Today().FormatDate().ToStdWstring() : FormatTime(param, LocalNow(true));
      break;
    case 9:
      texts_[9] = noParam ? wxDateTime::Now().FormatTime().ToStdWstring() : FormatTime(param, LocalNow(false));
      break;
    case 10: texts_[10] = FormatUptime(hlv::platform::BootTimeMs()); break;
    case 11: texts_[11] = FormatUptime(hlv::platform::ProcessUptimeMs()); break;
  }
}

}  // namespace Helvar::datasources
