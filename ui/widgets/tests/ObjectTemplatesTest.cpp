// The templates' counting and identity rules, on a minimal interface.
#include <gtest/gtest.h>

#include "helvar/ObjectTemplates.h"

namespace Helvar {
namespace {

// Checks how the object templates count references and answer interface queries, using small
// classes that add almost nothing of their own. Probe stands alone and is freed by its last
// release. Outer carries two parts that both count on it but differ in identity: the inner part
// answers queries itself, the forwarder passes them to Outer.
class Probe final : public EventHandlerImpl {
 public:
  HLVRESULT HandleEvent(Event&) override { return S_OK; }
};

// An outer object with an aggregated drop-target part that answers for
// itself and a plain forwarding event-handler part.
class Outer final : public IUnknown {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs; }
  // Only counts and never deletes, so that an Outer can live on the stack and a test can read refs
  // at any time.
  std::uint32_t Release() override { return --refs; }

  class Part final : public InnerT<IDropTarget, &HLV_ID_IDropTarget> {
   public:
    using InnerT::InnerT;
    HLVRESULT DragEnter(IDataObject*, std::uint32_t, UI::Point, std::uint32_t*) override { return S_OK; }
    HLVRESULT DragOver(std::uint32_t, UI::Point, std::uint32_t*) override { return S_OK; }
    HLVRESULT DragLeave() override { return S_OK; }
    HLVRESULT Drop(IDataObject*, std::uint32_t, UI::Point, std::uint32_t*) override { return S_OK; }
  };
  class Forwarder final : public AggregateT<IEventHandler> {
   public:
    using AggregateT::AggregateT;
    HLVRESULT HandleEvent(Event&) override { return S_OK; }
  };

  // Starts at 1 for the creator, so each successful query through a part shows up as one more.
  std::uint32_t refs = 1;
  Part part{this};
  Forwarder forwarder{this};
};

TEST(ObjectTemplates, ImplCountsItselfAndEndsAtItsLastRelease) {
  // Compared as a difference, since other objects may be alive already.
  const std::int32_t before = HLV_MODULE.uiObjects.load();
  auto* probe = new Probe;
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), before + 1);
  void* out = nullptr;
  ASSERT_EQ(probe->QueryInterface(HLV_ID_IEventHandler, &out), S_OK);
  EXPECT_EQ(out, static_cast<IEventHandler*>(probe));
  // The successful query added a reference, so it takes two releases to free the probe.
  EXPECT_EQ(probe->Release(), 1u);
  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), before);
}

TEST(ObjectTemplates, InnerPartAnswersForItselfAndCountsOnTheOuterObject) {
  Outer outer;
  void* out = nullptr;
  ASSERT_EQ(outer.part.QueryInterface(HLV_ID_IUnknown, &out), S_OK);
  // The part gives its own address even for IUnknown, yet the reference is added to the outer
  // object.
  EXPECT_EQ(out, static_cast<IDropTarget*>(&outer.part));
  EXPECT_EQ(outer.refs, 2u);
  ASSERT_EQ(outer.part.QueryInterface(HLV_ID_IDropTarget, &out), S_OK);
  EXPECT_EQ(outer.refs, 3u);
  outer.part.Release();
  EXPECT_EQ(outer.refs, 2u);

  // The plain aggregate is the outer object in every respect.
  ASSERT_EQ(outer.forwarder.QueryInterface(HLV_ID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(&outer));
  EXPECT_EQ(outer.refs, 3u);
}

TEST(ObjectTemplates, UnansweredIdStoresNull) {
  Outer outer;
  auto* probe = new Probe;
  for (IUnknown* object : {static_cast<IUnknown*>(probe), static_cast<IUnknown*>(&outer.part)}) {
    // Starts out non-null, so that the null found afterwards must have been stored by the query.
    void* out = &outer;
    EXPECT_EQ(object->QueryInterface(HLV_ID_IView, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
  // A refused query leaves no reference behind.
  EXPECT_EQ(outer.refs, 1u);
  probe->Release();
}

}  // namespace
}  // namespace Helvar
