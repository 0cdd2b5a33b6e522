// Creating an object by UID through the object manager, against plain
// new/delete of the same class.
#include <benchmark/benchmark.h>

#include "helvar/Identifiers.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"

namespace {

Helvar::ModuleContext requesterContext(nullptr, nullptr);
Helvar::MODULE requester{{0}, {0}, {0}, &requesterContext};
Helvar::MODULE implementer{{0}, {0}, {0}, nullptr};

Helvar::UID MakeId(std::uint32_t data1) {
  Helvar::UID id{};
  id.Data1 = data1;
  id.Data2 = 0xBE4C;
  return id;
}

class Meter : public Helvar::IUnknown {
 public:
  static const Helvar::OBJECT_INFO STATIC_OBJECT_INFO;
  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override {
    return Helvar::AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<Helvar::IUnknown*>(this)}});
  }
  virtual ~Meter() = default;

 private:
  int value_ = 0;
};
const Helvar::OBJECT_INFO Meter::STATIC_OBJECT_INFO = {
    Helvar::SDK_VERSION, MakeId(0x00050480), MakeId(0x3E7E5), {1, 0, 0, 0}, L"Meter", L"Benchmark object", nullptr};

// The same class without the wrapper's counting and tracing.
class BareMeter final : public Meter {
 public:
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
};

void CreateThroughManager(benchmark::State& state) {
  // Trace nodes come from the utilities heap, as in a running core.
  Helvar::Utils::Initial();
  Helvar::ObjectManager::Initial();
  Helvar::ObjectManager* manager = Helvar::ObjectManager::GetInstance();
  // Other registrations in front of the one asked for, as in a running core.
  for (std::uint32_t i = 0; i < 12; ++i) {
    auto* filler = new Helvar::ObjectFactoryT<Helvar::ObjectT<Meter, &implementer>>;
    manager->Register(&implementer, MakeId(0x00050400 + i), MakeId(0x1000 + i), filler);
    filler->Release();
  }
  auto* factory = new Helvar::ObjectFactoryT<Helvar::ObjectT<Meter, &implementer>>;
  manager->Register(&implementer, Meter::STATIC_OBJECT_INFO.classId, Meter::STATIC_OBJECT_INFO.objectId, factory);
  factory->Release();
  for (auto _ : state) {
    void* out = nullptr;
    manager->Create(&requester, Meter::STATIC_OBJECT_INFO.objectId, HLV_ID_IUnknown, nullptr, &out);
    benchmark::DoNotOptimize(out);
    static_cast<Helvar::IUnknown*>(out)->Release();
  }
  Helvar::ObjectManager::Cleanup();
  Helvar::Utils::Cleanup();
}
BENCHMARK(CreateThroughManager);

void PlainNewDelete(benchmark::State& state) {
  for (auto _ : state) {
    Meter* meter = new BareMeter;
    benchmark::DoNotOptimize(meter);
    delete meter;
  }
}
BENCHMARK(PlainNewDelete);

}  // namespace

BENCHMARK_MAIN();
