/*
 * Checks and converts the script arguments of file operations. The Need functions report a fixed
 * message through Fail and answer false, while the At functions read a value without throwing.
 */
#include "src/fs/fs_arguments.h"

#include "src/binding_method.h"
#include "src/buffer/index_argument.h"
#include "src/errors.h"

#include <cmath>

namespace {

// Its constant false lets each check be written as "condition || Fail(...)".
bool Fail(const char* message, CefString& exception) {
  SetStaticException(message, exception);
  return false;
}

}  // namespace

bool NeedCount(const CefV8ValueList& arguments, size_t count, const char* message,
               CefString& exception) {
  return arguments.size() >= count || Fail(message, exception);
}

bool NeedInt(const CefV8ValueList& arguments, size_t index, const char* message,
             CefString& exception) {
  // The index is not compared with the list's size, so a NeedCount covering it has to come first
  // in the chain.
  return arguments[index]->IsInt() || Fail(message, exception);
}

bool NeedUInt(const CefV8ValueList& arguments, size_t index, const char* message,
              CefString& exception) {
  return arguments[index]->IsUInt() || Fail(message, exception);
}

bool NeedString(const CefV8ValueList& arguments, size_t index, const char* message,
                CefString& exception) {
  return arguments[index]->IsString() || Fail(message, exception);
}

bool NeedNumber(const CefV8ValueList& arguments, size_t index, const char* message,
                CefString& exception) {
  return arguments[index]->IsDouble() || Fail(message, exception);
}

std::string PathAt(const CefV8ValueList& arguments, size_t index, bool* refused) {
  std::string path;
  // The flag is set but not cleared, so several paths can share one flag that the caller starts at
  // false.
  if (!PathArgument(arguments[index], &path)) *refused = true;
  return path;
}

int64_t PositionAt(const CefV8ValueList& arguments, size_t index) {
  if (arguments.size() <= index || !arguments[index]->IsDouble()) return -1;
  const double position = std::trunc(arguments[index]->GetDoubleValue());
  constexpr double kLimit = 9007199254740992.0;  // 2^53
  // The negated test also turns NaN away, since its comparisons are false. 10.9 becomes 10, and
  // -0.5 truncates to negative zero and so counts as 0.
  if (!(position >= 0 && position < kLimit)) return -1;
  return static_cast<int64_t>(position);
}

uint32_t IndexAt(const CefV8ValueList& arguments, size_t index, uint32_t fallback) {
  return arguments.size() > index ? IndexOr(arguments[index], fallback) : fallback;
}
