#pragma once
// The concrete font and its factory: the object model's wrapper counts every
// font in HLV_MODULE and traces it in the requester's context; the component
// registry registers FontFactory under Font::STATIC_OBJECT_INFO.
#include "helvar/ObjectFactory.h"
#include "helvar/ui/Font.h"

namespace Helvar::UI {

using FontObject = ObjectT<Font>;
using FontFactory = ObjectFactoryT<FontObject>;

}  // namespace Helvar::UI
