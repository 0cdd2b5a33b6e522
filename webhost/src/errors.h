// How native functions report failures to script: the exception string of
// the handler becomes an Error with that message in the calling script.
// Formatted messages are built as UTF-8 and converted once.
#pragma once

#include "cef/cef_string.h"

// The name of a host errno value among the C run-time errors the runtime
// names (EPERM, ENOENT, ...); "" for any other number.
const char* ErrnoName(int errnum);

// "<errno name>, <strerror text>"; syscall and path are not part of it.
void ErrnoException(int errnum, const char* syscall, const char* path, CefString& exception);

// "<libuv name>: <libuv text>, <syscall>[ '<path>'][ -> '<dest>']". message
// is accepted for the callers' convenience and not used. path and dest may
// be null.
void UVException(int err, const char* syscall, const char* message, const char* path,
                 const char* dest, CefString& exception);

// "<libuv name>: <libuv text>, <syscall>".
void UVSyscallException(int err, const char* syscall, CefString& exception);

// A fixed message, exactly as written.
void SetStaticException(const char* text, CefString& exception);

// libuv's name and text for err (also for codes libuv does not know, without
// leaking the text it makes for them).
std::string UVErrorName(int err);
std::string UVErrorText(int err);
