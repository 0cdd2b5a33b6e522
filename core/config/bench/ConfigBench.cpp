// Loading, reading and saving a 1,000-key settings file against expat's
// raw parse of the same bytes (the parser underneath wxWidgets' XML).
#include <benchmark/benchmark.h>
#include <expat.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "helvar/ConfigXML.h"

namespace {

using Helvar::ConfigXML;

constexpr int kCatalogs = 10;
constexpr int kKeysPerCatalog = 100;

struct BenchFile {
  BenchFile() {
    // mkdtemp fills in the X's in place and returns the same buffer, so the pattern must be a
    // writable array, and folder copies the name before the array goes out of scope.
    char pattern[] = "/tmp/hlv-config-bench-XXXXXX";
    folder = mkdtemp(pattern);
    ConfigXML config("bench.xml", wxString::FromUTF8(folder));
    // Each key gets its own number: Catalog3/Key42 holds 3042. Key numbers stay below 1000, so no
    // two catalogs overlap.
    for (int c = 0; c < kCatalogs; ++c)
      for (int k = 0; k < kKeysPerCatalog; ++k)
        config.SetLong(wxString::Format("Catalog%d", c), wxString::Format("Key%d", k), c * 1000 + k);
    config.Save();
    std::ifstream in(folder + "/bench.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
  }
  ~BenchFile() { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string folder;
  std::string bytes;
};

// Built on the first call and shared by both benchmarks, which call it ahead of their timed loops
// so that writing the file is not measured. The folder goes when the static is destroyed at exit.
BenchFile& File() {
  static BenchFile file;
  return file;
}

void ConfigLoadReadSave(benchmark::State& state) {
  const wxString folder = wxString::FromUTF8(File().folder);
  // One pass adds 4,549,500, which would leave the 32-bit range in the 473rd pass.
  std::int64_t sum = 0;
  for (auto _ : state) {
    ConfigXML config("bench.xml", folder);
    for (int c = 0; c < kCatalogs; ++c)
      for (int k = 0; k < kKeysPerCatalog; ++k)
        sum += config.GetLong(wxString::Format("Catalog%d", c), wxString::Format("Key%d", k), 0);
    // Key0 of Catalog0 already holds 0, so the settings stay the same from one iteration to the
    // next.
    config.SetLong("Catalog0", "Key0", 0);
    benchmark::DoNotOptimize(config.Save());
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(File().bytes.size()));
}
BENCHMARK(ConfigLoadReadSave)->Unit(benchmark::kMicrosecond);

void XMLCALL CountElement(void* data, const XML_Char*, const XML_Char**) { ++*static_cast<int*>(data); }

void ExpatRawParse(benchmark::State& state) {
  const std::string& bytes = File().bytes;
  for (auto _ : state) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    int elements = 0;
    XML_SetUserData(parser, &elements);
    XML_SetStartElementHandler(parser, CountElement);
    // The final 1 tells expat that this buffer is the whole document.
    XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1);
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(elements);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ExpatRawParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
