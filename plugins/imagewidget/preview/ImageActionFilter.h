#pragma once
// The plug-in's action filter: picture files opened from the launcher while
// it is on screen are shown in a preview instead of their default
// application. Registered under HLV_ID_CActionFilter when the module
// registers its classes.
#include "helvar/IExecute.h"
#include "helvar/ObjectFactory.h"

namespace ImageWidget {

class ImageActionFilter : public Helvar::IExecute {
 public:
  static Helvar::OBJECT_INFO STATIC_OBJECT_INFO;

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  // 1 when a preview shows the file; E_FAIL to let the next filter or the
  // default action open it.
  HLVRESULT Execute(Helvar::UI::IWindow* window, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                    std::int32_t action, std::int32_t show) override;
  virtual ~ImageActionFilter() = default;

 protected:
  ImageActionFilter() = default;
};

// Registers the filter's factory with the object manager.
void RegisterActionFilter();

}  // namespace ImageWidget
