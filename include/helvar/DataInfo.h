#pragma once
// Which data item a widget shows and how: filled by the data picker, stored
// by the widget in its XML settings (Utils::LoadDataInfo / SaveDataInfo).
#include <cstdint>

#include <wx/string.h>

#include "helvar/Uid.h"

namespace Helvar {

struct DataInfo {
  UID source{};                // the data source's id
  UID data{};                  // the data item's id
  std::uint32_t value = 0;     // the chosen entry of the data item
  std::uint32_t mode = 0;      // the choice made in the picker's mode list
  std::int32_t interval = 0;   // update interval in milliseconds
  wxString update;             // update parameter
  wxString invoke;             // invoke parameter
  wxString unit;               // unit text
  wxString suffix;             // suffix text
};

}  // namespace Helvar
