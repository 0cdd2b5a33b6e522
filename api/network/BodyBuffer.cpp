/*
 * Collects a transfer's body in memory and inflates compressed ones, both under a byte cap.
 * Announced or recorded lengths only size the first allocation; the cap is checked against the
 * bytes that really arrive. A refused write adds nothing, whereas a failed inflation leaves the
 * earlier chunks in the output.
 */
#include "network/BodyBuffer.h"

#include <wx/zstream.h>

namespace Helvar {
namespace Network {

std::size_t CappedOutputStream::OnSysWrite(const void* data, std::size_t size) {
  // Compared by subtraction because adding a huge size to the stored length could wrap around and
  // pass.
  if (size > cap_ - bytes_.size()) {
    overflowed_ = true;
    m_lasterror = wxSTREAM_WRITE_ERROR;
    return 0;
  }
  if (!sized_ && announced_) {
    const std::size_t announced = announced_();
    if (announced > 0) bytes_.reserve(announced < cap_ ? announced : cap_);
  }
  sized_ = true;
  bytes_.append(static_cast<const char*>(data), size);
  return size;
}

bool IsGzip(const std::string& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

namespace {
// The inflated length a gzip member records in its last four bytes (modulo
// 2^32); only a hint for the first allocation.
std::size_t GzipLengthHint(const std::string& bytes) {
  // The shortest gzip member has a 10-byte header and an 8-byte trailer.
  if (!IsGzip(bytes) || bytes.size() < 18) return 0;
  const auto* tail = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - 4);
  // Least significant byte first: 00 01 00 00 gives 256.
  return std::size_t(tail[0]) | std::size_t(tail[1]) << 8 | std::size_t(tail[2]) << 16 | std::size_t(tail[3]) << 24;
}
}  // namespace

InflateResult Inflate(const std::string& compressed, std::size_t cap, std::string& out) {
  wxMemoryInputStream source(compressed.data(), compressed.size());
  wxZlibInputStream inflater(source, wxZLIB_AUTO);
  std::size_t hint = GzipLengthHint(compressed);
  out.clear();
  out.reserve(hint < cap ? hint : cap);
  char chunk[64 * 1024];
  while (true) {
    std::size_t got = inflater.Read(chunk, sizeof chunk).LastRead();
    if (got > cap - out.size()) return InflateResult::TOO_LARGE;
    // Appended before the status is checked, since the read that meets the end can still deliver
    // bytes.
    out.append(chunk, got);
    if (inflater.GetLastError() == wxSTREAM_EOF) return InflateResult::OK;
    if (inflater.GetLastError() != wxSTREAM_NO_ERROR) return InflateResult::BROKEN;
  }
}

}  // namespace Network
}  // namespace Helvar
