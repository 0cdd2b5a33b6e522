// The data picker on real widgets: the tree of every registered collection
// (the built-in one as datadump names it, fakes beside it), live previews as
// date and df read the same values, the panel, the record both ways, typed
// edits, results queued from other threads, late and stale ones, and the
// picture.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "core/datasources/DataCollection.h"
#include "dialogs/datapicker/tests/FakeData.h"
#include "helvar/EventManager.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectManager.h"
#include "helvar/Resources.h"
#include "helvar/Utils.h"
#include "helvar/dialogs/DataPickerDialog.h"
#include "platform/sysinfo/tests/FixtureFolder.h"
#include "platform/window/tests/LayoutCheck.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace {

using test::Bytes;
using test::FakeCollection;
using test::FakeCollectionFactory;
using test::FakeData;
using test::FakeValue;
namespace xs = hlv::platform::testing;

constexpr UID kFakeSourceId = {{0xF00D0001, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}}};
constexpr UID kFakeDataId = {{0xF00D0002, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}}};
// Registered with a factory that has no collection behind it, to show that the tree leaves such a
// source out.
constexpr UID kBrokenSourceId = {{0xF00D0003, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}}};
constexpr int kRefreshMs = 50;

// Starts the core services once for the whole program and ends them in reverse order. The test
// framework takes ownership of the registered environment and deletes it.
class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(Utils::Initial());
    ASSERT_TRUE(EventManager::Initial());
    ASSERT_TRUE(ObjectManager::Initial());
  }
  void TearDown() override {
    ObjectManager::Cleanup();
    EventManager::Cleanup();
    Utils::Cleanup();
  }
};
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

// A collection class registered while the object lives.
class Registration {
 public:
  // Takes over the caller's reference to the factory: it is released here once Register has
  // returned, so callers can pass a plain `new` expression and keep nothing.
  Registration(const UID& objectId, IObjectFactory* factory) : objectId_(objectId) {
    EXPECT_EQ(ObjectManager::GetInstance()->Register(nullptr, HLV_ID_CDataSource, objectId, factory), S_OK);
    factory->Release();
  }
  ~Registration() { ObjectManager::GetInstance()->Unregister(nullptr, HLV_ID_CDataSource, objectId_); }

 private:
  UID objectId_;
};

// The built-in collection, as the core registers it.
std::unique_ptr<Registration> BuiltIn() {
  return std::make_unique<Registration>(HLV_ID_ODataSource, new datasources::DataSourceFactory);
}

// A fake collection "Fake Sensors" of three items: "Meter" (a number with
// units, bounds, help and both parameter texts; a character; a text), one
// without a name whose value has none, and "Empty" without values.
struct FakeSensors {
  // The numbers are picked so that each reading and interval gives a different text: 30 within 10
  // to 100, 90000 ms for minutes and 1500 ms for seconds. Values are later addressed by ids
  // counted from 100, so "Level" is 100 and "Words" is 102.
  FakeSensors() {
    collection = new FakeCollection(kFakeSourceId, L"Fake Sensors");
    collection->description = L"Readings made up by the test.";
    FakeValue level;
    level.name = L"Level";
    level.type = DATA_TYPE::UNSIGNED;
    level.current = Bytes(30u);
    level.minimum = Bytes(10u);
    level.maximum = Bytes(100u);
    // The list holds its entries with a null after each and one more at the end. The explicit
    // length 6 is needed because a string built from the pointer alone would stop after "%".
    level.units = std::wstring(L"%\0MB\0\0", 6);
    // Lower case on purpose, while the list has "MB": the panel has to match the two ignoring
    // case.
    level.unit = L"mb";
    level.help = L"How full the meter is.";
    level.interval = 90000;
    level.updateText = L"fast";
    FakeValue letter;
    letter.name = L"Letter";
    letter.type = DATA_TYPE::CHARACTER;
    letter.current = Bytes<wchar_t>(L'Q');
    letter.interval = 1500;
    FakeValue words;
    words.name = L"Words";
    words.type = DATA_TYPE::TEXT;
    words.text = L"A & B";
    words.invokeText = L"open";
    meter = collection->Add(new FakeData(kFakeDataId, L"Meter", {level, letter, words}));
    meter->description = L"A meter.";
    FakeValue unnamed;
    unnamed.current = Bytes<std::int32_t>(-1);
    collection->Add(new FakeData(UID{{0xF00D0004, 0, 0, {}}}, L"", {unnamed}));
    collection->Add(new FakeData(UID{{0xF00D0005, 0, 0, {}}}, L"Empty", {}));
    registration = std::make_unique<Registration>(kFakeSourceId, new FakeCollectionFactory(collection));
    // A null collection makes this the factory that cannot deliver one.
    broken = std::make_unique<Registration>(kBrokenSourceId, new FakeCollectionFactory(nullptr));
  }
  ~FakeSensors() {
    // Both classes are unregistered before the collection is released, so the object manager no
    // longer offers it when the fixture gives up its reference.
    registration.reset();
    broken.reset();
    collection->Release();
  }
  FakeCollection* collection;
  FakeData* meter;
  std::unique_ptr<Registration> registration, broken;
};

