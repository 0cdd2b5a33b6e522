// Bodies of 1 KB, 1 MB and 10 MB, plain and gzip, fetched from our loopback
// server by cUrlHTTP::GetInputStream and read to the end, beside the curl
// program fetching the same URLs into /dev/null. Each row also reports how
// far the process's peak resident size grew, in multiples of the body.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

void CurlProgram(benchmark::State& state, bool gzip) {
  const std::string command = "curl -s -o /dev/null --compressed '" + Url(state.range(0), gzip) + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("curl failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Plain(benchmark::State& state) { Ours(state, false); }
void Gzip(benchmark::State& state) { Ours(state, true); }
void CurlPlain(benchmark::State& state) { CurlProgram(state, false); }
void CurlGzip(benchmark::State& state) { CurlProgram(state, true); }

#define HLV_BODY_SIZES ->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Plain) HLV_BODY_SIZES;
BENCHMARK(CurlPlain) HLV_BODY_SIZES;
BENCHMARK(Gzip) HLV_BODY_SIZES;
BENCHMARK(CurlGzip) HLV_BODY_SIZES;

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
