/*
 * Builds the graphics page and maps its controls to the CoreSettings::Graphic entries. The
 * constructor creates the widgets with provisional selections and fills the adapter list;
 * LoadSettings then replaces the selections with stored values, and SaveSettings turns them back
 * into numbers. Several settings pass through a Held object that is told both the stored number
 * and what the control shows, so LoadSettings has to run before SaveSettings. EnableStereo greys
 * the stereo controls, after a load as well as after a click.
 */
#include "dialogs/preferences/GraphicPanel.h"

#include <algorithm>
#include <iterator>

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "helvar/CoreSettings.h"
#include "helvar/ui/RenderEngine.h"

namespace Helvar {

// Defined ahead of the event table, which copies three of them during static initialisation. The
// numbers are handed out at run time, so they may differ between runs and must not be stored.
const long GraphicPanel::ID_STATICTEXT_TITLE = wxNewId();
const long GraphicPanel::ID_STATICLINE_TITLE = wxNewId();
const long GraphicPanel::ID_STATICTEXT_ADAPTER = wxNewId();
const long GraphicPanel::ID_CHOICE_ADAPTER = wxNewId();
const long GraphicPanel::ID_STATICTEXT_MODE = wxNewId();
const long GraphicPanel::ID_CHOICE_DRIVER = wxNewId();
const long GraphicPanel::ID_RADIOBUTTON_LAYERED = wxNewId();
const long GraphicPanel::ID_RADIOBUTTON_COMPATIBLE = wxNewId();
const long GraphicPanel::ID_STATICTEXT_TEXTURE = wxNewId();
const long GraphicPanel::ID_CHOICE_TEXTURE = wxNewId();
const long GraphicPanel::ID_CHOICE_FILTER = wxNewId();
const long GraphicPanel::ID_STATICTEXT_RENDER = wxNewId();
const long GraphicPanel::ID_CHOICE_RENDER = wxNewId();
const long GraphicPanel::ID_STATICTEXT_SAMPLE = wxNewId();
const long GraphicPanel::ID_CHOICE_SAMPLE = wxNewId();
const long GraphicPanel::ID_STATICTEXT_NOTIFY_SEPERATOR = wxNewId();
const long GraphicPanel::ID_STATICLINE_NOTIFY_SEPERATOR = wxNewId();
const long GraphicPanel::ID_RADIOBUTTON_STEREO_DISABLE = wxNewId();
const long GraphicPanel::ID_RADIOBUTTON_STEREO_SIDE = wxNewId();
const long GraphicPanel::ID_RADIOBUTTON_STEREO_ANNAPLYPH = wxNewId();
const long GraphicPanel::ID_STATICTEXT_STEREOSCOPIC = wxNewId();
const long GraphicPanel::ID_CHOICE_SIDEMODE = wxNewId();
const long GraphicPanel::ID_STATICTEXT_PARALLAX = wxNewId();
const long GraphicPanel::ID_STATICTEXT_PARALLAX_NEAR = wxNewId();
const long GraphicPanel::ID_SLIDER_PARALLAX = wxNewId();
const long GraphicPanel::ID_STATICTEXT_PARALLAX_FAR = wxNewId();
const long GraphicPanel::ID_STATICTEXT_SEPARATIONN = wxNewId();
const long GraphicPanel::ID_STATICTEXT_SEPARATION_NEAR = wxNewId();
const long GraphicPanel::ID_SLIDER_SEPARATION = wxNewId();
const long GraphicPanel::ID_STATICTEXT_SEPARATION_FAR = wxNewId();

wxBEGIN_EVENT_TABLE(GraphicPanel, wxPanel)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_STEREO_DISABLE, GraphicPanel::OnStereoMode)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_STEREO_SIDE, GraphicPanel::OnStereoMode)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_STEREO_ANNAPLYPH, GraphicPanel::OnStereoMode)
wxEND_EVENT_TABLE()

