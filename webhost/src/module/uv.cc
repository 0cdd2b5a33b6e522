// The "uv" binding: libuv's error names and numbers for script.
#include "src/binding_method.h"
#include "src/errors.h"
#include "src/module_registry.h"

#include <uv.h>

namespace {

// libuv's error map in its own order, with this host's values.
#define HLV_UV_ERRORS(V)                                                                        \
  V(E2BIG) V(EACCES) V(EADDRINUSE) V(EADDRNOTAVAIL) V(EAFNOSUPPORT) V(EAGAIN) V(EAI_ADDRFAMILY) \
  V(EAI_AGAIN) V(EAI_BADFLAGS) V(EAI_BADHINTS) V(EAI_CANCELED) V(EAI_FAIL) V(EAI_FAMILY)        \
  V(EAI_MEMORY) V(EAI_NODATA) V(EAI_NONAME) V(EAI_OVERFLOW) V(EAI_PROTOCOL) V(EAI_SERVICE)      \
  V(EAI_SOCKTYPE) V(EALREADY) V(EBADF) V(EBUSY) V(ECANCELED) V(ECHARSET) V(ECONNABORTED)        \
  V(ECONNREFUSED) V(ECONNRESET) V(EDESTADDRREQ) V(EEXIST) V(EFAULT) V(EFBIG) V(EHOSTUNREACH)    \
  V(EINTR) V(EINVAL) V(EIO) V(EISCONN) V(EISDIR) V(ELOOP) V(EMFILE) V(EMSGSIZE)                 \
  V(ENAMETOOLONG) V(ENETDOWN) V(ENETUNREACH) V(ENFILE) V(ENOBUFS) V(ENODEV) V(ENOENT)           \
  V(ENOMEM) V(ENONET) V(ENOPROTOOPT) V(ENOSPC) V(ENOSYS) V(ENOTCONN) V(ENOTDIR) V(ENOTEMPTY)    \
  V(ENOTSOCK) V(ENOTSUP) V(EPERM) V(EPIPE) V(EPROTO) V(EPROTONOSUPPORT) V(EPROTOTYPE) V(ERANGE) \
  V(EROFS) V(ESHUTDOWN) V(ESPIPE) V(ESRCH) V(ETIMEDOUT) V(ETXTBSY) V(EXDEV) V(UNKNOWN) V(EOF)   \
  V(ENXIO) V(EMLINK) V(EHOSTDOWN)

// Answers errname(number) for script. The number goes in as libuv gives it, negative sign
// included, and the text comes from UVErrorName.
void ErrName(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  // A call without arguments counts as 0, so the check below rejects it just like an explicit 0.
  int err = arguments.empty() ? 0 : arguments[0]->GetIntValue();
  // libuv's error numbers are all below zero: -4095 (UV_EOF) passes, while 4095 and 0 throw and
  // leave retval unset.
  if (err >= 0) return SetStaticException("err >= 0", exception);
  retval = CefV8Value::CreateString(UVErrorName(err));
}

void InitializeUvBinding(CefRefPtr<CefV8Value>& exports, Environment*, CefRefPtr<CefV8Context>,
                         void*) {
  // The loader hands exports in as a null reference, so the object has to exist before anything is
  // set on it.
  exports = CefV8Value::CreateObject(nullptr);
  SetMethod(exports, "errname", Binding<ErrName>());
// The name is used twice, as text and as a libuv constant: ENOENT sets the property "UV_ENOENT" to
// the value of UV_ENOENT. A listed name that uv.h does not define therefore stops the build.
#define HLV_SET_UV_ERROR(name) SetConstant(exports, "UV_" #name, CefV8Value::CreateInt(UV_##name));
  HLV_UV_ERRORS(HLV_SET_UV_ERROR)
#undef HLV_SET_UV_ERROR
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(uv, InitializeUvBinding)
