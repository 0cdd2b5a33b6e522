#pragma once
// Status codes. Every operation, event type and stored 32-bit number is an
// HLVRESULT: negative is failure, zero or positive is success.
#include <cstdint>

typedef std::int32_t HLVRESULT;

#define HLV_STATUS(value) static_cast<HLVRESULT>(value##u)

namespace Helvar {
constexpr HLVRESULT S_OK = 0;
constexpr HLVRESULT S_FALSE = 1;
constexpr HLVRESULT E_NOTIMPL = HLV_STATUS(0x80004001);
constexpr HLVRESULT E_NOINTERFACE = HLV_STATUS(0x80004002);
constexpr HLVRESULT E_ABORT = HLV_STATUS(0x80004004);
constexpr HLVRESULT E_FAIL = HLV_STATUS(0x80004005);
constexpr HLVRESULT E_PENDING = HLV_STATUS(0x8000000A);
constexpr HLVRESULT E_ACCESSDENIED = HLV_STATUS(0x80070005);
constexpr HLVRESULT E_OUTOFMEMORY = HLV_STATUS(0x8007000E);
constexpr HLVRESULT E_INVALIDARG = HLV_STATUS(0x80070057);
constexpr HLVRESULT CLASS_E_NOAGGREGATION = HLV_STATUS(0x80040110);
constexpr HLVRESULT HLV_E_INCOMPATIBLE = HLV_STATUS(0x80040201);
constexpr HLVRESULT HLV_E_DUPLICATE = HLV_STATUS(0x80040202);

static_assert(E_FAIL < 0, "failures must be negative");

constexpr bool Succeeded(HLVRESULT hr) { return hr >= 0; }
constexpr bool Failed(HLVRESULT hr) { return hr < 0; }
}  // namespace Helvar
