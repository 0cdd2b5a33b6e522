#pragma once
// The in-memory body of an HTTP transfer, capped in size.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include <wx/mstream.h>
#include <wx/stream.h>

namespace Helvar {
namespace Network {

// Collects written bytes up to a cap; a write that would pass it writes
// nothing and fails, which ends the transfer.
class CappedOutputStream : public wxOutputStream {
 public:
  // `announced` tells the announced length (0: none), for which room is
  // made at the first write.
  CappedOutputStream(std::size_t cap, std::function<std::size_t()> announced)
      : cap_(cap), announced_(std::move(announced)) {}
  bool Overflowed() const { return overflowed_; }
  std::string& Bytes() { return bytes_; }

 private:
  std::size_t OnSysWrite(const void* data, std::size_t size) override;

  std::size_t cap_;
  std::function<std::size_t()> announced_;
  bool overflowed_ = false;
  bool sized_ = false;  // room for the announced length was made at the first write
  std::string bytes_;
};

// A memory input stream that owns its bytes.
class OwnedMemoryInputStream : private std::string, public wxMemoryInputStream {
 public:
  explicit OwnedMemoryInputStream(std::string&& bytes)
      : std::string(std::move(bytes)),
        wxMemoryInputStream(static_cast<std::string&>(*this).data(), static_cast<std::string&>(*this).size()) {}
};

enum class InflateResult { OK, TOO_LARGE, BROKEN };

// True when the bytes start with the gzip signature.
bool IsGzip(const std::string& bytes);
// Inflates a gzip (or zlib) body into `out`, at most `cap` bytes.
InflateResult Inflate(const std::string& compressed, std::size_t cap, std::string& out);

}  // namespace Network
}  // namespace Helvar
