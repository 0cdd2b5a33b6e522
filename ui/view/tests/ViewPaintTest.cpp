// The paint walk: a tree of translucent, clipped, translated views painted
// into a canvas equals the same composition done pixel by pixel with the
// scalar reference kernels from a plain description of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "helvar/ui/Canvas.h"
#include "ui/kernels/Kernels.h"
#include "ui/view/tests/ViewTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

// Checks painting by drawing view trees into a 64x48 canvas and comparing the result with an
// independent composition. A tree is described by plain nodes; Build turns them into real views,
// while Reference::Compose walks the same nodes, so both sides share the description but not the
// traversal. Canvas and reference must start from the same fill value, since blending depends on
// what is already there. Other tests build their views by hand to look at the paint event, the
// canvas offset and the return codes of Draw.
struct Node {
  Rect rect;
  Vector2T<float> translate;
  Color background;
  std::uint8_t alpha;
  bool shown;
  Bitmap drawable;
  int layer;
  std::vector<Node> children;
};

// Bitmap rows are stored bottom-up: in a bitmap 48 high, y = 0 is row 47. Callers use top-down
// coordinates, and nothing checks that x and y are in range.
std::uint32_t& PixelAt(const Bitmap& bitmap, int x, int y) {
  return bitmap.GetPixels()[std::size_t(bitmap.GetHeight() - 1 - y) * bitmap.GetWidth() + x];
}

// Premultiplied pixels with varying alpha, every channel <= alpha.
Bitmap Pattern(int width, int height, int seed) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = (x * 37 + y * 11 + seed * 53) & 0xFF;
      // Each channel is alpha times a fraction of at most 1, rounded down. For x = 1, y = 2, seed
      // = 1: a = 37 + 22 + 53 = 112, r = 112 * 2 / 7 = 32, g = 112 * 2 / 3 = 74, b = 56.
      const std::uint32_t r = a * ((x + seed) & 7) / 7, g = a * (y & 3) / 3, b = a / 2;
      PixelAt(bitmap, x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return bitmap;
}

// The reference: a top-down image composed by the scalar kernels one pixel
// at a time, following the walk's rules from the plain description.
class Reference {
 public:
  Reference(int width, int height, std::uint32_t fill) : width_(width), pixels_(std::size_t(width) * height, fill) {}

  // Origin is the node's top-left corner and area its clipped rectangle, both in image
  // coordinates. The node's own rect and translate are applied by its parent's call, so for the
  // top node the caller decides where it lies.
  void Compose(const Node& node, const Point& origin, const Rect& area, std::uint8_t parentAlpha, bool erase) {
    if (!node.shown) return;
    // The product is formed in int and rounded down: the grandchild in Scene gets 200 * 128 / 255
    // = 100.
    const auto a = static_cast<std::uint8_t>(parentAlpha * node.alpha / 255);
    const std::uint32_t color = PremultiplyColor(node.background.argb, a);
    const KernelSet& k = ScalarKernels();
    // Erasing replaces the pixels instead of blending, and it comes before the tests for alpha 0,
    // so a fully transparent node still overwrites its area. An opaque background takes the same
    // path because nothing below it would show.
    if (erase || (node.background.alpha == 255 && a == 255)) {
      ForEach(area, [&](BlendJob& job, int, int) {
        job.color = color;
        ((color >> 24) ? k.fillSolid : k.fillZero)(job);
      });
    } else {
      if (a == 0) return;
      if ((color >> 24) != 0)
        ForEach(area, [&](BlendJob& job, int, int) {
          job.color = color;
          k.blendColor(job);
        });
    }
    // Reached with alpha 0 only after an erase; the drawable and the children then add nothing.
    if (a == 0) return;
    if (node.drawable.IsOk()) {
      // Copying is limited to an erased area whose background is transparent. Over a visible
      // background the drawable has to blend, or it would wipe out the color just filled.
      const bool copy = erase && node.background.alpha == 0;
      // The drawable keeps its own size: a 12x10 pattern covers just that corner of a 30x20 view,
      // and a larger one is cut by area.
      const Rect extent{origin.x, origin.y, node.drawable.GetWidth(), node.drawable.GetHeight()};
      ForEach(Intersect(area, extent), [&](BlendJob& job, int x, int y) {
        job.src = &PixelAt(node.drawable, x - origin.x, y - origin.y);
        job.alpha = a;
        if (copy) {
          // Repeats the alpha in all four bytes, without carries since it is at most 255: 100
          // gives 0x64646464.
          job.color = 0x01010101u * a;
          (a == 255 ? k.copyBitmap : k.modulateBitmap)(job);
        } else {
          (a == 255 ? k.blendBitmap : k.blendBitmapAlpha)(job);
        }
      });
    }
    std::vector<const Node*> ordered;
    for (const Node& child : node.children) ordered.push_back(&child);
    // Must be stable: siblings of one layer keep the order they were added in, so the later one
    // lands on top. The scene's a, b, c with layers 0, 1, 0 are composed as a, c, b.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Node* l, const Node* r) { return l->layer < r->layer; });
    for (const Node* child : ordered) {
      // The cast cuts toward zero, not down: a translation of (-3.5, 2.9) moves by (-3, 2), which
      // puts the scene's b at (-8, 32).
      const Rect visual{origin.x + child->rect.x + static_cast<int>(child->translate.x),
                        origin.y + child->rect.y + static_cast<int>(child->translate.y), child->rect.width,
                        child->rect.height};
      const Rect clipped = Intersect(area, visual);
      if (clipped.width < 1 || clipped.height < 1) continue;
      // Passing the clipped rectangle on keeps descendants inside each ancestor. Erase is false
      // because a child has to blend over what its parent has painted.
      Compose(*child, Point{visual.x, visual.y}, clipped, a, false);
    }
  }