namespace {

namespace Graphic = CoreSettings::Graphic;

// wxTRANSLATE only marks a text for the message catalogue. The lookup happens in Text, Choice and
// Radio when the panel is built, as static initialisation runs before the program can have set up
// a locale.
const char* const TEXTURES[] = {wxTRANSLATE("Low"), wxTRANSLATE("Medium"), wxTRANSLATE("High")};
// The position in this table is the number exchanged with the TextureFiltering setting, so
// reordering would change the meaning of stored values. LoadSettings repeats the length as a
// literal 5.
const char* const FILTERS[] = {wxTRANSLATE("No Filtering"), wxTRANSLATE("Nearest Neighbor"),
                               wxTRANSLATE("Bilinear"), wxTRANSLATE("Trilinear"), wxTRANSLATE("Anisotropic")};
const char* const RENDERS[] = {wxTRANSLATE("High Performance"), wxTRANSLATE("Balance"),
                               wxTRANSLATE("High Quality")};
// Runs parallel to SAMPLE_TYPES: entry 3, "MSAA 4X", is stored as SAMPLE_TYPES[3], which is 4. Add
// or move entries in both tables together, or a choice would save another entry's type or read
// past the end.
const char* const SAMPLES[] = {wxTRANSLATE("Off"),     wxTRANSLATE("FSAA"),    wxTRANSLATE("MSAA 2X"),
                               wxTRANSLATE("MSAA 4X"), wxTRANSLATE("MSAA 8X"), wxTRANSLATE("MSAA 16X")};
// The multisample type of each anti-aliasing entry.
const std::int32_t SAMPLE_TYPES[] = {0, 1, 2, 4, 8, 16};
// Stored by position as well; the literal 3 in LoadSettings has to match the number of entries.
const char* const SIDE_MODES[] = {wxTRANSLATE("Half Size (Cropped)"), wxTRANSLATE("Full Size (Squeezed)"),
                                  wxTRANSLATE("Full Size (Black Bars)")};

constexpr int ALL = wxALL | wxALIGN_CENTER_VERTICAL;

wxStaticText* Text(wxWindow* parent, long id, const wxString& name, const char* text) {
  return new wxStaticText(parent, id, wxGetTranslation(text), wxDefaultPosition, wxDefaultSize, 0, name);
}

// Taking the table by reference keeps its array type, which the range-based loop needs; a plain
// pointer would have lost the length. `selection` is a position in the table and must lie below N.
template <std::size_t N>
wxChoice* Choice(wxWindow* parent, long id, const char* name, const char* const (&texts)[N], int selection) {
  wxArrayString entries;
  for (const char* text : texts) entries.Add(wxGetTranslation(text));
  auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, entries, 0, wxDefaultValidator, name);
  choice->SetSelection(selection);
  return choice;
}

// Pass wxRB_GROUP for the first button of a group. Later buttons with the default style join that
// group until another one carries the flag.
wxRadioButton* Radio(wxWindow* parent, long id, const char* name, const char* text, long style = 0) {
  return new wxRadioButton(parent, id, wxGetTranslation(text), wxDefaultPosition, wxDefaultSize, style,
                           wxDefaultValidator, name);
}

// Both stereo sliders run from 0 to 255, start at 128 and have their tick spacing set to 128.
wxSlider* StereoSlider(wxWindow* parent, long id, const char* name) {
  auto* slider = new wxSlider(parent, id, 128, 0, 255, wxDefaultPosition, wxDefaultSize,
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS, wxDefaultValidator, name);
  slider->SetTickFreq(128);
  return slider;
}

// "Near", the slider and "Far" after a caption.
wxSizer* SliderRow(wxWindow* parent, long captionId, const char* captionName, const char* caption, long nearId,
                   const char* nearName, wxSlider* slider, long farId, const char* farName) {
  // The slider is created by the caller, which keeps the pointer, and must have the same parent as
  // the labels made here. The sizer only arranges these windows and does not own them.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(Text(parent, captionId, captionName, caption), 1, ALL, 5);
  row->Add(Text(parent, nearId, nearName, wxTRANSLATE("Near")), 0, ALL, 5);
  row->Add(slider, 2, wxALL | wxEXPAND, 5);
  row->Add(Text(parent, farId, farName, wxTRANSLATE("Far")), 0, ALL, 5);
  return row;
}

}  // namespace

