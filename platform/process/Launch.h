#pragma once
// Starting programs and opening documents, folders and addresses. Programs
// are started from an argument vector, never through a shell; everything
// else goes to the desktop's default handler.
#include <string>
#include <vector>

namespace hlv::platform::process {

enum class FileKind { Missing, Executable, DesktopEntry, Other };

// What `path` is: a regular file with execute permission, a ".desktop"
// file, anything else that exists, or nothing.
FileKind Classify(const std::string& path);

// Starts argv[0] (searched on PATH when it has no "/") with `argv`, in
// `workDir` when it is not empty, in a session of its own. False with the
// reason when nothing was started, a missing program included.
bool Spawn(const std::vector<std::string>& argv, const std::string& workDir, std::string& error);

// Splits a command line by the shell's quoting rules ('', "", \), without
// expanding anything. False for an empty line or unbalanced quotes.
bool SplitCommandLine(const std::string& line, std::vector<std::string>& argv, std::string& error);

// Opens an address ("scheme:...") or an existing path with its default
// handler; a missing absolute path fails; other text is taken as a web
// address.
bool OpenDefault(const std::string& target, std::string& error);

// Starts the application a ".desktop" file describes.
bool LaunchDesktopEntry(const std::string& path, std::string& error);

}  // namespace hlv::platform::process
