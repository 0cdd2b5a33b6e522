/*
 * Lets the user pick one value of a data source, preview it live and set how it is read, refreshed
 * and labelled. The constructor builds the controls and then a tree of sources, data items and
 * values whose rows carry ItemNode objects. Selecting a row runs Select, which moves the event
 * binding, refills the panel and asks the item for a fresh reading. A result that comes later
 * arrives in HandleEvent and is shown when it matches bound_ and boundIndex_, the state both paths
 * share. SetDataInfo loads a stored choice into the controls, and GetDataInfo reads one back out
 * of them.
 */
#include "helvar/dialogs/DataPickerDialog.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/valnum.h>

#include "DataReading.h"
#include "ItemNode.h"
#include "ResultRelay.h"
#include "UpdateInterval.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ObjectManager.h"
#include "platform/window/ToolkitScale.h"

namespace Helvar {

using picker::ItemNode;

// The event table below copies these ids when it is initialised. Statics of one source file are
// initialised in the order they are written, so the ids must stay above the table or its entries
// would hold zeros.
const long DataPickerDialog::ID_TREECTRL_DATA = wxNewId();
const long DataPickerDialog::ID_STATICTEXT_PREVIEW = wxNewId();
const long DataPickerDialog::ID_CHOICE_VALUE = wxNewId();
const long DataPickerDialog::ID_STATICTEXT_OPTION = wxNewId();
const long DataPickerDialog::ID_STATICLINE_OPTION = wxNewId();
const long DataPickerDialog::ID_STATICTEXT_UPDATE = wxNewId();
const long DataPickerDialog::ID_TEXTCTRL_UPDATE = wxNewId();
const long DataPickerDialog::ID_CHOICE_UPDATE = wxNewId();
const long DataPickerDialog::ID_TEXTCTRL_UPDATEPARAM = wxNewId();
const long DataPickerDialog::ID_BUTTON_UPDATEPARAM = wxNewId();
const long DataPickerDialog::ID_TEXTCTRL_INVOKEPARAM = wxNewId();
const long DataPickerDialog::ID_BUTTON_INVOKEPARAM = wxNewId();
const long DataPickerDialog::ID_STATICTEXT_UNIT = wxNewId();
const long DataPickerDialog::ID_CHOICE_UNIT = wxNewId();
const long DataPickerDialog::ID_STATICTEXT_CUSTOM = wxNewId();
const long DataPickerDialog::ID_TEXTCTRL_UNIT = wxNewId();
const long DataPickerDialog::ID_TEXTCTRL_DESCRIP = wxNewId();
const long DataPickerDialog::ID_STATICLINE_BOTTOM = wxNewId();
const long DataPickerDialog::ID_BUTTON_OK = wxNewId();
const long DataPickerDialog::ID_BUTTON_CANCEL = wxNewId();

namespace {

constexpr int kTimerId = 1001;
// An Update slower than this holds up the dialog noticeably; it is logged.
constexpr auto kSlowUpdate = std::chrono::milliseconds(50);

// wxTRANSLATE only marks a literal for the message catalogue and leaves it unchanged. The lookup
// happens in Tr at run time, when a locale can be in place, which is not so while statics are
// initialised.
const char* const kNotAvailable = wxTRANSLATE("<Preview Not Available>");
const char* const kLoading = wxTRANSLATE("<Loading Data...>");
const char* const kUnknownSource = wxTRANSLATE("<Unknown Data Source>");
const char* const kUnknownData = wxTRANSLATE("<Unknown Data>");
const char* const kUnknownValue = wxTRANSLATE("<Unknown Value>");
// The order must match picker::Reading, because the position chosen in the list is passed on as
// the reading: position 2, "Max. Value", is MAXIMUM.
const char* const kReadings[] = {wxTRANSLATE("Cur. Value"), wxTRANSLATE("Inv. Value"), wxTRANSLATE("Max. Value"),
                                 wxTRANSLATE("Min. Value")};
// The order must match the picker's unit constants: SECONDS, MILLISECONDS and the unit from
// ShowInterval are used directly as list positions.
const char* const kUnits[] = {wxTRANSLATE("Milliseconds"), wxTRANSLATE("Seconds"), wxTRANSLATE("Minutes"),
                              wxTRANSLATE("Hours"), wxTRANSLATE("Days")};

// A text without a translation in the "std" domain comes back as it was passed, so callers need no
// fallback of their own.
wxString Tr(const char* text) { return wxGetTranslation(text, "std"); }

wxArrayString TrAll(const char* const* texts, std::size_t count) {
  wxArrayString all;
  for (std::size_t i = 0; i < count; ++i) all.Add(Tr(texts[i]));
  return all;
}

template <class Slot>
wxString TextOr(Slot&& slot, const char* fallback) {
  // The fallback stands in only when the slot answers 0. A slot that answers with an empty text
  // gives an empty row label.
  return picker::AskText(slot).value_or(Tr(fallback));
}

}  // namespace

// Typing refreshes the preview for two fields only, the custom unit and the update parameter. The
// invoke parameter and the interval have no entry because the preview uses neither.
wxBEGIN_EVENT_TABLE(DataPickerDialog, wxDialog)
  EVT_TREE_SEL_CHANGED(ID_TREECTRL_DATA, DataPickerDialog::OnDataTreeCtrlSelectionChanged)
  EVT_CHOICE(ID_CHOICE_UNIT, DataPickerDialog::OnUnitChoiceSelect)
  EVT_CHOICE(ID_CHOICE_VALUE, DataPickerDialog::OnValueChoiceSelect)
  EVT_BUTTON(ID_BUTTON_OK, DataPickerDialog::OnOkButtonClick)
  EVT_BUTTON(ID_BUTTON_CANCEL, DataPickerDialog::OnCancelButtonClick)
  EVT_BUTTON(ID_BUTTON_UPDATEPARAM, DataPickerDialog::OnUpdateParamButtonClick)
  EVT_BUTTON(ID_BUTTON_INVOKEPARAM, DataPickerDialog::OnInvokeParamButtonClick)
  EVT_TEXT(ID_TEXTCTRL_UNIT, DataPickerDialog::OnTextCtrlText)
  EVT_TEXT(ID_TEXTCTRL_UPDATEPARAM, DataPickerDialog::OnTextCtrlText)
  EVT_TIMER(kTimerId, DataPickerDialog::OnTimerUpdate)
wxEND_EVENT_TABLE()

DataPickerDialog::DataPickerDialog(wxWindow* parent, int refreshMs) : timer_(this, kTimerId), refreshMs_(refreshMs) {
  Create(parent, wxID_ANY, Tr("Choose a value..."), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
         "wxID_ANY");
  // Select can bind a data item only when the relay exists, so it is created before there are rows
  // to select. BuildControls must in turn precede FillTree, which adds to the tree control made
  // there.
  relay_ = picker::ResultRelay::Create(*this);
  BuildControls();
  FillTree();
}

DataPickerDialog::~DataPickerDialog() {
  // No selection event may bind anything again while the rows go.
  closing_ = true;
  // The data item must let go of the relay before the dialog gives up its own reference to it.
  // Forget comes before Release because the pointer may not be used once that reference is gone.
  ResetBindData();
  timer_.Stop();
  if (relay_) {
    relay_->Forget();
    relay_->Release();
  }
  // Deleting the rows deletes their nodes, which release their sources and items. Doing it here
  // means a selection event sent meanwhile still meets a complete dialog, whose closing_ flag
  // turns it away.
  TreeCtrlData->DeleteAllItems();
}

// Creation order is also the Tab order, so moving a control in this method changes keyboard
// navigation. The controls are children of the dialog and the sizers end up under the main one, so
// neither is deleted by hand.
void DataPickerDialog::BuildControls() {
  const auto text = [this](long id, const char* name, const wxString& label, long style = 0) {
    return new wxStaticText(this, id, label, wxDefaultPosition, wxDefaultSize, style, name);
  };
  const auto field = [this](long id, const char* name, const wxString& value, long style = 0,
                            const wxValidator& validator = wxDefaultValidator) {
    auto* control = new wxTextCtrl(this, id, value, wxDefaultPosition, wxDefaultSize, style, validator, name);
    // The description field is multi-line and takes its height from the sizer, so it is left out
    // here.
    if (control->IsSingleLine()) hlv::platform::KeepFieldAsTallAsItsText(*control);
    return control;
  };
  const auto button = [this](long id, const char* name, const wxString& label) {
    return new wxButton(this, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
  };
  const auto choice = [this](long id, const char* name, const wxArrayString& entries, wxSize size = wxDefaultSize) {
    return new wxChoice(this, id, wxDefaultPosition, size, entries, 0, wxDefaultValidator, name);
  };
  const auto line = [this](long id, const char* name) {
    return new wxStaticLine(this, id, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL, name);
  };
  const int centred = wxALL | wxALIGN_CENTER_VERTICAL;
  const auto row = [](wxSizer* column, wxSizer* items) { column->Add(items, 0, wxEXPAND, 5); };

  auto* main = new wxBoxSizer(wxHORIZONTAL);
  TreeCtrlData = new wxTreeCtrl(this, ID_TREECTRL_DATA, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT, wxDefaultValidator,
                                "ID_TREECTRL_DATA");
  // As tall as the column beside it: a tree that asked for all its rows
  // would make the dialog taller than the screen on a machine of many
  // processors; it scrolls instead.
  TreeCtrlData->SetMinSize(wxSize(ConvertDialogToPixels(wxSize(130, 0)).x, 1));
  // Tree and column share the width 2 to 3. wxEXPAND gives the tree the height that the column
  // asks for, as its own minimum height is one pixel.
  main->Add(TreeCtrlData, 2, wxALL | wxEXPAND, 5);

  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* preview = new wxStaticBoxSizer(wxHORIZONTAL, this, Tr("Preview"));
  // Without wxST_NO_AUTORESIZE the control would shrink or grow to fit each new label, and the
  // text would no longer sit centred in the room the sizer gave it.
  StaticTextPreview = new wxStaticText(preview->GetStaticBox(), ID_STATICTEXT_PREVIEW, Tr(kNotAvailable),
                                       wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE,
                                       "ID_STATICTEXT_PREVIEW");
  preview->Add(StaticTextPreview, 1, centred, 5);
  column->Add(preview, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

  auto* options = new wxBoxSizer(wxHORIZONTAL);
  ChoiceValue = choice(ID_CHOICE_VALUE, "ID_CHOICE_VALUE", TrAll(kReadings, 4));
  ChoiceValue->SetSelection(picker::CURRENT);
  options->Add(ChoiceValue, 1, centred, 5);
  options->Add(text(ID_STATICTEXT_OPTION, "ID_STATICTEXT_OPTION", Tr("Options")), 0, centred, 5);
  options->Add(line(ID_STATICLINE_OPTION, "ID_STATICLINE_OPTION"), 2, centred, 5);
  column->Add(options, 1, wxEXPAND, 5);

  auto* update = new wxBoxSizer(wxHORIZONTAL);
  update->Add(text(ID_STATICTEXT_UPDATE, "ID_STATICTEXT_UPDATE", Tr("Update value every")), 1, centred, 5);
  // The control keeps its own clone of the validator, so this local may go out of scope. It
  // filters typed keys; values set from code, as in SetDataInfo, do not pass through that filter.
  wxIntegerValidator<unsigned> whole;
  whole.SetRange(0, 65535);
  TextCtrlUpdate = field(ID_TEXTCTRL_UPDATE, "ID_TEXTCTRL_UPDATE", Tr("1"), wxTE_RIGHT, whole);
  update->Add(TextCtrlUpdate, 0, centred, 5);
  ChoiceUpdate = choice(ID_CHOICE_UPDATE, "ID_CHOICE_UPDATE", TrAll(kUnits, picker::UNIT_COUNT));
  ChoiceUpdate->SetSelection(picker::SECONDS);
  update->Add(ChoiceUpdate, 0, centred, 5);
  row(column, update);

  // Builds one row of a text field and its "..." button and hands both back through the reference
  // parameters, which are the dialog's members. The hint is marked with wxTRANSLATE at the call,
  // since the catalogue tools cannot find a text behind the variable given to Tr.
  const auto parameter = [&](long fieldId, const char* fieldName, const char* hint, long buttonId,
                             const char* buttonName, wxTextCtrl*& fieldOut, wxButton*& buttonOut) {
    auto* items = new wxBoxSizer(wxHORIZONTAL);
    fieldOut = field(fieldId, fieldName, wxEmptyString);
    // A hint is not part of the field's value: while it shows, GetValue gives an empty string, and
    // that is what the item receives as its parameter.
    fieldOut->SetHint(Tr(hint));
    items->Add(fieldOut, 1, wxALL | wxEXPAND, 5);
    buttonOut = button(buttonId, buttonName, Tr("..."));
    // At least 28 pixels; the theme's padding may ask for more.
    buttonOut->SetMinSize(wxSize(std::max(28, buttonOut->GetBestSize().x), -1));
    items->Add(buttonOut, 0, centred, 5);
    row(column, items);
  };
  parameter(ID_TEXTCTRL_UPDATEPARAM, "ID_TEXTCTRL_UPDATEPARAM", wxTRANSLATE("Update Parameter"),
            ID_BUTTON_UPDATEPARAM, "ID_BUTTON_UPDATEPARAM", TextCtrlUpdateParam, ButtonUpdateParam);
  parameter(ID_TEXTCTRL_INVOKEPARAM, "ID_TEXTCTRL_INVOKEPARAM", wxTRANSLATE("Invoke Parameter"),
            ID_BUTTON_INVOKEPARAM, "ID_BUTTON_INVOKEPARAM", TextCtrlInvokeParam, ButtonInvokeParam);

  auto* unit = new wxBoxSizer(wxHORIZONTAL);
  unit->Add(text(ID_STATICTEXT_UNIT, "ID_STATICTEXT_UNIT", Tr("Value Unit:")), 0, centred, 5);
  // It has no entries to take a width from yet, hence the fixed one. Its enabled state doubles as
  // a flag that the selected value has a unit list; SetPreviewValue, GetDataInfo and SetDataInfo
  // test it before they use the selection.
  ChoiceUnit = choice(ID_CHOICE_UNIT, "ID_CHOICE_UNIT", wxArrayString(), wxSize(80, -1));
  ChoiceUnit->Disable();
  unit->Add(ChoiceUnit, 1, centred, 5);
  unit->Add(text(ID_STATICTEXT_CUSTOM, "ID_STATICTEXT_CUSTOM", Tr("Display as")), 0, centred, 5);
  TextCtrlUnit = field(ID_TEXTCTRL_UNIT, "ID_TEXTCTRL_UNIT", wxEmptyString);
  TextCtrlUnit->SetMaxLength(10);
  // Only the width changes; the height repeats the minimum already set on the field.
  TextCtrlUnit->SetMinSize(wxSize(80, TextCtrlUnit->GetMinSize().y));
  unit->Add(TextCtrlUnit, 1, centred, 5);
  row(column, unit);

  TextCtrlDescrip = field(ID_TEXTCTRL_DESCRIP, "ID_TEXTCTRL_DESCRIP", wxEmptyString, wxTE_MULTILINE | wxTE_READONLY);
  column->Add(TextCtrlDescrip, 2, wxALL | wxEXPAND, 5);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(line(ID_STATICLINE_BOTTOM, "ID_STATICLINE_BOTTOM"), 3, centred, 5);
  row(column, bottom);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  ButtonOk = button(ID_BUTTON_OK, "ID_BUTTON_OK", Tr("OK"));
  // Nothing is selected yet. UpdatePanel enables the button for a value row and disables it again
  // for a source or item row.
  ButtonOk->Disable();
  buttons->Add(ButtonOk, 1, centred, 5);
  ButtonCancel = button(ID_BUTTON_CANCEL, "ID_BUTTON_CANCEL", Tr("Cancel"));
  buttons->Add(ButtonCancel, 0, centred, 5);
  row(column, buttons);

  main->Add(column, 3, centred, 5);
  SetSizer(main);
  main->Fit(this);
  // Makes the fitted size the smallest the window may take as well.
  main->SetSizeHints(this);
}

// Creates one instance of each registered data source and adds its rows. If the factories cannot
// be listed, the tree keeps just its hidden root and the dialog still opens. A source that cannot
// be created is left out without a message.
void DataPickerDialog::FillTree() {
  const wxTreeItemId root = TreeCtrlData->AddRoot("Data Source");
  ObjectManager* objects = ObjectManager::GetInstance();
  wxVector<IObjectFactory*> factories;
  if (!objects || Failed(objects->EnumFactory(HLV_ID_CDataSource, factories))) return;
  for (IObjectFactory* factory : factories) {
    IDataSource* source = nullptr;
    if (Succeeded(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_IDataSource, reinterpret_cast<void**>(&source))) &&
        source) {
      AddSource(*source);
      // The source's node took its own reference, so the one from CreateInstance is given back
      // here. The factory's reference is given back below whether or not the creation worked.
      source->Release();
    }
    factory->Release();
  }
  TreeCtrlData->ExpandAllChildren(root);
}

// Adds three levels of rows. Each node points to its parent's node, so the parent is made first,
// and passing a node to AppendItem hands it to the tree, which deletes it with the row.
void DataPickerDialog::AddSource(IDataSource& source) {
  auto* sourceNode = new ItemNode(source);
  const wxTreeItemId sourceItem = TreeCtrlData->AppendItem(
      TreeCtrlData->GetRootItem(),
      TextOr([&](std::size_t n, wchar_t* buf) { return source.GetName(n, buf); }, kUnknownSource), -1, -1,
      sourceNode);
  TreeCtrlData->SetItemBold(sourceItem);
  const std::uint32_t count = source.GetDataCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    IData* data = nullptr;
    // A skipped item leaves no gap, so an item row's position need not equal its index in the
    // source. SetDataInfo therefore looks for items by their id.
    if (Failed(source.GetData(i, &data)) || !data) continue;
    auto* dataNode = new ItemNode(*data, *sourceNode);
    // From here the node's own reference keeps the item alive, and the lines below reach it
    // through the node.
    data->Release();
    const wxTreeItemId dataItem = TreeCtrlData->AppendItem(
        sourceItem, TextOr([&](std::size_t n, wchar_t* buf) { return dataNode->data->GetName(n, buf); }, kUnknownData),
        -1, -1, dataNode);
    const std::uint32_t values = dataNode->data->GetCount();
    // A value without a readable name still gets a row, so a row's position under its item equals
    // the value's index. SetDataInfo counts rows on that basis; skipping or sorting them here
    // would make it select the wrong value.
    for (std::uint32_t v = 0; v < values; ++v) {
      TreeCtrlData->AppendItem(
          dataItem,
          TextOr([&](std::size_t n, wchar_t* buf) { return dataNode->data->GetItemName(v, n, buf); }, kUnknownValue),
          -1, -1, new ItemNode(v, *dataNode));
    }
  }
}

HLVRESULT DataPickerDialog::QueryInterface(const UID& iid, void** out) {
  // The cast picks the event handler part of the object. It is needed because the result travels
  // as a void pointer, from which the caller could not find that part within a class that is also
  // a wxDialog.
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IEventHandler*>(this)},
                                {HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)}});
}