// One turn of the event loop for tests that run without one: toolkit events first, then calls and
// events queued inside the program. The short sleep gives timers and other processes time to move
// on between polls.
void Pump() {
  xs::Settle();
  wxTheApp->ProcessPendingEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Checks a condition between pumps, for at most `seconds`. The answer is false on a timeout, so
// callers wrap it in an expectation or use it to decide on another try.
bool PumpUntil(const std::function<bool()>& done, double seconds = 20) { return xs::PollUntil(done, Pump, seconds); }

template <class T>
T* Find(wxWindow& dialog, const char* name) {
  // Null when no window has the name or when it is of another class. Most callers use the result
  // unchecked, so a renamed control stops the test at once.
  return dynamic_cast<T*>(wxWindow::FindWindowByName(name, &dialog));
}

wxTreeCtrl& Tree(wxWindow& dialog) { return *Find<wxTreeCtrl>(dialog, "ID_TREECTRL_DATA"); }
// GetLabelText leaves out mnemonic markup, so a text with an ampersand such as "A & B" is compared
// as the user sees it.
wxString Preview(wxWindow& dialog) { return Find<wxStaticText>(dialog, "ID_STATICTEXT_PREVIEW")->GetLabelText(); }

// Direct children only, in tree order. They are copied out first, so callers can index them and
// compare them with other lists.
std::vector<wxTreeItemId> Children(wxTreeCtrl& tree, const wxTreeItemId& parent) {
  std::vector<wxTreeItemId> items;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk(); child = tree.GetNextChild(parent, cookie))
    items.push_back(child);
  return items;
}

// The row reached by following labels from the hidden root.
wxTreeItemId Row(wxTreeCtrl& tree, const std::vector<wxString>& path) {
  // Goes one level down per label. An empty path gives the root, a missing label gives an invalid
  // item at once, and of several children with the same label the last one is taken.
  wxTreeItemId at = tree.GetRootItem();
  for (const wxString& label : path) {
    wxTreeItemId next;
    for (const wxTreeItemId& child : Children(tree, at))
      if (tree.GetItemText(child) == label) next = child;
    if (!next.IsOk()) return next;
    at = next;
  }
  return at;
}

void SelectRow(wxDialog& dialog, const std::vector<wxString>& path) {
  const wxTreeItemId row = Row(Tree(dialog), path);
  // A failed assertion leaves only this helper, not the test that called it. It does keep an
  // invalid row from reaching SelectItem.
  ASSERT_TRUE(row.IsOk()) << path.back();
  Tree(dialog).SelectItem(row);
}

// Sends the button's event straight to its handler, with no pointer involved. The handler has run
// by the time this returns, so its effects can be checked without pumping.
void Press(wxWindow* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

void Choose(wxChoice* choice, int entry) {
  // Setting the selection from code sends no event, so the one a user's choice would cause is
  // built by hand and processed at once.
  choice->SetSelection(entry);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(entry);
  event.SetString(choice->GetString(static_cast<unsigned>(entry)));
  choice->GetEventHandler()->ProcessEvent(event);
}

// Uses the real pointer, unlike Press, so the control has to be on the screen and not covered. The
// move is settled before the click so that the click lands on the control's centre.
void Click(wxWindow* control) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(control->GetScreenRect().GetPosition() + control->GetSize() / 2);
  xs::Settle();
  mouse.MouseClick();
  xs::Settle();
}

