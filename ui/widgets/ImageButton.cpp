/*
 * Draws a button as one of three bitmaps, chosen by the state that ButtonBase keeps. SetIcon
 * stores the bitmaps with their centred offsets, and a paint event passes through HandleEvent and
 * the base class to OnDraw, which uses those offsets as they are.
 */
#include "helvar/ui/ImageButton.h"

#include <new>

#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "ui/widgets/Centre.h"

namespace Helvar {
namespace UI {

ImageButton* ImageButton::CreateInstance(View* parent, const Rect& rect, const wchar_t* name, int id,
                                         MODULE* module) {
  auto* button = new (std::nothrow) ImageButton;
  if (!button) return nullptr;
  if (!button->Create(rect, name, id, module)) {
    // A failed Create leaves no inner object behind, so the destructor has no view to release.
    delete button;
    return nullptr;
  }
  if (parent) parent->AddView(button->GetView(), 0);
  return button;
}

ImageButton::ImageButton() : fill_(false), allowSelect_(false) {}

ImageButton::~ImageButton() {
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"ImageButton", L"ImageButton");
}

void ImageButton::SetIcon(const Bitmap& normal, const Bitmap& hover, const Bitmap& press) {
  normal_.image = normal;
  hover_.image = hover;
  press_.image = press;
  View* view = GetView();
  Size size{0, 0};
  if (view) view->GetSize(size);
  // A 32 x 32 picture in a 100 x 40 view gets the offset (34, 4); without a view it stays at the
  // origin.
  for (Picture* picture : {&normal_, &hover_, &press_})
    picture->offset = view ? CentreIn(size, picture->image.GetSize()) : Point{0, 0};
  if (view) view->Invalidate();
}

const ImageButton::Picture* ImageButton::PictureOf(STATE state) const {
  switch (state) {
    case NORMAL:
      return &normal_;
    case HOVER:
    case SELECTED:
    case EDITING:
      return &hover_;
    case PRESSED:
      return &press_;
  }
  // Reached only for a value outside the listed states; OnDraw then draws nothing.
  return nullptr;
}

void ImageButton::OnDraw(Canvas& canvas, const Rect& area, std::uint8_t alpha) {
  const Picture* picture = PictureOf(GetState());
  if (!picture) return;
  const Rect source = MovedBack(area, picture->offset);
  if (fill_)
    canvas.Fill(picture->image, picture->offset, source, alpha);
  else
    canvas.Draw(picture->image, picture->offset, source, alpha);
}

HLVRESULT ImageButton::HandleEvent(Event& event) {
  // The picture was copied in; the view blends its own background and
  // children over it.
  if (fill_ && event.type == VIEW_EVENT::PAINT && event.size >= sizeof(PaintEvent))
    static_cast<PaintEvent&>(event).erase = false;
  // The erase flag has to be changed before this call, which passes the same event on to the view.
  return ButtonBase::HandleEvent(event);
}

// A refusal makes Select return E_FAIL and keep the state, for deselecting as well.
bool ImageButton::OnSelect(bool) { return allowSelect_; }

bool ImageButton::OnEdit(bool) { return false; }

}  // namespace UI
}  // namespace Helvar