GraphicPanel::GraphicPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY") {
  auto* main = new wxBoxSizer(wxVERTICAL);
  prefs::AddTitle(this, main, ID_STATICTEXT_TITLE, ID_STATICLINE_TITLE, _("Graphics Settings"));

  auto* adapterRow = new wxBoxSizer(wxHORIZONTAL);
  adapterRow->Add(Text(this, ID_STATICTEXT_ADAPTER, "ID_STATICTEXT_ADAPTER", wxTRANSLATE("Video Adapter")), 1, ALL,
                  5);
  adapter_ = new wxChoice(this, ID_CHOICE_ADAPTER, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                          wxDefaultValidator, "ID_CHOICE_ADAPTER");
  adapterRow->Add(adapter_, 3, ALL, 5);
  main->Add(adapterRow, 0, wxALL | wxEXPAND, 5);

  auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
  modeRow->Add(Text(this, ID_STATICTEXT_MODE, "ID_STATICTEXT_MODE", wxTRANSLATE("Display Mode")), 1, ALL, 5);
  const char* const drivers[] = {wxTRANSLATE("Direct3D 9")};
  modeRow->Add(Choice(this, ID_CHOICE_DRIVER, "ID_CHOICE_DRIVER", drivers, 0), 1, ALL, 5);
  // Opens the first radio group. Membership follows creation order and not the sizers, so a radio
  // button created between here and stereoDisable_ would join this pair.
  layered_ = Radio(this, ID_RADIOBUTTON_LAYERED, "ID_RADIOBUTTON_LAYERED", wxTRANSLATE("Layered"), wxRB_GROUP);
  layered_->SetToolTip(_("- Recommended option with transparent background support."));
  compatible_ = Radio(this, ID_RADIOBUTTON_COMPATIBLE, "ID_RADIOBUTTON_COMPATIBLE", wxTRANSLATE("Compatible"));
  compatible_->SetToolTip(_("- Choose this option if you have any 3D graphic problems."));
  modeRow->Add(layered_, 0, ALL, 5);
  modeRow->Add(compatible_, 0, ALL, 5);
  main->Add(modeRow, 0, wxALL | wxEXPAND, 5);

  // Four columns filled row by row, so the order of the eight Add calls below decides the cells:
  // two rows, each with two pairs of label and control. Columns 1 and 3 hold the choices and take
  // the spare width.
  auto* grid = new wxFlexGridSizer(4);
  grid->AddGrowableCol(1);
  grid->AddGrowableCol(3);
  auto* textureText = Text(this, ID_STATICTEXT_TEXTURE, "ID_STATICTEXT_TEXTURE", wxTRANSLATE("Texture Quality"));
  auto* texture = Choice(this, ID_CHOICE_TEXTURE, "ID_CHOICE_TEXTURE", TEXTURES, 1);
  auto* renderText = Text(this, ID_STATICTEXT_RENDER, "ID_STATICTEXT_RENDER", wxTRANSLATE("Render Quality"));
  auto* render = Choice(this, ID_CHOICE_RENDER, "ID_CHOICE_RENDER", RENDERS, 1);
  // The casts give the list a single element type; without them the mix of wxStaticText and
  // wxChoice pointers could not be deduced.
  for (wxWindow* fixed : {static_cast<wxWindow*>(textureText), static_cast<wxWindow*>(texture),
                          static_cast<wxWindow*>(renderText), static_cast<wxWindow*>(render)})
    fixed->Disable();
  filter_ = Choice(this, ID_CHOICE_FILTER, "ID_CHOICE_FILTER", FILTERS, 2);
  sample_ = Choice(this, ID_CHOICE_SAMPLE, "ID_CHOICE_SAMPLE", SAMPLES, 0);
  grid->Add(textureText, 0, ALL, 5);
  grid->Add(texture, 1, wxALL | wxEXPAND, 5);
  grid->Add(Text(this, wxID_ANY, "wxID_ANY", wxTRANSLATE("Texture Filtering")), 0, ALL, 5);
  grid->Add(filter_, 1, wxALL | wxEXPAND, 5);
  grid->Add(renderText, 0, ALL, 5);
  grid->Add(render, 1, wxALL | wxEXPAND, 5);
  grid->Add(Text(this, ID_STATICTEXT_SAMPLE, "ID_STATICTEXT_SAMPLE", wxTRANSLATE("Anti-aliasing")), 0, ALL, 5);
  grid->Add(sample_, 1, wxALL | wxEXPAND, 5);
  main->Add(grid, 0, wxALL | wxEXPAND, 5);

  main->Add(prefs::CaptionRow(this, ID_STATICTEXT_NOTIFY_SEPERATOR, "ID_STATICTEXT_NOTIFY_SEPERATOR",
                              ID_STATICLINE_NOTIFY_SEPERATOR, "ID_STATICLINE_NOTIFY_SEPERATOR", _("Stereo")),
            0, wxALL | wxEXPAND, 5);

  auto* stereo = new wxBoxSizer(wxVERTICAL);
  auto* stereoRow = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts a second group here, keeping the stereo buttons independent of the display
  // mode pair.
  stereoDisable_ = Radio(this, ID_RADIOBUTTON_STEREO_DISABLE, "ID_RADIOBUTTON_STEREO_DISABLE", wxTRANSLATE("Disable"),
                         wxRB_GROUP);
  stereoSide_ = Radio(this, ID_RADIOBUTTON_STEREO_SIDE, "ID_RADIOBUTTON_STEREO_SIDE",
                      wxTRANSLATE("Side by Side Stereo"));
  stereoAnaglyph_ = Radio(this, ID_RADIOBUTTON_STEREO_ANNAPLYPH, "ID_RADIOBUTTON_STEREO_ANNAPLYPH",
                          wxTRANSLATE("Anaglyph Stereo"));
  for (wxRadioButton* radio : {stereoDisable_, stereoSide_, stereoAnaglyph_}) stereoRow->Add(radio, 1, ALL, 5);
  stereo->Add(stereoRow, 0, wxEXPAND, 0);
  auto* sideRow = new wxBoxSizer(wxHORIZONTAL);
  sideRow->Add(Text(this, ID_STATICTEXT_STEREOSCOPIC, "ID_STATICTEXT_STEREOSCOPIC", wxTRANSLATE("Stereoscopic Mode")),
               1, ALL, 5);
  sideMode_ = Choice(this, ID_CHOICE_SIDEMODE, "ID_CHOICE_SIDEMODE", SIDE_MODES, 0);
  sideRow->Add(sideMode_, 2, ALL, 5);
  stereo->Add(sideRow, 0, wxEXPAND, 0);
  parallax_ = StereoSlider(this, ID_SLIDER_PARALLAX, "ID_SLIDER_PARALLAX");
  stereo->Add(SliderRow(this, ID_STATICTEXT_PARALLAX, "ID_STATICTEXT_PARALLAX", wxTRANSLATE("Zero Parallax"),
                        ID_STATICTEXT_PARALLAX_NEAR, "ID_STATICTEXT_PARALLAX_NEAR", parallax_,
                        ID_STATICTEXT_PARALLAX_FAR, "ID_STATICTEXT_PARALLAX_FAR"),
              0, wxEXPAND, 0);
  separation_ = StereoSlider(this, ID_SLIDER_SEPARATION, "ID_SLIDER_SEPARATION");
  stereo->Add(SliderRow(this, ID_STATICTEXT_SEPARATIONN, "ID_STATICTEXT_SEPARATIONN",
                        wxTRANSLATE("Interaxial Separation"), ID_STATICTEXT_SEPARATION_NEAR,
                        "ID_STATICTEXT_SEPARATION_NEAR", separation_, ID_STATICTEXT_SEPARATION_FAR,
                        "ID_STATICTEXT_SEPARATION_FAR"),
              0, wxEXPAND, 0);
  main->Add(stereo, 0, wxALL | wxEXPAND, 5);

  // Gives each radio group a ticked button before any settings are loaded.
  layered_->SetValue(true);
  stereoDisable_->SetValue(true);
  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);

  // Filled in after Fit and SetSizeHints, so the minimum size computed above does not depend on
  // the length of the adapter names. A count of zero and an empty array are both treated as no
  // adapters.
  wxArrayString adapters;
  if (UI::RenderEngine::EnumAdapters(UI::RenderEngine::OPENGL, adapters) == 0 || adapters.IsEmpty())
    adapter_->Append(_("<Default>"));
  else
    adapter_->Append(adapters);
  // Valid in either case, because each branch above leaves at least one entry. LoadSettings relies
  // on this too when it falls back to index 0.
  adapter_->SetSelection(0);
}