// A shown dialog, not modal, for the cases that look at its parts.
struct ShownPicker {
  ShownPicker() : dialog(nullptr, kRefreshMs) {
    dialog.Show();
    // Waits until the window is really on the screen, because the tests that follow click on it,
    // capture it or read what it shows.
    EXPECT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }));
  }
  DataPickerDialog dialog;
};

// Names of the built-in sources and their value counts as datadump prints
// them ("System Data (12 items)").
std::vector<std::pair<std::string, unsigned>> DumpedSources() {
  std::vector<std::pair<std::string, unsigned>> sources;
  std::istringstream lines(xs::ProgramOutput({HLV_DATADUMP}));
  for (std::string line; std::getline(lines, line);) {
    // The last " (" is searched, so a name may itself contain parentheses. For "System Data (12
    // items)" it is at 11: the name is the first 11 characters, and stoul reads 12 from position
    // 13 and stops at the space.
    const std::size_t open = line.rfind(" (");
    // Indented lines, empty ones and those without an item count are not source headings and are
    // skipped.
    if (line.empty() || line[0] == ' ' || open == std::string::npos || line.find(" items)") == std::string::npos)
      continue;
    sources.emplace_back(line.substr(0, open), std::stoul(line.substr(open + 2)));
  }
  return sources;
}

TEST(PickerTree, ListsEveryCollectionAsItsItemsNameThem) {
  const auto builtIn = BuiltIn();
  FakeSensors fakes;
  // The dialog publishes itself through this global while it exists. It is checked before, during
  // and after, so a dialog that leaves it set is noticed here.
  ASSERT_EQ(g_modal_reference, nullptr);
  {
    ShownPicker shown;
    wxDialog& dialog = shown.dialog;
    EXPECT_EQ(dialog.GetTitle(), "Choose a value...");
    EXPECT_EQ(g_modal_reference, &dialog);
    wxTreeCtrl& tree = Tree(dialog);
    const auto collections = Children(tree, tree.GetRootItem());
    // Three classes are registered, but only two can deliver a collection.
    ASSERT_EQ(collections.size(), 2u) << "the broken factory's collection is left out";
    EXPECT_EQ(tree.GetItemText(collections[0]), "Helvar Data Collection");
    EXPECT_TRUE(tree.IsBold(collections[0]));

    const auto dumped = DumpedSources();
    const auto items = Children(tree, collections[0]);
    // Sizes are asserted before the loop because it indexes both lists together. The fixed 7 also
    // catches the case where both sides lose the same source.
    ASSERT_EQ(items.size(), dumped.size());
    ASSERT_EQ(items.size(), 7u);
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(tree.GetItemText(items[i]).utf8_string(), dumped[i].first);
      // With false only direct children are counted, which here are the item's values.
      EXPECT_EQ(tree.GetChildrenCount(items[i], false), dumped[i].second) << dumped[i].first;
      EXPECT_TRUE(tree.IsExpanded(items[i]));
    }

    EXPECT_EQ(tree.GetItemText(collections[1]), "Fake Sensors");
    std::vector<wxString> labels;
    for (const wxTreeItemId& item : Children(tree, collections[1])) labels.push_back(tree.GetItemText(item));
    // An item without a name gets a placeholder, and an item without values still has its row.
    EXPECT_EQ(labels, (std::vector<wxString>{"Meter", "<Unknown Data>", "Empty"}));
    EXPECT_TRUE(Row(tree, {"Fake Sensors", "<Unknown Data>", "<Unknown Value>"}).IsOk());
    EXPECT_EQ(tree.GetChildrenCount(Row(tree, {"Fake Sensors", "Empty"}), false), 0u);

    EXPECT_FALSE(Find<wxButton>(dialog, "ID_BUTTON_OK")->IsEnabled()) << "nothing selected";
    EXPECT_EQ(Preview(dialog), "<Preview Not Available>");
  }
  EXPECT_EQ(g_modal_reference, nullptr);
}

