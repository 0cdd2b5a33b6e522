/*
 * Plays the program's fixed set of sounds, with one `WavePlayer` slot for each row of a table.
 * `Configure` fills the slots from the configuration and the sound files, or empties them when
 * sound is disabled. `PlayType` then picks the slot by type and uses the same pass to reap the
 * others.
 */
#include "SoundManagerImpl.h"

#include <map>

#include <wx/filename.h>

#include "SoundPath.h"

#include "helvar/Log.h"

namespace Helvar {

namespace {

struct SoundRow {
  SOUND::TYPE type;
  const wchar_t* name;
  const wchar_t* file;
};

// The name is both the key in the configuration and the argument of `GetDefault`; the file is the
// default looked for under "Sounds".
constexpr SoundRow kSounds[] = {
    {SOUND::ButtonClick, L"ButtonClick", L"Feedback.ZAQ.Click.wav"},
    {SOUND::LauncherPopup, L"LauncherPopup", L"Popup.ZAQ.Launcher.wav"},
    {SOUND::MenuPopup, L"MenuPopup", L"Popup.ZAQ.Menu.wav"},
    {SOUND::PanelPopup, L"PanelPopup", L"Popup.ZAQ.Panel.wav"},
    {SOUND::MessagePopup, L"MessagePopup", L"Popup.ZAQ.Message.wav"},
    {SOUND::WelcomePopup, L"WelcomePopup", L"Popup.ZAQ.Welcome.wav"},
    {SOUND::WarnPopup, L"WarnPopup", L"Popup.ZAQ.Warn.wav"},
    {SOUND::AlertPopup, L"AlertPopup", L"Popup.ZAQ.Alert.wav"},
    {SOUND::LauncherDismiss, L"LauncherDismiss", L"Dismiss.ZAQ.Launcher.wav"},
    {SOUND::MessageDismiss, L"MessageDismiss", L"Dismiss.ZAQ.Message.wav"},
    {SOUND::MessageNotify, L"MessageNotify", L"Notify.ZAQ.Message.wav"},
    {SOUND::SystemNotify, L"SystemNotify", L"Notify.ZAQ.System.wav"},
    {SOUND::Kickoff, L"Kickoff", L"Kickoff.ZAQ.Rennick.wav"},
    {SOUND::AppStart, L"AppStart", L"Startup.ZAQ.Helvar.wav"},
};
static_assert(std::size(kSounds) == 14);

}  // namespace

SoundManagerImpl::SoundManagerImpl(IConfig* config, const wxString& programDir, std::string device)
    : SoundManager(config), programDir_(programDir), device_(std::move(device)) {
  // Slot i takes row i, so `slots_` must not be larger than the table.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    slots_[i] = std::make_unique<WavePlayer>(kSounds[i].type, kSounds[i].name, kSounds[i].file);
}

SoundManagerImpl::~SoundManagerImpl() = default;

const wxString& SoundManagerImpl::GetDefault(const wxString& name) {
  // The function returns a reference, so the empty answer for an unknown name has to outlive the
  // call.
  static const wxString kNone;
  for (const auto& slot : slots_)
    if (slot->GetName() == name) return slot->GetFile();
  return kNone;
}

bool SoundManagerImpl::PlayType(SOUND::TYPE type) {
  bool played = false;
  for (const auto& slot : slots_) {
    if (slot->GetType() == type)
      played = slot->Play(device_, warned_);
    else
      slot->Reap();
  }
  return played;
}

void SoundManagerImpl::Configure(IConfig* config, bool enable) {
  Log::GetInstance().Message(LOG::DEBUG, Log::TAG_CORE, L"Configuring sound manager...");
  // Each file is read once, however many slots name it; the slots share
  // its samples.
  std::map<wxString, std::optional<WaveSound>> read;
  // The map lives for one call only, so configuring again reads the files from disk again.
  for (const auto& slot : slots_) {
    if (!enable) {
      slot->Unload();
      continue;
    }
    wxString path = config->GetString(L"Path", slot->GetName(), wxEmptyString);
    // An absent and an empty setting are treated alike. For `MenuPopup` the path becomes
    // "Sounds\Popup.ZAQ.Menu.wav".
    if (path.empty()) path = L"Sounds\\" + slot->GetFile();
    // The state is separate from loading: a slot switched off here still gets its samples below.
    slot->SetEnabled(config->GetBool(L"State", slot->GetName(), true));
    const wxString resolved = Resolve(path);
    wxFileName key(resolved);
    key.Normalize(wxPATH_NORM_DOTS);  // "./Sounds/x.wav" and "Sounds\\x.wav" are one file
    auto sound = read.find(key.GetFullPath());
    // The result is stored even if it holds no sound, so a bad file shared by several slots is
    // tried only once.
    if (sound == read.end()) sound = read.emplace(key.GetFullPath(), LoadWaveFile(resolved)).first;
    slot->Load(sound->second);
  }
}

wxString SoundManagerImpl::Resolve(const wxString& path) const { return ResolveSoundPath(programDir_, path); }

void SoundManagerImpl::WaitIdle() {
  for (const auto& slot : slots_) slot->Finish();
}

}  // namespace Helvar
