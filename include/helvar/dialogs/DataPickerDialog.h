#pragma once
// The modal "Choose a value..." dialog through which a widget binds itself to
// one value of a data source: a tree of every collection registered under
// HLV_ID_CDataSource, their items and values, a live preview and the
// reading, interval, parameters and unit to store. Callers construct it,
// SetDataInfo, ShowModal and, on wxID_OK, GetDataInfo; while it lives it is
// the process's modal window (when none was).
#include <cstdint>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "helvar/DataInfo.h"
#include "helvar/Event.h"
#include "helvar/ModalClaim.h"
#include "helvar/helvar_export.h"

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;
class wxTreeItemId;

namespace Helvar {

class IData;
class IDataSource;

namespace picker {
class ItemNode;
class ResultRelay;
}  // namespace picker

class HELVAR_EXPORT DataPickerDialog : public wxDialog, public IEventHandler {
 public:
  // `refreshMs`: how long after the last edit of the unit text or the update
  // parameter the preview is read again.
  explicit DataPickerDialog(wxWindow* parent = nullptr, int refreshMs = 1000);
  ~DataPickerDialog() override;

  // Selects the value `info` names and shows its settings; false, with the
  // dialog unchanged, when its collection, item or value is not listed.
  bool SetDataInfo(const DataInfo& info);
  // False, with `info` untouched, unless a value is selected.
  bool GetDataInfo(DataInfo& info) const;

  // Not counted: items never hold the dialog itself (they get a relay that
  // forgets it when it closes).
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  // A data item's asynchronous result: 0 when it was shown, 1 when it was
  // for an item or value no longer selected or could not be shown.
  HLVRESULT HandleEvent(Event& event) override;

  static const long ID_TREECTRL_DATA;
  static const long ID_STATICTEXT_PREVIEW;
  static const long ID_CHOICE_VALUE;
  static const long ID_STATICTEXT_OPTION;
  static const long ID_STATICLINE_OPTION;
  static const long ID_STATICTEXT_UPDATE;
  static const long ID_TEXTCTRL_UPDATE;
  static const long ID_CHOICE_UPDATE;
  static const long ID_TEXTCTRL_UPDATEPARAM;
  static const long ID_BUTTON_UPDATEPARAM;
  static const long ID_TEXTCTRL_INVOKEPARAM;
  static const long ID_BUTTON_INVOKEPARAM;
  static const long ID_STATICTEXT_UNIT;
  static const long ID_CHOICE_UNIT;
  static const long ID_STATICTEXT_CUSTOM;
  static const long ID_TEXTCTRL_UNIT;
  static const long ID_TEXTCTRL_DESCRIP;
  static const long ID_STATICLINE_BOTTOM;
  static const long ID_BUTTON_OK;
  static const long ID_BUTTON_CANCEL;

 private:
  void BuildControls();
  void FillTree();
  void AddSource(IDataSource& source);

  // The node of a tree item; null for the root or a bad item.
  const picker::ItemNode* NodeOf(const wxTreeItemId& item) const;
  const picker::ItemNode* SelectedNode() const;
  void Select(const picker::ItemNode* node);
  void UpdatePanel(const picker::ItemNode& node);
  void UpdateParam(const picker::ItemNode& node, wxTextCtrl& field, std::uint32_t kind);
  void UpdatePreview(const picker::ItemNode& node);
  bool SetPreviewValue(IData& data, std::uint32_t index);
  void SetPreviewMessage(HLVRESULT result);
  void ApplyUnit(const wxString& unit);
  void ResetBindData();

  void OnDataTreeCtrlSelectionChanged(wxTreeEvent& event);
  void OnUnitChoiceSelect(wxCommandEvent& event);
  void OnValueChoiceSelect(wxCommandEvent& event);
  void OnOkButtonClick(wxCommandEvent& event);
  void OnCancelButtonClick(wxCommandEvent& event);
  void OnUpdateParamButtonClick(wxCommandEvent& event);
  void OnInvokeParamButtonClick(wxCommandEvent& event);
  void OnTextCtrlText(wxCommandEvent& event);
  void OnTimerUpdate(wxTimerEvent& event);

  ModalClaim claim_{this};
  wxTimer timer_;
  const int refreshMs_;
  // The item whose results the relay passes on (one reference), and which
  // of its values is selected (0xFFFFFFFF: none).
  IData* bound_ = nullptr;
  std::uint32_t boundIndex_ = 0xFFFFFFFF;
  picker::ResultRelay* relay_ = nullptr;
  bool closing_ = false;

  wxTreeCtrl* TreeCtrlData = nullptr;
  wxStaticText* StaticTextPreview = nullptr;
  wxChoice* ChoiceValue = nullptr;
  wxTextCtrl* TextCtrlUpdate = nullptr;
  wxChoice* ChoiceUpdate = nullptr;
  wxTextCtrl* TextCtrlUpdateParam = nullptr;
  wxButton* ButtonUpdateParam = nullptr;
  wxTextCtrl* TextCtrlInvokeParam = nullptr;
  wxButton* ButtonInvokeParam = nullptr;
  wxChoice* ChoiceUnit = nullptr;
  wxTextCtrl* TextCtrlUnit = nullptr;
  wxTextCtrl* TextCtrlDescrip = nullptr;
  wxButton* ButtonOk = nullptr;
  wxButton* ButtonCancel = nullptr;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