// Null for an invalid item, as when nothing is selected, and for the hidden root, which carries no
// node. Callers rely on this instead of checking the item themselves.
const ItemNode* DataPickerDialog::NodeOf(const wxTreeItemId& item) const {
  return item.IsOk() ? dynamic_cast<const ItemNode*>(TreeCtrlData->GetItemData(item)) : nullptr;
}

const ItemNode* DataPickerDialog::SelectedNode() const { return NodeOf(TreeCtrlData->GetSelection()); }

// The handler is cleared first, since the item may be gone after Release. Calling it with nothing
// bound changes nothing, so Select and the destructor need not check.
void DataPickerDialog::ResetBindData() {
  if (bound_) {
    bound_->SetEventHandler(nullptr);
    bound_->Release();
  }
  bound_ = nullptr;
  boundIndex_ = 0xFFFFFFFF;
}

void DataPickerDialog::OnDataTreeCtrlSelectionChanged(wxTreeEvent& event) {
  event.Skip();
  if (closing_) return;
  Select(NodeOf(event.GetItem()));
}

// The order matters throughout. The old binding goes first: if the new row belongs to the same
// item, clearing the handler later would undo the new registration. The new binding precedes the
// preview so that a result announced during Update already matches. The panel precedes the preview
// because the preview prints the unit chosen there. A null node only unbinds and leaves the
// controls as they were.
void DataPickerDialog::Select(const ItemNode* node) {
  ResetBindData();
  if (!node) return;
  IData* data = node->ValueData();
  // If the item refuses the handler, the preview still gets its immediate reading, but bound_
  // stays null and HandleEvent ignores results that come later.
  if (data && relay_ && Succeeded(data->SetEventHandler(relay_))) {
    bound_ = data;
    bound_->AddRef();
    boundIndex_ = node->index;
  }
  UpdatePanel(*node);
  UpdatePreview(*node);
}

