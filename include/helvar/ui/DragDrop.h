#pragma once
// The program's side of drag and drop: its data object, the blocks of the
// three formats, and the registry of the drag this process runs.
#include <array>
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "helvar/DataObject.h"
#include "helvar/helvar_export.h"

class wxWindow;

namespace Helvar {
namespace UI {

// An empty data object with one reference for the caller.
HELVAR_EXPORT IDataObject* CreateDataObject();

// Offers `format` in the object's list without a block: GetData fails for
// it. A drag from another program names its formats long before it gives
// its data. Does nothing on an object of another kind.
HELVAR_EXPORT void AnnounceFormat(IDataObject* data, std::uint16_t format);

// Blocks of the formats and their readers; a reader never reads past `size`.
HELVAR_EXPORT bool SetTextBlock(IDataObject* data, const wxString& text);
HELVAR_EXPORT bool ReadTextBlock(const void* block, std::size_t size, wxString& text);
HELVAR_EXPORT bool SetFileDropBlock(IDataObject* data, const wxArrayString& paths);
HELVAR_EXPORT bool ReadFileDropBlock(const void* block, std::size_t size, wxArrayString& paths);
// The whole block of `format`, or false.
HELVAR_EXPORT bool ReadText(IDataObject* data, wxString& text);
HELVAR_EXPORT bool ReadFiles(IDataObject* data, wxArrayString& paths);
// Whether the object names `format` among its formats, with or without its
// data (another program's drag gives its data only at the drop).
HELVAR_EXPORT bool OffersFormat(IDataObject* data, std::uint16_t format);

class Bitmap;

// Runs a modal drag of `data` from `window` (the toolkit window of one of
// ours), offering its blocks in the forms other programs read, with `image`
// (straight alpha, as a drag image is made) as the drag icon when it is valid. `allowed` with move (2) lets the
// target move, else it may only copy. Answers 0x00040100 after a drop and
// 0x00040101 after a cancel; `effect` gets 1, 2, 4 or 0. UI thread.
HELVAR_EXPORT HLVRESULT RunDragDrop(wxWindow* window, IDataObject* data, const Bitmap& image, std::uint32_t allowed,
                                    std::uint32_t* effect);

using DragNonce = std::array<std::uint8_t, 16>;

// The drag this process runs, from its start to its end: the source's data
// object (whose launcher-item block never leaves the process), the effects
// it allows, and the nonce that stands for it on the wire. UI thread.
class HELVAR_EXPORT DragRegistry {
 public:
  // Starts a drag with a fresh random nonce; holds a reference on `source`
  // until End. A drag still registered is ended first.
  static const DragNonce& Begin(IDataObject* source, std::uint32_t allowed);
  static void End();
  // The source of the drag in progress when `payload` is its nonce, else
  // null. Borrowed.
  static IDataObject* Find(const void* payload, std::size_t size);
  // The drag in progress (null when none) and its allowed effects. Borrowed.
  static IDataObject* Current(std::uint32_t* allowed = nullptr);
  // A target of this process took the drop of the drag in progress and
  // answered `effect` (0: refused). The toolkit tells the source the action
  // chosen while the pointer moved, so the source asks here first.
  static void Answer(std::uint32_t effect);
  // True, with the effect, once a target of this process answered the drop.
  static bool Answered(std::uint32_t* effect);
};

}  // namespace UI
}  // namespace Helvar
