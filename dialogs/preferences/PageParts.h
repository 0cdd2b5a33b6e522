#pragma once
// What the preference pages build alike: the bold title, a caption with a
// line filling the rest of its row, and stored values a control cannot show.
#include <cstdint>

#include <wx/string.h>

class wxListCtrl;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace Helvar {
namespace prefs {

// The page's title in the default GUI font made bold, above a line; every
// page names them ID_STATICTEXT_TITLE and ID_STATICLINE_TITLE.
void AddTitle(wxWindow* page, wxSizer* sizer, long textId, long lineId, const wxString& text, int textFlags = 0);

// A caption and a line that fills the rest of the row.
wxSizer* CaptionRow(wxWindow* page, long textId, const wxString& textName, long lineId, const wxString& lineName,
                    const wxString& text);

// A last column of `list` headed `heading`, appended before any row: as wide
// as an empty list's column, and never narrower than its heading in the
// header's own font.
void AppendHeadedColumn(wxListCtrl* list, const wxString& heading);

// A stored value that the page's controls may not be able to show: while
// the controls still give what they gave right after loading, the stored
// value is written back unchanged.
template <typename T>
class Held {
 public:
  void Load(const T& stored, const T& shown) {
    stored_ = stored;
    shown_ = shown;
  }
  T Save(const T& current) const { return current == shown_ ? stored_ : current; }

 private:
  T stored_{};
  T shown_{};
};

// The index `value` names in a list of `count` entries, or `fallback` when
// it names none.
inline int IndexIn(std::int32_t value, int count, int fallback) {
  return value >= 0 && value < count ? static_cast<int>(value) : fallback;
}

}  // namespace prefs
}  // namespace Helvar