// Looks for the most specific description first: a value's parameter help, then its item's text,
// then its source's. The search moves on only when a slot answers 0, so an empty text that was
// answered ends it.
void DataPickerDialog::UpdatePanel(const ItemNode& node) {
  const auto description = [](auto* object) {
    return picker::AskText([&](std::size_t n, wchar_t* buf) { return object->GetDescription(n, buf); });
  };
  std::optional<wxString> text;
  if (node.kind == ItemNode::SOURCE) {
    text = description(node.source);
  } else if (node.kind == ItemNode::DATA) {
    text = description(node.data);
    if (!text) text = description(node.parent->source);
  } else {
    IData* data = node.ValueData();
    if (!data) return;
    text = picker::AskText([&](std::size_t n, wchar_t* buf) { return data->GetParamHelp(node.index, n, buf); });
    if (!text) text = description(data);
    if (!text && node.ValueSource()) text = description(node.ValueSource());
  }
  TextCtrlDescrip->SetValue(text.value_or(wxString()));

  // Source and item rows stop here. They cannot be confirmed, and ValueData is null for them, so
  // the dereference below depends on this return.
  if (node.kind != ItemNode::VALUE) {
    ButtonUpdateParam->Disable();
    ButtonInvokeParam->Disable();
    ButtonOk->Disable();
    ChoiceUnit->Disable();
    return;
  }
  IData& data = *node.ValueData();
  // The same kinds, 1 for update and 2 for invoke, are used when the button is clicked. A length
  // of 0 also covers texts above the limit, so the button stays off for those.
  ButtonUpdateParam->Enable(picker::ExtraTextLength(data, node.index, 1) > 0);
  ButtonInvokeParam->Enable(picker::ExtraTextLength(data, node.index, 2) > 0);

  // Without a list the choice is only disabled and keeps the entries of an earlier value, which is
  // why other methods check IsEnabled first.
  if (const auto units = picker::ReadUnitList(data, node.index)) {
    ChoiceUnit->Clear();
    for (const wxString& unit : *units) ChoiceUnit->Append(unit);
    if (const auto current =
            picker::AskText([&](std::size_t n, wchar_t* buf) { return data.GetUnit(node.index, n, buf); })) {
      // Case is ignored in the comparison. With no match nothing is selected and the preview shows
      // no unit from this list. SetSelection sends no choice event, so the item is not told to set
      // the unit it has just reported.
      for (unsigned i = 0; i < ChoiceUnit->GetCount(); ++i) {
        if (ChoiceUnit->GetString(i).IsSameAs(*current, false)) {
          ChoiceUnit->SetSelection(static_cast<int>(i));
          break;
        }
      }
    }
    ChoiceUnit->Enable();
  } else {
    ChoiceUnit->Disable();
  }

  const std::uint32_t interval = data.GetInterval(node.index);
  // 0xFFFFFFFF means the value names no interval of its own, and the number and unit already shown
  // are kept.
  if (interval != 0xFFFFFFFF) {
    const picker::ShownInterval shown = picker::ShowInterval(interval);
    TextCtrlUpdate->SetValue(wxString::Format("%u", shown.number));
    ChoiceUpdate->SetSelection(shown.unit);
  }
  ButtonOk->Enable();
}

