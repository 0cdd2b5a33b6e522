// libFuzzer target: an update list of arbitrary bytes, inflated first when
// it is gzip, read as the updater reads it (the core's version, up to 256
// plug-in entries against installed ones, the records of the details).
// Whatever the bytes, reading ends without a fault, names no more than the
// entries it may look at, and an id that does not read matches nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "api/network/BodyBuffer.h"
#include "helvar/XmlTree.h"
#include "updater/InstalledPlugins.h"
#include "updater/UpdateList.h"

using namespace Helvar;
using namespace Helvar::Updater;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static wxLogNull quiet;
  static const InstalledPlugins installed = [] {
    InstalledPlugins plugins;
    plugins.Add({{{0x5E570001u, 0x7E57, 0x4A11, {0x80, 0, 0, 0, 0, 0, 0, 0x01}}}, {1, 2, 3, 4}});
    plugins.Add({{}, {0, 0, 0, 0}});  // a nil id: only the nil id names it
    return plugins;
  }();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (Network::IsGzip(bytes)) {
    std::string inflated;
    if (Network::Inflate(bytes, std::size_t(1) << 20, inflated) != Network::InflateResult::OK) return 0;
    bytes.swap(inflated);
  }
  wxXmlDocument document;
  XmlParseFailure failure;
  if (!ParseXmlDocument(bytes, {kDocumentXmlBounds.deepestElement, std::size_t(1) << 20}, document, failure)) return 0;
  UpdateRecord record;
  ParseUpdateNode(record, *document.GetRoot());
  wxArrayString skipped;
  for (int check = 0; check < 8; check += 2) {
    const std::vector<NewerItem> newer =
        FindNewer(*document.GetRoot(), "0.3.2.44200", check & 2, check & 4, installed, skipped);
    if (newer.size() > MAX_PLUGIN_ENTRIES + 1) std::abort();
    for (const NewerItem& item : newer) {
      UID id{};
      if (item.currentVersion == "0.0.0.0" && !(UidFromString(item.id.wc_str(), id) && IsNullUid(id))) std::abort();
    }
  }
  return 0;
}
