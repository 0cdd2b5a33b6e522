// Reading every item of a layout beside loading the document alone: the
// reader must stay a small share of the parse, and linear in the items.
#include <benchmark/benchmark.h>

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <string>

#include "helvar/api/ItemFormat.h"

namespace {

// Every tenth item is a folder and the rest are actions, so 100 items hold 10 folders. All are in
// the current form, which means reading them causes no rewrites.
std::string Layout(int items) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher version=\"1.2\"><menu>";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    if (i % 10 == 9)
      text += "<item><name>Folder " + n + "</name><type>2</type><folder><path>/home/u/" + n +
              "</path><extra>256</extra></folder></item>";
    else
      text += "<item><name>Item " + n + "</name><type>0</type><icon><normal>i/" + n +
              ".png</normal><hover>h.png</hover><press>p.png</press></icon><action><type>1</type><command><![CDATA[/usr/bin/p" +
              n + "]]></command><extra>1</extra></action></item>";
  }
  return text + "</menu></Launcher>";
}

bool Load(const std::string& text, wxXmlDocument& document) {
  // The stream reads the string's own buffer without copying it, so the text must outlive the
  // load.
  wxMemoryInputStream in(text.data(), text.size());
  return document.Load(in, "UTF-8");
}

void LoadOnly(benchmark::State& state) {
  // Built outside the timed loop, so only parsing and freeing the document are measured.
  const std::string text = Layout(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wxXmlDocument document;
    benchmark::DoNotOptimize(Load(text, document));
  }
}

// Repeats the work of LoadOnly and then reads each item; the difference between the two times is
// the reader's cost.
void LoadAndReadItems(benchmark::State& state) {
  const std::string text = Layout(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wxXmlDocument document;
    Load(text, document);
    // Layout always writes a `menu`, so the result needs no null check.
    wxXmlNode* menu = Helvar::ItemNode::FindChild(*document.GetRoot(), Helvar::NODE::MENU);
    for (wxXmlNode* item = menu->GetChildren(); item; item = item->GetNext()) {
      Helvar::ItemValues values;
      benchmark::DoNotOptimize(Helvar::ReadItemElement(item, wxString(), values));
    }
  }
}

// Each size is ten times the last, so linear work shows as about ten times the time.
BENCHMARK(LoadOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAndReadItems)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