// Asks the item to update and shows one of three outcomes: the value, the loading text when the
// item answers E_PENDING, or "not available". An update that succeeds but yields nothing printable
// counts as a failure. For source and item rows result keeps its initial E_FAIL.
void DataPickerDialog::UpdatePreview(const ItemNode& node) {
  HLVRESULT result = E_FAIL;
  if (IData* data = node.ValueData()) {
    // The call runs on the thread that draws the dialog, so its duration is time without response.
    // The limit is compared at full precision but logged in whole milliseconds: 50.4 ms is logged
    // as 50.
    const auto start = std::chrono::steady_clock::now();
    result = data->Update(node.index, TextCtrlUpdateParam->GetValue().wc_str());
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > kSlowUpdate) {
      const wxString name =
          picker::AskText([&](std::size_t n, wchar_t* buf) { return data->GetName(n, buf); }).value_or(wxString());
      Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Data source \"%ls\" took %lld ms to update.",
                            name.wc_str(),
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }
    if (Succeeded(result)) {
      if (SetPreviewValue(*data, node.index)) return;
      result = E_FAIL;
    }
  }
  SetPreviewMessage(result);
}

// A unit typed by the user wins over the chosen one: value 42 with "%" chosen shows "42 %", and
// with "pct" typed "42 pct". False leaves the label untouched for the caller to set. With no
// reading selected, -1 becomes 0xFFFFFFFF, which ValueText refuses for numeric types.
bool DataPickerDialog::SetPreviewValue(IData& data, std::uint32_t index) {
  wxString value;
  const int reading = ChoiceValue->GetSelection();
  if (!picker::ValueText(data, index, static_cast<std::uint32_t>(reading), value)) return false;
  wxString unit = TextCtrlUnit->GetValue();
  if (unit.empty() && ChoiceUnit->IsEnabled() && ChoiceUnit->GetSelection() != wxNOT_FOUND)
    unit = ChoiceUnit->GetStringSelection();
  // SetLabelText shows an ampersand in the value or unit as it is, where SetLabel would take it
  // for a mnemonic mark.
  StaticTextPreview->SetLabelText(value + " " + unit);
  return true;
}

