#pragma once
// Elements from literal text, their saved form, and outside tools run on
// saved files, for the element-format tests.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

extern char** environ;

namespace hlv::testing {

// The root element of `text`, detached and owned by the caller.
inline std::unique_ptr<wxXmlNode> Parse(const std::string& text) {
  wxStringInputStream in(wxString::FromUTF8(text.c_str()));
  wxXmlDocument document;
  if (!document.Load(in, "UTF-8")) return nullptr;
  return std::unique_ptr<wxXmlNode>(document.DetachRoot());
}

// The element written as a document without indentation; the element
// stays the caller's.
inline std::string Serialise(wxXmlNode* root) {
  wxMemoryOutputStream bytes;
  wxXmlDocument document;
  document.SetRoot(root);
  document.Save(bytes, -1);
  document.DetachRoot();
  std::string text(bytes.GetLength(), '\0');
  bytes.CopyTo(text.data(), text.size());
  const size_t body = text.find("?>");
  if (body != std::string::npos) text = text.substr(text.find('<', body));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

inline bool SaveTo(wxXmlNode* root, const std::string& path) {
  wxXmlDocument document;
  document.SetFileEncoding("UTF-8");
  document.SetRoot(root);
  const bool saved = document.Save(wxString::FromUTF8(path.c_str()), 2);
  document.DetachRoot();
  return saved;
}

// Runs `argv` (no shell), its standard output into `output`; the exit status
// or -1.
inline int RunCapture(const std::vector<std::string>& argv, std::string& output) {
  char name[] = "/tmp/hlv-capture-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    while (waitpid(pid, &status, 0) < 0) {
    }
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  output.clear();
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(fd);
  unlink(name);
  return status;
}

}  // namespace hlv::testing
