// Error messages, judged by the C library's and libuv's own texts.
#include "src/errors.h"

#include <uv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Numbers outside the table answer an empty string, not null: EXPECT_STREQ treats the two as
// different. The socket errors are real errno values and still have no name here.
TEST(Errors, ErrnoNamesCoverTheCRuntimeErrorsOnly) {
  struct Case {
    int number;
    const char* name;
  };
  const Case cases[] = {{EPERM, "EPERM"},       {ENOENT, "ENOENT"},   {EAGAIN, "EAGAIN"},
                        {EDEADLK, "EDEADLK"},   {ENAMETOOLONG, "ENAMETOOLONG"},
                        {ENOSYS, "ENOSYS"},     {ENOTEMPTY, "ENOTEMPTY"},
                        {EILSEQ, "EILSEQ"},     {ENOTSOCK, ""},       {ECONNREFUSED, ""},
                        {0, ""},                {-1, ""},             {100000, ""}};
  for (const Case& c : cases) EXPECT_STREQ(c.name, ErrnoName(c.number)) << c.number;
}

TEST(Errors, MessagesHaveTheirForms) {
  CefString exception;
  // The call name and path are passed but do not show up in the text, which is just the code name
  // and the C library's message.
  ErrnoException(ENOENT, "open", "/x", exception);
  EXPECT_EQ(std::string("ENOENT, ") + std::strerror(ENOENT), exception.ToString());

  const std::string enoent = std::string("ENOENT: ") + uv_strerror(UV_ENOENT);
  // The message argument does not change the text. A null second path leaves out the arrow part,
  // and UVSyscallException ends after the call name.
  UVException(UV_ENOENT, "open", "ignored", "/tmp/x y.txt", nullptr, exception);
  EXPECT_EQ(enoent + ", open '/tmp/x y.txt'", exception.ToString());
  UVException(UV_ENOENT, "rename", nullptr, "/a", "/b", exception);
  EXPECT_EQ(enoent + ", rename '/a' -> '/b'", exception.ToString());
  UVSyscallException(UV_ENOENT, "uv_cwd", exception);
  EXPECT_EQ(enoent + ", uv_cwd", exception.ToString());

  // Codes libuv does not know still get its own wording.
  UVSyscallException(-123456, "x", exception);
  // The same wording stands twice because it fills both the name's place and the message's place.
  EXPECT_EQ("Unknown system error -123456: Unknown system error -123456, x", exception.ToString());

  SetStaticException("Bad argument.", exception);
  EXPECT_EQ("Bad argument.", exception.ToString());
}

}  // namespace