void DataPickerDialog::SetPreviewMessage(HLVRESULT result) {
  StaticTextPreview->SetLabelText(Tr(result == E_PENDING ? kLoading : kNotAvailable));
}

// Answers S_OK when a new value is shown, S_FALSE when the result does not apply or cannot be
// printed, and E_FAIL for other event types. It changes controls, so it must run on the GUI
// thread.
HLVRESULT DataPickerDialog::HandleEvent(Event& event) {
  if (event.type != EVENT::DATA_UPDATE) return E_FAIL;
  // The cast holds only because the type was checked just above.
  const auto& result = static_cast<const DataEvent&>(event);
  // A result for an item or value that is no longer selected leaves the
  // preview of the one that is.
  if (!bound_ || result.GetData() != bound_ || (result.index != boundIndex_ && result.index != 0xFFFFFFFF))
    return S_FALSE;
  // Uses boundIndex_ and not the event's index, which may be 0xFFFFFFFF for a result that covers
  // the whole item.
  if (Succeeded(result.GetResult()) && SetPreviewValue(*bound_, boundIndex_)) return S_OK;
  SetPreviewMessage(E_FAIL);
  return S_FALSE;
}

// Fills info only after all lookups have succeeded, so on false the caller's structure is
// unchanged. That happens when the selected row is not a value or an id cannot be read.
bool DataPickerDialog::GetDataInfo(DataInfo& info) const {
  const ItemNode* node = SelectedNode();
  IData* data = node ? node->ValueData() : nullptr;
  IDataSource* source = node ? node->ValueSource() : nullptr;
  UID sourceId{}, dataId{};
  if (!data || !source || Failed(source->GetID(&sourceId)) || Failed(data->GetID(&dataId))) return false;
  info.source = sourceId;
  info.data = dataId;
  // Stores the value's id, not its position; SetDataInfo turns it back into an index with
  // GetItemIndex.
  info.value = data->GetItemID(node->index);
  const int reading = ChoiceValue->GetSelection();
  info.mode = reading == wxNOT_FOUND ? picker::CURRENT : static_cast<std::uint32_t>(reading);
  info.interval = picker::IntervalOf(TextCtrlUpdate->GetValue(), ChoiceUpdate->GetSelection());
  info.update = TextCtrlUpdateParam->GetValue();
  info.invoke = TextCtrlInvokeParam->GetValue();
  // A disabled choice may still hold a unit of an earlier value, so it is stored as empty.
  info.unit = ChoiceUnit->IsEnabled() ? ChoiceUnit->GetStringSelection() : wxString();
  info.suffix = TextCtrlUnit->GetValue();
  return true;
}

