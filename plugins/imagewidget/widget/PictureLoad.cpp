#include "plugins/imagewidget/widget/PictureLoad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "helvar/Identifiers.h"
#include "helvar/Resources.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "helvar/dialogs/ScaledImage.h"
#include "platform/files/RegularFile.h"
#include "platform/images/DeclaredImageSize.h"
#include "plugins/imagewidget/widget/GifAnimation.h"
#include "plugins/imagewidget/widget/PicturePath.h"
#include "plugins/imagewidget/widget/PictureScaling.h"
#include "plugins/imagewidget/widget/WidgetGeometry.h"

namespace ImageWidget {

using Helvar::UI::Bitmap;
using Helvar::UI::Size;

namespace {

// A side at the display's scale, as the program's picture loader gives it.
int FactorScaled(std::int64_t side) {
  return static_cast<int>(std::clamp(std::trunc(static_cast<double>(side) * HLV_FACTOR_SCALE), 1.0, 32768.0));
}

void NotShown(const wxString& path, const wchar_t* reason) {
  HlvLogMessage(Helvar::LOG::WARNING, Helvar::PrivateGetCoreLogTag(), L"Picture '%ls' not shown: %ls.", path.wc_str(),
                reason);
}

}  // namespace

bool IsAnimationPath(const wxString& path) { return path.Right(4).Upper() == ".GIF"; }

PictureLoad* PictureLoad::Create(const wxString& path, double ratio, const Size& screen, Purpose purpose) {
  return new (std::nothrow) PictureLoad(path, ratio, screen, purpose);
}

PictureLoad::PictureLoad(const wxString& path, double ratio, const Size& screen, Purpose purpose)
    : path_(path), ratio_(ratio), screen_(screen), purpose_(purpose) {}

PictureLoad::~PictureLoad() = default;

HLVRESULT PictureLoad::QueryInterface(const Helvar::UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IRunnable, static_cast<IRunnable*>(this)}, {HLV_ID_IUnknown, static_cast<IRunnable*>(this)}});
}

std::unique_ptr<GifAnimation> PictureLoad::TakeAnimation() { return std::move(animation_); }

HLVRESULT PictureLoad::Run(Helvar::IUnknown*) {
  const wxString file = ResolvePicturePath(path_);
  if (IsAnimationPath(path_)) {
    auto animation = std::make_unique<GifAnimation>();
    if (animation->Load(file, screen_)) animation_ = std::move(animation);
  } else {
    LoadStill(file);
  }
  return Helvar::S_OK;
}

bool PictureLoad::LoadStill(const wxString& file) {
  // The headers give the picture's own size, which the stored ratio refers
  // to, so that the decoder is asked for no more than is shown.
  const auto frames = hlv::platform::ReadDeclaredFrames(file.utf8_string());
  if (frames.empty()) {
    if (hlv::platform::KindOfFile(file.utf8_string()) == hlv::platform::FileKind::kOther)
      NotShown(file, L"it is not a regular file");
    else if (!wxFileExists(file))
      NotShown(file, L"the file is missing");
    else if (wxFileName::GetSize(file).GetValue() == 0)
      NotShown(file, L"the file is empty");
    else
      NotShown(file, L"it is no picture of a format it reads");
    return false;
  }
  // One warning of its own names a picture declaring more than is decoded.
  if (!Helvar::UI::DeclaresDecodableSize(file)) return false;
  // The largest of several (an icon's) is the one loaded.
  const auto largest = std::max_element(frames.begin(), frames.end(), [](const auto& a, const auto& b) {
    return a.width * a.height < b.width * b.height;
  });
  const Size full{FactorScaled(largest->width), FactorScaled(largest->height)};
  const double ratio = UsableRatio(ratio_, full, GetMetrics().minimumSide);
  const Size shown = FitInside(Size{std::max(ShownSide(full.width, ratio), 1), std::max(ShownSide(full.height, ratio), 1)},
                               screen_);
  // The loader's own warning names a picture whose data is broken.
  wxImage picture;
  if (!Helvar::UI::LoadScaledImage(picture, file, shown) || !picture.IsOk()) return false;
  still_ = Bitmap(ScaledPicture(picture, shown));
  fullSize_ = full;
  return still_.IsOk();
}

}  // namespace ImageWidget