  std::uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

 private:
  template <class Step>
  void ForEach(const Rect& area, Step step) {
    for (int y = area.y; y < area.Bottom(); ++y)
      for (int x = area.x; x < area.Right(); ++x) {
        // A fresh one-pixel job for each step, so no setting carries over to the next pixel. An
        // empty area runs no step, and area must lie within the image because the index is
        // unchecked.
        BlendJob job{&pixels_[std::size_t(y) * width_ + x], 1, 1, 1};
        step(job, x, y);
      }
  }

  int width_;
  std::vector<std::uint32_t> pixels_;
};

// The caller owns the returned view's one creator reference and gives it up through DoDestroy or
// Release. Children built by the recursion belong to the tree once their creator reference is
// dropped.
View* Build(const Node& node) {
  View* view = MakeView(node.rect);
  view->SetTranslate(node.translate);
  view->SetBackground(node.background);
  view->SetAlpha(node.alpha);
  if (node.drawable.IsOk()) view->SetDrawable(node.drawable);
  for (const Node& child : node.children) {
    View* made = Build(child);
    view->AddView(made, child.layer);
    made->Release();
  }
  view->Show(node.shown);
  return view;
}

// Opaque root; a translucent child with a drawable and a grandchild that
// spills over its edge; a later sibling in a higher layer, translated as a
// scrolled content would be, partly outside the root, with a hidden child;
// a transparent sibling holding only a drawable.
Node Scene() {
  Node root{Rect{0, 0, 64, 48}, {0, 0}, Color(0xFF204060), 255, true, Bitmap(), 0, {}};
  Node a{Rect{8, 6, 30, 20}, {0, 0}, Color(0x80FF0000), 200, true, Pattern(12, 10, 1), 0, {}};
  // Spans (28, 16) to (48, 36) in the root, while a ends at (38, 26), so only 10x10 pixels remain.
  a.children.push_back(Node{Rect{20, 10, 20, 20}, {0, 0}, Color(0xC000FF00), 128, true, Pattern(30, 30, 2), 0, {}});
  Node b{Rect{-5, 30, 40, 30}, {-3.5f, 2.9f}, Color(0xFF0000FF), 100, true, Pattern(40, 8, 3), 1, {}};
  b.children.push_back(Node{Rect{2, 2, 10, 10}, {0, 0}, Color(0xFFFFFFFF), 255, false, Bitmap(), 0, {}});
  b.children.push_back(Node{Rect{30, 1, 12, 12}, {1, 0}, Color(0x40FFFFFF), 255, true, Bitmap(), 0, {}});
  // A color of 0 leaves the background out, so only the pattern shows; it overlaps a and blends
  // over it.
  Node c{Rect{25, 0, 20, 20}, {0, 0}, Color(0), 255, true, Pattern(20, 20, 4), 0, {}};
  root.children = {a, b, c};
  return root;
}

class ViewPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = Canvas::CreateInstance(Size{64, 48}, &HLV_MODULE);
    ASSERT_NE(canvas, nullptr);
  }
  void TearDown() override { canvas->Release(); }

  void ExpectEqual(const Reference& reference) {
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        if (PixelAt(canvas->GetBitmap(), x, y) != reference.At(x, y) && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << PixelAt(canvas->GetBitmap(), x, y)
                        << " instead of " << reference.At(x, y);
    EXPECT_EQ(wrong, 0);
  }

  Canvas* canvas = nullptr;
};

TEST_F(ViewPaint, FullPaintEqualsTheReferenceComposition) {
  const Node scene = Scene();
  View* root = Build(scene);
  std::fill_n(canvas->GetBitmap().GetPixels(), 64 * 48, 0x7F102030u);
  ASSERT_EQ(root->Draw(canvas, Rect{0, 0, 64, 48}, true), S_OK);
  Reference reference(64, 48, 0x7F102030u);
  reference.Compose(scene, Point{0, 0}, Rect{0, 0, 64, 48}, 255, true);
  ExpectEqual(reference);
  // Painting children shifts the canvas offset, so the walk has to put it back before it returns.
  Point offset{};
  canvas->GetOffset(offset);
  EXPECT_EQ(offset, (Point{0, 0}));
  root->DoDestroy();
}

