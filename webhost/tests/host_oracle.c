/* Prints, as a script for the page tests, what this host and its libuv say:
 * every libuv error code with its name, and the values of the constants the
 * runtime must take from the host headers. The pages compare the runtime's
 * bindings with it. */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uv.h>

static void number(const char* name, long value, int* first) {
  printf("%s\n    %s: %ld", *first ? "" : ",", name, value);
  *first = 0;
}

#define NUMBER(name) number(#name, (long)(name), &first);

int main(void) {
  int first = 1;
  printf("var hostOracle = {\n  uvErrors: {");
#define UV_ERROR(code, _) printf("%s\n    UV_%s: { value: %d, name: \"%s\" }", first ? "" : ",", \
                                 #code, UV_##code, uv_err_name(UV_##code)); first = 0;
  UV_ERRNO_MAP(UV_ERROR)
  printf("\n  },\n  errno: {");
  first = 1;
  NUMBER(E2BIG) NUMBER(EACCES) NUMBER(EAGAIN) NUMBER(EBADF) NUMBER(EBUSY) NUMBER(ECHILD)
  NUMBER(EDEADLK) NUMBER(EDOM) NUMBER(EEXIST) NUMBER(EFAULT) NUMBER(EFBIG) NUMBER(EILSEQ)
  NUMBER(EINTR) NUMBER(EINVAL) NUMBER(EIO) NUMBER(EISDIR) NUMBER(EMFILE) NUMBER(EMLINK)
  NUMBER(ENAMETOOLONG) NUMBER(ENFILE) NUMBER(ENODEV) NUMBER(ENOENT) NUMBER(ENOEXEC)
  NUMBER(ENOLCK) NUMBER(ENOMEM) NUMBER(ENOSPC) NUMBER(ENOSYS) NUMBER(ENOTDIR) NUMBER(ENOTEMPTY)
  NUMBER(ENOTTY) NUMBER(ENXIO) NUMBER(EPERM) NUMBER(EPIPE) NUMBER(ERANGE) NUMBER(EROFS)
  NUMBER(ESPIPE) NUMBER(ESRCH) NUMBER(EXDEV)
  printf("\n  },\n  signals: {");
  first = 1;
  NUMBER(SIGHUP) NUMBER(SIGINT) NUMBER(SIGILL) NUMBER(SIGABRT) NUMBER(SIGFPE) NUMBER(SIGKILL)
  NUMBER(SIGSEGV) NUMBER(SIGTERM) NUMBER(SIGWINCH)
  printf("\n  },\n  files: {");
  first = 1;
  NUMBER(O_RDONLY) NUMBER(O_WRONLY) NUMBER(O_RDWR) NUMBER(S_IFMT) NUMBER(S_IFREG) NUMBER(S_IFDIR)
  NUMBER(S_IFCHR) NUMBER(S_IFLNK) NUMBER(O_CREAT) NUMBER(O_EXCL) NUMBER(O_TRUNC) NUMBER(O_APPEND)
  NUMBER(F_OK) NUMBER(R_OK) NUMBER(W_OK) NUMBER(X_OK)
  printf("\n  },\n  loop: {");
  first = 1;
  NUMBER(UV_UDP_REUSEADDR)
  printf("\n  }\n};\n");
  return 0;
}
