#pragma once
// The toolkit's forms of the three formats: text, a local file list as
// "text/uri-list", and the private launcher-item type carrying the drag's
// nonce.
#include <string>
#include <vector>

#include <wx/dataobj.h>

#include "helvar/DataObject.h"

namespace Helvar {
namespace UI {

// "text/uri-list": written from local files; read into the local paths and,
// apart, the other URIs (a link dragged out of a browser is one of those).
class UriListData : public wxDataObjectSimple {
 public:
  UriListData();
  const wxArrayString& GetPaths() const { return paths_; }
  const wxArrayString& GetLinks() const { return links_; }
  void SetPaths(const wxArrayString& paths) { paths_ = paths; }

  size_t GetDataSize() const override;
  bool GetDataHere(void* buffer) const override;
  bool SetData(size_t size, const void* buffer) override;

 private:
  std::string Encode() const;
  wxArrayString paths_;
  wxArrayString links_;
};

wxDataFormat LauncherItemFormat();

// Which of our formats a drag's offered targets stand for, in our order of
// preference (launcher item, files, text).
std::vector<std::uint16_t> FormatsOfTargets(const std::vector<std::string>& targets);

}  // namespace UI
}  // namespace Helvar