TEST_F(ViewPaint, DirtyAreaChangesOnlyItsPixels) {
  Node scene = Scene();
  scene.background = Color(0x60204060);  // translucent root: everything blends
  View* root = Build(scene);
  const Rect dirty{20, 15, 25, 30};
  std::fill_n(canvas->GetBitmap().GetPixels(), 64 * 48, 0xFF808080u);
  ASSERT_EQ(root->Draw(canvas, dirty, false), S_OK);
  Reference reference(64, 48, 0xFF808080u);
  // Composes only the dirty rectangle, leaving the fill value elsewhere. The comparison covers the
  // whole canvas, so a write outside the rectangle fails too.
  reference.Compose(scene, Point{0, 0}, dirty, 255, false);
  ExpectEqual(reference);
  root->DoDestroy();
}

TEST_F(ViewPaint, ChildrenSeeTheirOwnCoordinatesAndTheCombinedAlpha) {
  View* root = MakeView(Rect{0, 0, 64, 48});
  View* parent = MakeView(Rect{10, 5, 40, 30});
  View* child = MakeView(Rect{4, 3, 100, 100});
  root->AddView(parent, 0);
  parent->AddView(child, 0);
  parent->SetAlpha(128);
  child->SetAlpha(128);
  struct Seen {
    Rect rect;
    std::uint8_t alpha;
    Point offset;
    View* view;
  };
  std::vector<Seen> seen;
  Handler* painter = Handler::Make([&seen, child](Event& event) {
    if (event.type != VIEW_EVENT::PAINT) return child->HandleEvent(event);
    auto& paint = static_cast<PaintEvent&>(event);
    Point offset{};
    paint.GetCanvas()->GetOffset(offset);
    seen.push_back(Seen{paint.rect, paint.alpha, offset, paint.GetView()});
    return child->HandleEvent(event);  // the widget pattern: chain to the default
  });
  child->SetEventHandler(painter);
  // A nonzero start shows that the walk adds to the caller's offset: 1 + 10 + 4 = 15 across and 1
  // + 5 + 3 = 9 down.
  canvas->SetOffset(Point{1, 1});
  root->Draw(canvas, Rect{0, 0, 64, 48}, false);
  ASSERT_EQ(seen.size(), 1u);
  // The child asks for 100x100, but the parent leaves it 40 - 4 = 36 by 30 - 3 = 27.
  EXPECT_EQ(seen[0].rect, (Rect{0, 0, 36, 27}));  // clipped to the parent, in the child's coordinates
  EXPECT_EQ(seen[0].alpha, 128);                  // the event carries the parent's alpha
  EXPECT_EQ(seen[0].offset, (Point{15, 9}));
  EXPECT_EQ(seen[0].view, child);
  // The child's own alpha combines: 128 x 128 / 255 = 64.
  child->SetBackground(Color(0xFFFFFFFF));
  canvas->SetOffset(Point{0, 0});
  root->Draw(canvas, Rect{0, 0, 64, 48}, true);
  EXPECT_EQ(PixelAt(canvas->GetBitmap(), 20, 10) >> 24, 64u);

  // Alpha 0 with the erase flag clears the area and paints nothing else.
  std::fill_n(canvas->GetBitmap().GetPixels(), 64 * 48, 0xFFFFFFFFu);
  parent->SetAlpha(0);
  seen.clear();
  // Drawn directly, the parent acts as the top of the walk: its area starts at the canvas origin,
  // not at its place (10, 5) in root. Pixel (4, 4) is the last one inside and (5, 5) the first
  // outside.
  parent->Draw(canvas, Rect{0, 0, 5, 5}, true);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(PixelAt(canvas->GetBitmap(), 4, 4), 0u);
  EXPECT_EQ(PixelAt(canvas->GetBitmap(), 5, 5), 0xFFFFFFFFu);
  // These are the creator's references; the tree's own keep both views alive until the next line.
  for (View* view : {parent, child}) view->Release();
  root->DoDestroy();  // consumes the creator's reference
  painter->Release();
}

TEST_F(ViewPaint, DrawNeedsACanvasAndHiddenViewsPaintNothing) {
  View* view = MakeView(Rect{0, 0, 10, 10});
  EXPECT_EQ(view->Draw(nullptr, Rect{0, 0, 1, 1}, true), E_INVALIDARG);
  view->Show(false);
  // A hidden view is not an error: S_FALSE tells it apart from the missing canvas above.
  EXPECT_EQ(view->Draw(canvas, Rect{0, 0, 10, 10}, true), S_FALSE);
  view->Release();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