// Returns false for a null `core` and leaves the controls untouched. The setters used here send no
// click events, so loading does not run OnStereoMode.
bool GraphicPanel::LoadSettings(IConfig* core) {
  if (!core) return false;
  const IConfig& config = *core;
  (Graphic::DisplayMode.Read(config) != 0 ? layered_ : compatible_)->SetValue(true);

  // IndexIn gets the stored number, the number of entries and the index to fall back on, since a
  // stored adapter may no longer be in the list.
  const std::int32_t adapter = Graphic::VideoAdapter.Read(config);
  adapter_->SetSelection(prefs::IndexIn(adapter, static_cast<int>(adapter_->GetCount()), 0));
  // The selection is read back after it has been set: Held needs the entry really shown, which can
  // differ from the stored number. SaveSettings later passes it the current selection and writes
  // what it returns.
  videoAdapter_.Load(adapter, adapter_->GetSelection());

  const std::int32_t samples = Graphic::MultiSampling.Read(config);
  // The setting holds a sample type, not a position, hence the search: 8 is found at index 4,
  // "MSAA 8X". A number missing from the table, such as 3, shows as "Off", and since no Held keeps
  // it, the next save writes 0.
  const auto sample = std::find(std::begin(SAMPLE_TYPES), std::end(SAMPLE_TYPES), samples);
  sample_->SetSelection(sample == std::end(SAMPLE_TYPES) ? 0 : static_cast<int>(sample - std::begin(SAMPLE_TYPES)));

  const std::int32_t filtering = Graphic::TextureFiltering.Read(config);
  filter_->SetSelection(prefs::IndexIn(filtering, 5, Graphic::TextureFiltering.fallback));
  textureFiltering_.Load(filtering, filter_->GetSelection());

  // Any number other than 1 or 2 counts as stereo off. SaveSettings writes the same three codes.
  switch (Graphic::StereoMode.Read(config)) {
    case 1: stereoSide_->SetValue(true); break;
    case 2: stereoAnaglyph_->SetValue(true); break;
    default: stereoDisable_->SetValue(true);
  }
  const std::int32_t sideMode = Graphic::StereoSideMode.Read(config);
  sideMode_->SetSelection(prefs::IndexIn(sideMode, 3, Graphic::StereoSideMode.fallback));
  stereoSideMode_.Load(sideMode, sideMode_->GetSelection());

  // The slider covers 0 to 255, so a stored 300 cannot be shown as it is. Held is therefore given
  // both the 300 and the position the slider reports afterwards; the eye separation below works
  // the same way.
  const std::int32_t parallax = Graphic::StereoZeroParallax.Read(config);
  parallax_->SetValue(parallax);
  zeroParallax_.Load(parallax, parallax_->GetValue());
  const std::int32_t separation = Graphic::StereoEyeSeparation.Read(config);
  separation_->SetValue(separation);
  eyeSeparation_.Load(separation, separation_->GetValue());

  // Derives the id from the ticked button, as no click has happened that could supply it.
  EnableStereo(stereoSide_->GetValue() ? ID_RADIOBUTTON_STEREO_SIDE
               : stereoAnaglyph_->GetValue() ? ID_RADIOBUTTON_STEREO_ANNAPLYPH
                                             : ID_RADIOBUTTON_STEREO_DISABLE);
  return true;
}

