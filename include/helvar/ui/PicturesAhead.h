#pragma once
// Pictures decoded on one thread of their own while the start goes on,
// each taken once by the UI thread where it is first shown. The UI thread
// never waits for the reader: a picture the reader has not finished when it
// is asked for is read by the asker itself, as it would be without a
// reader, so a starved reader never holds the start up and any failure (a
// missing or refused file) is met and logged where it always was.
#include <functional>
#include <utility>
#include <vector>

#include <wx/image.h>
#include <wx/string.h>

#include "helvar/helvar_export.h"
#include "helvar/ui/Bitmap.h"

namespace Helvar {
namespace UI {

// A picture as its reading made it: a toolkit image or a bitmap.
struct PictureRead {
  wxImage image;
  Bitmap bitmap;
};

class HELVAR_EXPORT PicturesAhead {
 public:
  // Reads one picture; runs on the reading thread, so it writes no log
  // line and touches nothing of the toolkit but wxImage.
  using Decode = std::function<PictureRead()>;
  // A picture named by its file's path, and its reading.
  using Reading = std::pair<wxString, Decode>;

  // Starts reading the pictures in their order, at the lowest priority;
  // drops the pictures of an earlier Start. UI thread.
  static void Start(std::vector<Reading> pictures);
  // The picture read ahead for `path`, given up by the shelf (a second
  // Take finds nothing); empty when it was not read ahead, did not load or
  // is still being read. UI thread.
  static PictureRead Take(const wxString& path);
  // Leaves unread what the reader has not begun and frees what nobody
  // took, without waiting for the reader: a picture still in its hands is
  // freed by the reader when it is done with it. UI thread.
  static void Drop();
  // Drops, then waits until the reader has ended: before the toolkit's
  // picture formats go, at the program's end. UI thread.
  static void Join();
};

}  // namespace UI
}  // namespace Helvar
