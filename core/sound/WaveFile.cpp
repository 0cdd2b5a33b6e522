#include "WaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "helvar/Log.h"
#include "platform/files/RegularFile.h"

namespace Helvar {

namespace {

using hlv::platform::audio::PcmFormat;
using hlv::platform::audio::SampleFormat;
using hlv::platform::audio::SampleBytes;

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// The sub-format of an extensible header: its tag in the first two bytes,
// then this fixed tail.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// What one sound may cost. An interface sound is a click, a chime or a
// short tune: the shipped ones last about a second, and half a minute is
// already far past anything a user would sit through at every event. The
// byte bound follows from that length at a generous format (30 s of 32-bit
// float stereo at 48 kHz is 11 MiB) and keeps fourteen different files
// within 224 MiB; whichever bound a file passes first refuses it, before
// any sample is read.
constexpr std::uint64_t kLongestSeconds = 30;
constexpr std::uint64_t kLargestSampleBytes = 16u << 20;

void Warn(const wchar_t* text) { Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, text); }

// Only a regular file opens: a named pipe would hold the caller, the UI
// thread at the start, until a writer comes.
struct File {
  explicit File(const wxString& path) : handle(hlv::platform::OpenRegularStream(path.utf8_string())) {}
  ~File() {
    if (handle) std::fclose(handle);
  }
  bool Read(void* into, std::size_t bytes) { return std::fread(into, 1, bytes, handle) == bytes; }
  std::FILE* handle;
};

// The sample format of a "fmt " chunk body; nothing for compressed or
// empty formats, with `reason` saying which.
std::optional<PcmFormat> ParseFormat(const std::vector<std::uint8_t>& body, wxString& reason) {
  if (body.size() < 16) {
    reason = "its format chunk is cut short";
    return std::nullopt;
  }
  std::uint16_t tag = U16(&body[0]);
  const unsigned channels = U16(&body[2]);
  const unsigned rate = U32(&body[4]);
  const unsigned bits = U16(&body[14]);
  if (tag == kTagExtensible) {
    if (body.size() < 40 || std::memcmp(&body[26], kSubFormatTail, sizeof kSubFormatTail) != 0) {
      reason = "its extensible format chunk is cut short or names no known sub-format";
      return std::nullopt;
    }
    tag = U16(&body[24]);
  }
  if (channels == 0 || rate == 0) {
    reason = wxString::Format("its format gives %u channels at %u samples a second", channels, rate);
    return std::nullopt;
  }
  if (tag == kTagPcm) {
    switch (bits) {
      case 8: return PcmFormat{SampleFormat::U8, channels, rate};
      case 16: return PcmFormat{SampleFormat::S16_LE, channels, rate};
      case 24: return PcmFormat{SampleFormat::S24_3LE, channels, rate};
      case 32: return PcmFormat{SampleFormat::S32_LE, channels, rate};
    }
  }
  if (tag == kTagFloat && bits == 32) return PcmFormat{SampleFormat::FLOAT_LE, channels, rate};
  reason = wxString::Format("its samples (format tag %u, %u bits) are neither 8, 16, 24 or 32-bit PCM nor 32-bit float",
                            static_cast<unsigned>(tag), bits);
  return std::nullopt;
}

bool TooLong(const wxString& path, const PcmFormat& format, std::uint64_t bytes, std::size_t frameBytes) {
  const std::uint64_t frames = bytes / frameBytes;
  if (bytes <= kLargestSampleBytes && frames <= kLongestSeconds * format.rate) return false;
  Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE,
                             L"Sound file \"%s\" is refused: it holds %.1f s in %llu bytes of samples, more than "
                             L"an interface sound may (30 s, 16 MiB).",
                             path.wc_str(), static_cast<double>(frames) / format.rate,
                             static_cast<unsigned long long>(bytes));
  return true;
}