// Finds the source, the item and the value row in turn and returns false, with no control touched,
// if one is missing. On success the row is selected first and the stored settings are written over
// what the selection filled in.
bool DataPickerDialog::SetDataInfo(const DataInfo& info) {
  // Returns the first child that matches. The test runs once per child in tree order, which the
  // counting test for values relies on.
  const auto findChild = [this](const wxTreeItemId& parent, auto&& matches) -> std::optional<wxTreeItemId> {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = TreeCtrlData->GetFirstChild(parent, cookie); child.IsOk();
         child = TreeCtrlData->GetNextChild(parent, cookie)) {
      const ItemNode* node = NodeOf(child);
      if (!node) return std::nullopt;
      if (matches(*node)) return child;
    }
    return std::nullopt;
  };
  const auto sourceItem = findChild(TreeCtrlData->GetRootItem(), [&](const ItemNode& node) {
    UID id{};
    return node.kind == ItemNode::SOURCE && node.source && Succeeded(node.source->GetID(&id)) && id == info.source;
  });
  if (!sourceItem) return false;
  const auto dataItem = findChild(*sourceItem, [&](const ItemNode& node) {
    UID id{};
    return node.kind == ItemNode::DATA && node.data && Succeeded(node.data->GetID(&id)) && id == info.data;
  });
  if (!dataItem) return false;
  const std::uint32_t index = NodeOf(*dataItem)->data->GetItemIndex(info.value);
  std::uint32_t position = 0;
  // For index 2 the counter meets 0, 1 and 2, so the third row matches. An index beyond the last
  // row matches none, and the method returns false.
  const auto valueItem = findChild(*dataItem, [&](const ItemNode&) { return position++ == index; });
  if (!valueItem) return false;

  // Selecting the row that is already selected sends no event, so Select is called directly.
  // Otherwise the event leads there. Both must come before the lines below, because UpdatePanel
  // overwrites the interval and the unit list.
  if (TreeCtrlData->GetSelection() == *valueItem) Select(NodeOf(*valueItem));
  else TreeCtrlData->SelectItem(*valueItem);
  // A reading the choice does not offer shows the current value.
  ChoiceValue->SetSelection(info.mode <= picker::MINIMUM ? static_cast<int>(info.mode) : int{picker::CURRENT});
  // The stored interval is written in milliseconds without conversion: 5000 appears as 5000
  // Milliseconds, not 5 Seconds.
  TextCtrlUpdate->SetValue(wxString::Format("%d", info.interval));
  ChoiceUpdate->SetSelection(picker::MILLISECONDS);
  TextCtrlUpdateParam->SetValue(info.update);
  TextCtrlInvokeParam->SetValue(info.invoke);
  if (ChoiceUnit->IsEnabled()) {
    // Case matters here, unlike in UpdatePanel. ApplyUnit must be called because SetSelection
    // sends no event; a unit missing from the list leaves the item's current one in place.
    const int unit = ChoiceUnit->FindString(info.unit, true);
    if (unit != wxNOT_FOUND) {
      ChoiceUnit->SetSelection(unit);
      ApplyUnit(info.unit);
    }
  }
  // SetValue sends a text event, so this starts the refresh timer, and the preview then picks up
  // the reading, parameter and suffix set above.
  TextCtrlUnit->SetValue(info.suffix);
  return true;
}