TEST(PickerPreview, CurrentTimeAsDateReadsIt) {
  const auto builtIn = BuiltIn();
  ShownPicker shown;
  wxDialog& dialog = shown.dialog;
  SelectRow(dialog, {"Helvar Data Collection", "System Data", "Current Time"});
  const auto date = [] {
    std::string text = xs::ProgramOutput({"date", "+%H:%M"});
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  };
  // The minute may turn while the preview is read: date is asked before and
  // after. Until then the preview shows the seconds too.
  const std::string before = date();
  // A format without seconds makes the result stable for up to a minute, so it can be compared
  // with another program's output.
  Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_UPDATEPARAM")->SetValue("%H:%M");
  // Six characters are the five of "HH:MM" and the space that separates a value from its unit,
  // which stays even when there is no unit. The longer text with seconds cannot pass this test.
  ASSERT_TRUE(PumpUntil([&] { return Preview(dialog).length() == 6; })) << Preview(dialog);
  const std::string after = date();
  const std::string text = Preview(dialog).utf8_string();
  EXPECT_TRUE(text == before + " " || text == after + " ") << text << " vs " << before << ", " << after;
}

TEST(PickerPreview, DiskUsageAsDfReadsIt) {
  // A small file system of its own, so that writes elsewhere on the machine do not change the free
  // space between the two readings.
  hlv::testing::ScopedTmpfs disk("8m");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const auto builtIn = BuiltIn();
  ShownPicker shown;
  wxDialog& dialog = shown.dialog;
  SelectRow(dialog, {"Helvar Data Collection", "Hard Disk Usage", "Driver Space"});
  auto* units = Find<wxChoice>(dialog, "ID_CHOICE_UNIT");
  ASSERT_TRUE(units->IsEnabled());
  // The search is case-sensitive. Bytes are chosen because df is asked for bytes too, and no
  // rounding can hide a difference.
  Choose(units, units->FindString("B", true));
  Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_UPDATEPARAM")->SetValue(disk.Path());
  std::string available = xs::ProgramOutput({"df", "-B1", "--output=avail", disk.Path()});
  // df prints a heading line and then a padded number. The heading, the leading spaces and the
  // final newline are cut until only the digits are left.
  available = available.substr(available.find('\n') + 1);
  available.erase(0, available.find_first_not_of(' '));
  while (!available.empty() && available.back() == '\n') available.pop_back();
  EXPECT_TRUE(PumpUntil([&] { return Preview(dialog).utf8_string() == available + " B"; }))
      << Preview(dialog) << " vs " << available;
}

