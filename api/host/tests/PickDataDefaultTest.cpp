// Hlv1PickData through the real picker: the record selects its value when
// the dialog opens, OK hands the choice back, Cancel leaves the record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/treectrl.h>

#include "core/datasources/DataCollection.h"
#include "helvar/DataSource.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "helvar/api/HostServices.h"

namespace Helvar {
namespace {

// Presses `button` of the picker once it runs; checks what it shows first.
// Tries again on each turn of the loop until the dialog is shown, posting a
// copy of itself (a function that held itself would never be freed).
struct Answer {
  const char* button;
  std::function<void(wxWindow&)> check;
  void operator()() const {
    wxWindow* tree = wxWindow::FindWindowByName("ID_TREECTRL_DATA");
    if (!tree || !tree->IsShownOnScreen()) {
      wxTheApp->CallAfter(*this);
      return;
    }
    wxWindow& dialog = *wxGetTopLevelParent(tree);
    check(dialog);
    wxWindow* target = wxWindow::FindWindowByName(button, &dialog);
    wxCommandEvent event(wxEVT_BUTTON, target->GetId());
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
  }
};

void AnswerWith(const char* button, const std::function<void(wxWindow&)>& check) {
  wxTheApp->CallAfter(Answer{button, check});
}

TEST(DialogSeamDefault, PicksThroughTheDataPicker) {
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  auto* factory = new datasources::DataSourceFactory;
  ASSERT_EQ(ObjectManager::GetInstance()->Register(nullptr, HLV_ID_CDataSource, HLV_ID_ODataSource, factory), S_OK);
  factory->Release();

  IDataSource* collection = nullptr;
  ASSERT_EQ(datasources::DataCollectionObject::Create(&HLV_MODULE, nullptr, HLV_ID_IDataSource,
                                                      reinterpret_cast<void**>(&collection)),
            S_OK);
  IData* system = nullptr;
  ASSERT_EQ(collection->GetData(0, &system), S_OK);
  DataInfo info;
  collection->GetID(&info.source);
  system->GetID(&info.data);
  info.value = system->GetItemID(9);
  info.update = "%H";
  info.suffix = "h";
  system->Release();
  collection->Release();

  AnswerWith("ID_BUTTON_OK", [](wxWindow& dialog) {
    EXPECT_EQ(dynamic_cast<wxDialog&>(dialog).GetTitle(), "Choose a value...");
    auto* tree = dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("ID_TREECTRL_DATA", &dialog));
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Current Time");
  });
  DataInfo picked = info;
  EXPECT_EQ(Hlv1PickData(nullptr, &picked), S_OK);
  EXPECT_EQ(picked.source, info.source);
  EXPECT_EQ(picked.data, info.data);
  EXPECT_EQ(picked.value, info.value);
  EXPECT_EQ(picked.update, "%H");
  EXPECT_EQ(picked.suffix, "h");

  AnswerWith("ID_BUTTON_CANCEL", [](wxWindow&) {});
  picked.suffix = "kept";
  EXPECT_EQ(Hlv1PickData(nullptr, &picked), S_FALSE);
  EXPECT_EQ(picked.suffix, "kept");

  ObjectManager::Cleanup();
  Utils::Cleanup();
}

}  // namespace
}  // namespace Helvar