// Passes the unit to the item and reads the value again, so that number and unit in the preview
// belong together. If the item refuses, the preview stays as it was.
void DataPickerDialog::ApplyUnit(const wxString& unit) {
  const ItemNode* node = SelectedNode();
  IData* data = node ? node->ValueData() : nullptr;
  if (data && Succeeded(data->SetParam(node->index, unit.wc_str()))) UpdatePreview(*node);
}

void DataPickerDialog::UpdateParam(const ItemNode& node, wxTextCtrl& field, std::uint32_t kind) {
  IData* data = node.ValueData();
  if (!data) return;
  // The field keeps its content when the item gives no text. For the update parameter, SetValue
  // also starts the refresh timer through OnTextCtrlText.
  if (const auto text = picker::ReadExtraText(*data, node.index, kind)) field.SetValue(*text);
}

void DataPickerDialog::OnUnitChoiceSelect(wxCommandEvent& event) {
  event.Skip();
  if (event.GetSelection() == wxNOT_FOUND) return;
  ApplyUnit(ChoiceUnit->GetString(static_cast<unsigned>(event.GetSelection())));
}

void DataPickerDialog::OnValueChoiceSelect(wxCommandEvent& event) {
  if (event.GetSelection() == wxNOT_FOUND) return;
  if (const ItemNode* node = SelectedNode()) UpdatePreview(*node);
}