// Returns false for a null `core` without writing. Values go to the entries in the passed
// configuration, with Held translating the selections that LoadSettings had recorded.
bool GraphicPanel::SaveSettings(IConfig* core) {
  if (!core) return false;
  IConfig& config = *core;
  Graphic::DisplayMode.Write(config, layered_->GetValue() ? 1 : 0);
  Graphic::VideoAdapter.Write(config, videoAdapter_.Save(adapter_->GetSelection()));
  // GetSelection returns -1 when nothing is selected; max turns that into 0, "Off", instead of an
  // index before the start of the table. Selection 5 writes 16.
  Graphic::MultiSampling.Write(config, SAMPLE_TYPES[std::max(sample_->GetSelection(), 0)]);
  Graphic::TextureFiltering.Write(config, textureFiltering_.Save(filter_->GetSelection()));
  Graphic::StereoMode.Write(config, stereoSide_->GetValue() ? 1 : stereoAnaglyph_->GetValue() ? 2 : 0);
  Graphic::StereoSideMode.Write(config, stereoSideMode_.Save(sideMode_->GetSelection()));
  Graphic::StereoZeroParallax.Write(config, zeroParallax_.Save(parallax_->GetValue()));
  Graphic::StereoEyeSeparation.Write(config, eyeSeparation_.Save(separation_->GetValue()));
  return true;
}

// One handler serves the three buttons: the event carries the id of the clicked one, which is all
// EnableStereo needs.
void GraphicPanel::OnStereoMode(wxCommandEvent& event) { EnableStereo(event.GetId()); }

// `selected` is the id of one of the three stereo buttons. Side by side enables both sliders and
// the mode choice, anaglyph just the sliders, and disable none of them. The ids are run-time
// values, so they are compared here and cannot be used in a switch.
void GraphicPanel::EnableStereo(long selected) {
  const bool stereo = selected != ID_RADIOBUTTON_STEREO_DISABLE;
  parallax_->Enable(stereo);
  separation_->Enable(stereo);
  sideMode_->Enable(selected == ID_RADIOBUTTON_STEREO_SIDE);
}

}  // namespace Helvar