// The file at `path`, or nothing with the warnings the loader has always
// written and `reason` saying, for a line that names the file, what is
// wrong with it (empty when a line naming it was written already).
std::optional<WaveSound> Load(const wxString& path, wxString& reason) {
  File file(path);
  if (!file.handle) {
    const int error = errno;
    Warn(L"Cannot open specified file.");
    if (hlv::platform::KindOfFile(path.utf8_string()) == hlv::platform::FileKind::kOther)
      reason = "it is not a regular file";
    else
      reason = wxString::Format("it cannot be opened (%s)", std::strerror(error));
    return std::nullopt;
  }
  long size = -1;
  if (std::fseek(file.handle, 0, SEEK_END) == 0) size = std::ftell(file.handle);
  if (size < 0 || std::fseek(file.handle, 0, SEEK_SET) != 0) {
    Warn(L"Invalid file size.");
    reason = "its size cannot be read";
    return std::nullopt;
  }
  std::uint8_t riff[12];
  if (!file.Read(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    Warn(L"Invalid RIFF/WAVE header.");
    reason = "it does not begin with a RIFF/WAVE header";
    return std::nullopt;
  }

  // Chunks may come in any order (JUNK, LIST, bext before "fmt "); odd
  // lengths are followed by a pad byte.
  std::optional<PcmFormat> format;
  long offset = sizeof riff;
  std::uint8_t header[8];
  while (offset + 8 <= size && std::fseek(file.handle, offset, SEEK_SET) == 0 && file.Read(header, sizeof header)) {
    const std::uint32_t length = U32(header + 4);
    const long left = size - offset - 8;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      std::vector<std::uint8_t> body(std::min<long>(length, std::min<long>(left, 64)));
      format = file.Read(body.data(), body.size()) ? ParseFormat(body, reason) : std::nullopt;
      if (!format) {
        if (reason.empty()) reason = "its format chunk cannot be read";
        Warn(L"Invalid wave format.");
        return std::nullopt;
      }
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!format) {
        Warn(L"Invalid wave format.");
        reason = "its data chunk comes before its format chunk";
        return std::nullopt;
      }
      const std::size_t frameBytes = std::size_t{SampleBytes(format->sample)} * format->channels;
      // Never trust the stated length further than the file goes.
      if (length > static_cast<unsigned long>(left)) {
        Warn(L"Cannot load WAVE data.");
        reason = wxString::Format("its data chunk declares %lu bytes, but the file ends %ld bytes after its header",
                                  static_cast<unsigned long>(length), left);
        break;
      }
      if (TooLong(path, *format, length, frameBytes)) return std::nullopt;
      std::shared_ptr<std::vector<std::uint8_t>> samples;
      try {
        samples = std::make_shared<std::vector<std::uint8_t>>(length / frameBytes * frameBytes);
      } catch (const std::bad_alloc&) {
        Warn(L"Cannot allocate memory.");
        reason = wxString::Format("its %lu bytes of samples cannot be allocated", static_cast<unsigned long>(length));
        break;
      }
      if (!file.Read(samples->data(), samples->size())) {
        Warn(L"Cannot load WAVE data.");
        reason = "its samples cannot be read whole";
        break;
      }
      return WaveSound{*format, std::move(samples)};
    }
    offset += 8 + static_cast<long>(length) + (length & 1);
  }
  // Also written after a data chunk that could not be read, as it always was.
  Warn(L"Cannot find data chunk.");
  if (reason.empty()) reason = "it has no data chunk";
  return std::nullopt;
}

}  // namespace

std::optional<WaveSound> LoadWaveFile(const wxString& path) {
  Log& log = Log::GetInstance();
  log.Message(LOG::DEBUG, Log::TAG_CORE, L"Loading wave file...");
  log.Message(LOG::VERBOSE, Log::TAG_CORE, L"File path = %s", path.wc_str());
  wxString reason;
  std::optional<WaveSound> sound = Load(path, reason);
  if (sound) return sound;
  if (!reason.empty())
    log.Message(LOG::WARNING, Log::TAG_CORE, L"Sound file \"%s\" is refused: %s.", path.wc_str(), reason.wc_str());
  log.Message(LOG::ERROR, Log::TAG_CORE, L"Failed to load sound file.");
  return sound;
}

}  // namespace Helvar
