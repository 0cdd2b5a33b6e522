// Bodies of 1 KB, 1 MB and 10 MB, plain and gzip, fetched from our loopback
// server by cUrlHTTP::GetInputStream and read to the end, beside a bare
// libcurl handle in the same process writing into a buffer reserved for the
// announced length (and zlib inflating the gzip ones into a buffer of their
// recorded length). Each row also reports how far the process's peak
// resident size grew, in multiples of the body.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "api/network/tests/HttpServers.h"
#include "helvar/api/CurlHttp.h"

namespace {

using Helvar::Network::cUrlHTTP;

std::string Url(std::int64_t bytes, bool gzip) {
  return HttpServers::Base(HttpServers::PLAIN) + (gzip ? "/gzbytes/" : "/bytes/") + std::to_string(bytes);
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Ours(benchmark::State& state, bool gzip) {
  const std::string url = Url(state.range(0), gzip);
  const long before = PeakKilobytes();
  static char sink[65536];
  for (auto _ : state) {
    cUrlHTTP http;
    wxInputStream* raw = nullptr;
    if (http.GetInputStream(url.c_str(), raw) != CURLE_OK || !raw) {
      state.SkipWithError("transfer failed");
      break;
    }
    std::unique_ptr<wxInputStream> stream(raw);
    while (stream->Read(sink, sizeof sink).LastRead() > 0) {
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["rss_growth_x_body"] = (PeakKilobytes() - before) * 1024.0 / static_cast<double>(state.range(0));
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

bool InflateGzip(const std::string& packed, std::string& out) {
  const auto* tail = reinterpret_cast<const unsigned char*>(packed.data() + packed.size() - 4);
  out.resize(std::size_t(tail[0]) | std::size_t(tail[1]) << 8 | std::size_t(tail[2]) << 16 | std::size_t(tail[3]) << 24);
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const bool done = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  inflateEnd(&stream);
  return done;
}

void BareLibcurl(benchmark::State& state, bool gzip) {
  const std::string url = Url(state.range(0), gzip);
  for (auto _ : state) {
    CURL* handle = curl_easy_init();
    std::string body;
    body.reserve(static_cast<std::size_t>(state.range(0)) + 4096);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    std::string inflated;
    if (code != CURLE_OK || (gzip && !InflateGzip(body, inflated))) {
      state.SkipWithError("transfer failed");
      break;
    }
    benchmark::DoNotOptimize(gzip ? inflated.data() : body.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Plain(benchmark::State& state) { Ours(state, false); }
void Gzip(benchmark::State& state) { Ours(state, true); }
void BarePlain(benchmark::State& state) { BareLibcurl(state, false); }
void BareGzip(benchmark::State& state) { BareLibcurl(state, true); }

#define HLV_BODY_SIZES ->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Plain) HLV_BODY_SIZES;
BENCHMARK(BarePlain) HLV_BODY_SIZES;
BENCHMARK(Gzip) HLV_BODY_SIZES;
BENCHMARK(BareGzip) HLV_BODY_SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The server scripts are found in the source tree this was built from.
  setenv("HLV_SOURCE_DIR", HLV_SOURCE_DIR_DEFAULT, 0);
  HttpServers::Start();
  benchmark::RunSpecifiedBenchmarks();
  HttpServers::Stop();
  benchmark::Shutdown();
  return 0;
}