// EndModal requires the dialog to be running through ShowModal. The choice is not copied here:
// GetDataInfo reads it from the controls, so it must be called before the dialog is destroyed.
void DataPickerDialog::OnOkButtonClick(wxCommandEvent& event) {
  event.Skip();
  EndModal(wxID_OK);
}

void DataPickerDialog::OnCancelButtonClick(wxCommandEvent& event) {
  event.Skip();
  EndModal(wxID_CANCEL);
}

void DataPickerDialog::OnUpdateParamButtonClick(wxCommandEvent& event) {
  event.Skip();
  if (const ItemNode* node = SelectedNode()) UpdateParam(*node, *TextCtrlUpdateParam, 1);
}

void DataPickerDialog::OnInvokeParamButtonClick(wxCommandEvent& event) {
  event.Skip();
  if (const ItemNode* node = SelectedNode()) UpdateParam(*node, *TextCtrlInvokeParam, 2);
}

void DataPickerDialog::OnTextCtrlText(wxCommandEvent& event) {
  event.Skip();
  // Starting a running timer begins its delay anew, so a burst of typing causes one update. With a
  // delay of 300 ms, keys at 0, 100 and 200 ms lead to a single update at about 500 ms.
  timer_.StartOnce(refreshMs_);
}

void DataPickerDialog::OnTimerUpdate(wxTimerEvent&) {
  // The selection is looked up when the timer fires, not when the key was pressed, so the refresh
  // applies to the row selected by then.
  if (const ItemNode* node = SelectedNode()) UpdatePreview(*node);
}

}  // namespace Helvar