TEST(PickerPanel, FollowsTheSelectedRow) {
  FakeSensors fakes;
  ShownPicker shown;
  wxDialog& dialog = shown.dialog;
  auto* ok = Find<wxButton>(dialog, "ID_BUTTON_OK");
  auto* units = Find<wxChoice>(dialog, "ID_CHOICE_UNIT");
  auto* update = Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_UPDATE");
  auto* every = Find<wxChoice>(dialog, "ID_CHOICE_UPDATE");
  auto* description = Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_DESCRIP");
  auto* updateButton = Find<wxButton>(dialog, "ID_BUTTON_UPDATEPARAM");
  auto* invokeButton = Find<wxButton>(dialog, "ID_BUTTON_INVOKEPARAM");
  auto* readings = Find<wxChoice>(dialog, "ID_CHOICE_VALUE");

  SelectRow(dialog, {"Fake Sensors", "Meter", "Level"});
  EXPECT_TRUE(ok->IsEnabled());
  EXPECT_EQ(description->GetValue(), "How full the meter is.");
  ASSERT_TRUE(units->IsEnabled());
  // The two entries of the fake's list, "%" and "MB"; the extra null at its end adds no empty
  // third entry.
  EXPECT_EQ(units->GetCount(), 2u);
  EXPECT_EQ(units->GetStringSelection(), "MB") << "the item's unit, found ignoring case";
  // 90000 / 60000 is 1 and the rest of 30000 is dropped, so selecting a row proposes a rounded
  // interval.
  EXPECT_EQ(update->GetValue(), "1");
  EXPECT_EQ(every->GetStringSelection(), "Minutes") << "90,000 ms";
  EXPECT_TRUE(updateButton->IsEnabled());
  EXPECT_FALSE(invokeButton->IsEnabled());
  EXPECT_EQ(Preview(dialog), "30 MB");
  // Selecting the row already asked the item for an update, with an empty parameter because none
  // has been entered.
  EXPECT_EQ(fakes.meter->updates.back(), L"");

  Choose(readings, 1);
  // The reading is mirrored within its bounds: 10 + 100 - 30 = 80.
  EXPECT_EQ(Preview(dialog), "80 MB") << "inverted in 10..100";
  Choose(readings, 0);
  Choose(units, 0);
  // A chosen unit is passed on to the item itself. The fake does not convert, so the number stays
  // 30 and only the unit after it changes.
  EXPECT_EQ(fakes.meter->lastParam, L"%");
  EXPECT_EQ(Preview(dialog), "30 %");
  Press(updateButton);
  EXPECT_EQ(Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_UPDATEPARAM")->GetValue(), "fast");
  // Polled, since the update with the new parameter need not have happened when Press returns.
  EXPECT_TRUE(PumpUntil([&] { return !fakes.meter->updates.empty() && fakes.meter->updates.back() == L"fast"; }))
      << "the new parameter refreshes the preview";

  SelectRow(dialog, {"Fake Sensors", "Meter", "Letter"});
  // The space before the unit stays when the value has none, here and in the texts below.
  EXPECT_EQ(Preview(dialog), "Q ");
  EXPECT_EQ(every->GetStringSelection(), "Seconds") << "1,500 ms";
  EXPECT_FALSE(units->IsEnabled());
  EXPECT_EQ(description->GetValue(), "A meter.") << "no help: the item's description";
  SelectRow(dialog, {"Fake Sensors", "Meter", "Words"});
  EXPECT_EQ(Preview(dialog), "A & B ");
  EXPECT_TRUE(invokeButton->IsEnabled());
  Press(invokeButton);
  EXPECT_EQ(Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_INVOKEPARAM")->GetValue(), "open");

  SelectRow(dialog, {"Fake Sensors", "Meter"});
  // An item's row is not a value: it cannot be accepted, and the controls that depend on a value
  // are switched off again.
  EXPECT_FALSE(ok->IsEnabled());
  EXPECT_FALSE(units->IsEnabled());
  EXPECT_FALSE(updateButton->IsEnabled());
  EXPECT_EQ(Preview(dialog), "<Preview Not Available>");
  SelectRow(dialog, {"Fake Sensors", "Empty"});
  // The description falls back step by step: the value's help, then the item's description, then
  // the collection's. "Empty" has neither of the first two.
  EXPECT_EQ(description->GetValue(), "Readings made up by the test.") << "the collection's description";
  SelectRow(dialog, {"Fake Sensors", "<Unknown Data>", "<Unknown Value>"});
  EXPECT_EQ(Preview(dialog), "-1 ");
}

TEST(PickerRecord, RoundTripsAndRefusesWhatIsNotListed) {
  FakeSensors fakes;
  ShownPicker shown;
  DataPickerDialog& dialog = shown.dialog;
  DataInfo untouched;
  untouched.update = "kept";
  DataInfo read = untouched;
  // A refused read must leave the caller's record as it was, which is why a field is filled in
  // beforehand and checked afterwards.
  EXPECT_FALSE(dialog.GetDataInfo(read)) << "nothing selected";
  EXPECT_EQ(read.update, "kept");

  DataInfo info;
  info.source = kFakeSourceId;
  info.data = kFakeDataId;
  info.value = 100;  // "Level"
  // The third reading, the maximum. With the suffix below in place of the unit, 100 and "pc" give
  // the preview "100 pc".
  info.mode = 2;
  info.interval = 90000;
  info.update = "u";
  info.invoke = "i";
  info.unit = "%";
  info.suffix = "pc";
  ASSERT_TRUE(dialog.SetDataInfo(info));
  // A stored interval is shown in milliseconds, not in the largest unit as for a newly selected
  // row. In minutes it would show as 1 and be read back as 60000 instead of 90000.
  EXPECT_EQ(Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_UPDATE")->GetValue(), "90000");
  EXPECT_EQ(Find<wxChoice>(dialog, "ID_CHOICE_UPDATE")->GetStringSelection(), "Milliseconds");
  EXPECT_EQ(fakes.meter->lastParam, L"%") << "the stored unit applied";
  EXPECT_TRUE(PumpUntil([&] { return Preview(dialog) == "100 pc"; })) << Preview(dialog);
  ASSERT_TRUE(dialog.GetDataInfo(read));
  EXPECT_EQ(read.source, info.source);
  EXPECT_EQ(read.data, info.data);
  EXPECT_EQ(read.value, info.value);
  EXPECT_EQ(read.mode, info.mode);
  EXPECT_EQ(read.interval, info.interval);
  EXPECT_EQ(read.update, info.update);
  EXPECT_EQ(read.invoke, info.invoke);
  EXPECT_EQ(read.unit, info.unit);
  EXPECT_EQ(read.suffix, info.suffix);

  // A reading the choice lacks, a unit the item lacks.
  info.mode = 9;
  info.unit = "GB";
  ASSERT_TRUE(dialog.SetDataInfo(info));
  ASSERT_TRUE(dialog.GetDataInfo(read));
  // An unknown reading falls back to the first entry, and that is what the dialog then returns,
  // not the 9 it was given.
  EXPECT_EQ(read.mode, 0u);
  EXPECT_EQ(Find<wxChoice>(dialog, "ID_CHOICE_VALUE")->GetStringSelection(), "Cur. Value");
  // "GB" is not in the item's list, so the "%" applied by the first record remains, not the "mb"
  // the fake started with.
  EXPECT_EQ(read.unit, "%") << "the item's own unit stays selected";

  // Text values have no units: the record keeps none.
  info.value = 102;
  info.unit = "%";
  ASSERT_TRUE(dialog.SetDataInfo(info));
  ASSERT_TRUE(dialog.GetDataInfo(read));
  EXPECT_EQ(read.unit, "");

  // Each entry spoils one level of the address: the collection, the item or the value. The ids
  // used are real ones of another kind, or a number outside the item's range.
  const std::function<void(DataInfo&)> unlisted[] = {[](DataInfo& wrong) { wrong.source = kFakeDataId; },
                                                      [](DataInfo& wrong) { wrong.data = kFakeSourceId; },
                                                      [](DataInfo& wrong) { wrong.value = 7; }};
  for (const auto& change : unlisted) {
    // A fresh copy of the accepted record each time, so that exactly one field is wrong.
    DataInfo wrong = info;
    change(wrong);
    EXPECT_FALSE(dialog.SetDataInfo(wrong));
  }
  EXPECT_EQ(Tree(dialog).GetItemText(Tree(dialog).GetSelection()), "Words") << "the dialog is unchanged";
}

TEST(PickerTyping, FieldsRefuseWhatTheyCannotHoldAndTheUnitTextShowsAfterAPause) {
  FakeSensors fakes;
  ShownPicker shown;
  wxDialog& dialog = shown.dialog;
  SelectRow(dialog, {"Fake Sensors", "Meter", "Level"});
  auto* suffix = Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_UNIT");
  auto* update = Find<wxTextCtrl>(dialog, "ID_TEXTCTRL_UPDATE");
  wxUIActionSimulator keys;
  // Typed again only when the keys of a try never all arrived.
  EXPECT_TRUE(PumpUntil([&] {
    suffix->Clear();
    // Simulated keys go to whichever control has the focus, so the field is clicked before typing.
    Click(suffix);
    keys.Text("abcdefghijklm");
    // Thirteen letters are typed and the field keeps the first ten.
    return PumpUntil([&] { return suffix->GetValue() == "abcdefghij"; }, 3);
  })) << suffix->GetValue();
  // The typed text replaces "MB" in the preview only. The record further down still holds "MB" as
  // the unit and the typed text as the suffix.
  EXPECT_TRUE(PumpUntil([&] { return Preview(dialog) == "30 abcdefghij"; })) << Preview(dialog);

  EXPECT_TRUE(PumpUntil([&] {
    update->Clear();
    Click(update);
    keys.Text("4x2y");
    // The two letters are refused one by one while the digits around them are kept.
    return PumpUntil([&] { return update->GetValue() == "42"; }, 3);
  })) << update->GetValue();

  DataInfo read;
  ASSERT_TRUE(dynamic_cast<DataPickerDialog&>(dialog).GetDataInfo(read));
  EXPECT_EQ(read.unit, "MB");
  EXPECT_EQ(read.suffix, "abcdefghij");
  // Minutes are still chosen from the selected row's 90000 ms, so the typed 42 counts as 42
  // minutes, or 2520000 ms.
  EXPECT_EQ(read.interval, 42 * 60000);
}

// Results from another thread, as an item that fetches elsewhere sends them.
void QueueFromAnotherThread(IEventHandler* handler, IData* data, HLVRESULT result, std::uint32_t index) {
  // The join ensures that the event is in the queue when this returns. It is not delivered yet:
  // that takes a later pump on the UI thread.
  std::thread([=] { EventManager::GetInstance()->QueueEvent(handler, new DataEvent(data, result, index)); }).join();
}

TEST(PickerLate, PendingResultsArriveStaleOnesLeaveThePreviewLateOnesFindNobody) {
  FakeSensors fakes;
  fakes.meter->acceptsHandler = true;
  // Makes the item answer that its result will come later, so the dialog has to wait for an event
  // instead of reading the value at once.
  fakes.meter->values[0].updateResult = E_PENDING;
  {
    ShownPicker shown;
    DataPickerDialog& dialog = shown.dialog;
    SelectRow(dialog, {"Fake Sensors", "Meter", "Level"});
    EXPECT_EQ(Preview(dialog), "<Loading Data...>");
    IEventHandler* relay = fakes.meter->handler;
    ASSERT_NE(relay, nullptr);
    EXPECT_NE(relay, static_cast<IEventHandler*>(&dialog)) << "items get a counted relay";
    // Index 0 is "Level", the selected value, so this is the result the preview is waiting for.
    QueueFromAnotherThread(relay, fakes.meter, S_OK, 0);
    EXPECT_TRUE(PumpUntil([&] { return Preview(dialog) == "30 MB"; })) << Preview(dialog);

    struct Row {
      const char* what;
      IData* data;
      HLVRESULT result;
      std::uint32_t index;
      HLVRESULT answer;
      const char* preview;
    };
    // A result for another value or item is refused and changes nothing, while the index
    // 0xFFFFFFFF stands for all values of the item and is accepted. A failed result answers
    // S_FALSE like the stale ones, but it does clear the preview.
    const Row rows[] = {
        {"another value", fakes.meter, S_OK, 1, S_FALSE, "30 MB"},
        {"another item", fakes.collection->items[1], S_OK, 0, S_FALSE, "30 MB"},
        {"every value", fakes.meter, S_OK, 0xFFFFFFFF, S_OK, "33 MB"},
        {"a failed refresh", fakes.meter, E_FAIL, 0, S_FALSE, "<Preview Not Available>"},
    };
    std::uint32_t level = 30;
    for (const Row& row : rows) {
      // The reading grows by one before each row, so a wrong refresh would show: the stale rows
      // raise it to 31 and 32 while the preview stays at 30, and the third row then shows 33.
      fakes.meter->values[0].current = Bytes(++level);
      DataEvent result(row.data, row.result, row.index);
      // Called directly and not through the queue, so the answer can be checked and the preview
      // read right after it.
      EXPECT_EQ(relay->HandleEvent(result), row.answer) << row.what;
      EXPECT_EQ(Preview(dialog), row.preview) << row.what;
    }
    // Goes to the dialog itself, because an event that is no data result is turned down with an
    // error and not with S_FALSE.
    Event other(EVENT::COMMAND, 40);
    EXPECT_EQ(dialog.HandleEvent(other), E_FAIL);

    // Queued now, delivered after the dialog has gone.
    QueueFromAnotherThread(relay, fakes.meter, S_OK, 0);
  }
  EXPECT_EQ(fakes.meter->handler, nullptr) << "detached when the dialog closed";
  // Delivers the result queued before the dialog went away. Nothing is compared afterwards: the
  // check is that the delivery reaches a relay without a target and the program goes on.
  for (int i = 0; i < 5; ++i) Pump();
}

// Runs the dialog modally; `inside` acts once it is on the screen.
int RunModal(DataPickerDialog& dialog, const std::function<void()>& inside) {
  // Queues itself again until the dialog is visible. It is captured by reference, which holds
  // because this function's frame lasts until ShowModal returns.
  std::function<void()> step = [&] {
    if (!dialog.IsShownOnScreen()) {
      wxTheApp->CallAfter(step);
      return;
    }
    inside();
  };
  // Has to be queued before ShowModal, which does not return until the dialog ends; the dialog's
  // own loop then runs the step.
  wxTheApp->CallAfter(step);
  return dialog.ShowModal();
}

TEST(PickerModal, OkOnAValueCancelAndTheCloseBoxEndIt) {
  FakeSensors fakes;
  {
    DataPickerDialog dialog(nullptr, kRefreshMs);
    auto* ok = Find<wxButton>(dialog, "ID_BUTTON_OK");
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                         SelectRow(dialog, {"Fake Sensors", "Meter", "Level"});
                         // Clicks again until the dialog has left its modal state, because a
                         // single click may come before the window is ready for it.
                         PumpUntil([&] {
                           Click(ok);
                           return !dialog.IsModal();
                         });
                       }),
              wxID_OK);
  }
  {
    DataPickerDialog dialog(nullptr, kRefreshMs);
    auto* cancel = Find<wxButton>(dialog, "ID_BUTTON_CANCEL");
    EXPECT_EQ(RunModal(dialog, [&] { PumpUntil([&] { Click(cancel); return !dialog.IsModal(); }); }), wxID_CANCEL);
  }
  {
    DataPickerDialog dialog(nullptr, kRefreshMs);
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                         PumpUntil([&] {
                           // The close request comes from outside through the window system, so
                           // the window is looked up by its title. While it is not found the poll
                           // just tries again.
                           const std::string id =
                               xs::SearchWindows({"--name", "^Choose a value...$"});
                           if (!id.empty()) xs::RequestClose(std::stoul(id));
                           return !dialog.IsModal();
                         });
                       }),
              wxID_CANCEL);
  }
}

