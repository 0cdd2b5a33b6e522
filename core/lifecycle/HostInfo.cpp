/*
 * Keeps the identity of the host and of the core in globals; the host's stay empty until
 * SetHostInfo fills them.
 */
#include "helvar/Core.h"

const wchar_t* HOST_STR_NAME = L"";
const wchar_t* HOST_VER_NAME = L"";
const wchar_t* HOST_VER_STR = L"";
Helvar::VERSION HOST_VER_REV = {0, 0, 0, 0};

const wchar_t* const CORE_STR_NAME = L"Helvar";
const wchar_t* const CORE_VER_NAME = L"Beta 1 Update 2 x64";
const wchar_t* const CORE_VER_STR = L"0.3.2.44200";
const Helvar::VERSION CORE_VER_REV = {0, 3, 2, 44200};

namespace Helvar {

void Core::SetHostInfo(const wchar_t* name, const wchar_t* versionName, const wchar_t* versionString,
                       const VERSION& revision) {
  // Only the pointers are kept, so the strings must outlive their readers.
  HOST_STR_NAME = name;
  HOST_VER_NAME = versionName;
  HOST_VER_STR = versionString;
  HOST_VER_REV = revision;
}

}  // namespace Helvar
