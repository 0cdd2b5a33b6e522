#pragma once
// Action listeners and action filters: object classes registered under
// HLV_ID_CActionListener and HLV_ID_CActionFilter that see every execute
// request before the framework's default action runs.
#include <cstdint>

#include "helvar/Unknown.h"

namespace Helvar {

namespace UI {
class IWindow;
}

// The action type of a launcher item.
namespace ACTION {
enum TYPE : std::int32_t {
  NONE = 0,     // an extension's own action, or switched off
  PROGRAM = 1,  // run the program file
  FILE = 2,     // open the file with its default application
  FOLDER = 3,   // open the folder
  URL = 4,      // open the web, file or mail address
  COMMAND = 5,  // run the text as a command line
};
}

class IExecute : public IUnknown {
 public:
  // A filter returns a non-negative result when it took the request over
  // and a negative one to pass it on; a listener's result is ignored.
  virtual HLVRESULT Execute(UI::IWindow* window, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                            std::int32_t action, std::int32_t show) = 0;

 protected:
  ~IExecute() = default;
};

}  // namespace Helvar