// With a value chosen, at scale 1 and 2.
class PickerLayout : public ::testing::TestWithParam<double> {};

// Chooses the fake source's value, 100 MB every 90 s, and waits until the
// preview shows it.
void ChooseAValue(DataPickerDialog& dialog) {
  DataInfo info;
  info.source = kFakeSourceId;
  info.data = kFakeDataId;
  // This is the id of "Level", not an amount. The preview shows its current reading, 30, since no
  // other reading is asked for.
  info.value = 100;
  info.interval = 90000;
  info.unit = "MB";
  ASSERT_TRUE(dialog.SetDataInfo(info));
  EXPECT_TRUE(PumpUntil([&] { return Preview(dialog) == "30 MB"; }));
}

TEST_P(PickerLayout, EveryControlIsInsideAndTheToolkitDoesNotComplain) {
  // The scale is settled before the dialog is built, so the whole dialog is made at that size. The
  // desktop case has to take the scale over from the desktop instead of being given one.
  if (GetParam() == xs::kDesktopScale)
    ASSERT_TRUE(xs::FollowsTheDesktop(HLV_FACTOR_SCALE));
  else
    HLV_FACTOR_SCALE = GetParam();
  FakeSensors fakes;
  // Starts before the dialog is made and is read after the inner block has destroyed it, so
  // complaints made while it is built, shown or taken down all count.
  xs::StderrCapture errors;
  {
    ShownPicker shown;
    ChooseAValue(shown.dialog);
    // Several rounds, since one layout pass can cause another, and the positions are only measured
    // after that.
    for (int i = 0; i < 3; ++i) xs::Settle();
    EXPECT_TRUE(xs::ChildrenInsideParents(&shown.dialog));
    EXPECT_TRUE(xs::TextFitsItsControls(&shown.dialog));
  }
  EXPECT_TRUE(xs::NoToolkitComplaints(errors.Text()));
}

// The same checks at normal size, at double size and at the scale the desktop sets, each under a
// readable case name.
INSTANTIATE_TEST_SUITE_P(Scales, PickerLayout, ::testing::Values(1.0, 2.0, xs::kDesktopScale),
                         [](const ::testing::TestParamInfo<double>& info) { return xs::ScaleCaseName(info.param); });

TEST(PickerScreenshot, MatchesTheReference) {
  FakeSensors fakes;
  ShownPicker shown;
  DataPickerDialog& dialog = shown.dialog;
  // A fixed place on the screen for the capture. The value is chosen next, and its preview is
  // waited for, so the picture is not compared while the text is still changing.
  dialog.Move(0, 0);
  ChooseAValue(dialog);
  // The toolkit paints on its own clock: captured until it matches.
  EXPECT_TRUE(xs::ScreenMatchesReference([&] { return xs::WindowArea(dialog); },
                                         "dialogs/datapicker/tests/references/data-picker.png", "10%", 0.01, Pump));
}

}  // namespace
}  // namespace Helvar
