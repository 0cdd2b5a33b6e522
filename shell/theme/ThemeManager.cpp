/*
 * Holds the current theme together with the layout tree its menu came from. LoadTheme creates a
 * theme, reads the layout and lets the theme build the launcher, and swaps the held pair only once
 * that has worked; SaveLauncher writes a tree back to the same folder. Loading and listing both
 * need ObjectManager to exist first.
 */
#include "helvar/ThemeManager.h"

#include <memory>
#include <new>

#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ObjectManager.h"
#include "helvar/ITheme.h"
#include "shell/theme/LauncherLayout.h"
#include "shell/theme/LayoutFolder.h"

namespace Helvar {

ThemeManager* ThemeManager::INSTANCE = nullptr;

namespace {

void Say(LOG::LEVEL level, const wchar_t* text) { Log::INSTANCE.Message(level, Log::TAG_CORE, L"%s", text); }

// The menu is the root's first element: a comment or a blank line before it
// is part of a valid file, not the menu.
wxXmlNode* FirstElement(wxXmlNode* root) {
  for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE) return child;
  return nullptr;
}

ITheme* CreateTheme(const UID& themeId) {
  ObjectManager* objects = ObjectManager::INSTANCE;
  ITheme* theme = nullptr;
  // A null id asks Instance for HLV_ID_CTheme; any other id is itself the class passed to Create.
  const HLVRESULT result =
      IsNullUid(themeId)
          ? objects->Instance(&HLV_MODULE, HLV_ID_CTheme, HLV_ID_ITheme, nullptr, reinterpret_cast<void**>(&theme))
          : objects->Create(&HLV_MODULE, themeId, HLV_ID_ITheme, nullptr, reinterpret_cast<void**>(&theme));
  return Succeeded(result) ? theme : nullptr;
}

}  // namespace

bool ThemeManager::Initial() {
  Say(LOG::INFORMATION, L"Initializing theme manager...");
  if (INSTANCE) {
    Say(LOG::WARNING, L"Theme manager already initialized.");
    // The old instance goes with its theme and layout tree, so pointers taken from it are dead
    // after a second Initial.
    Cleanup();
  }
  INSTANCE = new (std::nothrow) ThemeManager();
  if (!INSTANCE) {
    Say(LOG::ERROR, L"Theme manager not initialized.");
    return false;
  }
  Say(LOG::INFORMATION, L"Theme manager initialized.");
  return true;
}

void ThemeManager::Cleanup() {
  Say(LOG::INFORMATION, L"Cleaning up theme manager...");
  delete INSTANCE;
  INSTANCE = nullptr;
}

ThemeManager::~ThemeManager() {
  if (theme_) theme_->Release();
  delete layout_root_;
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"ThemeManager", L"ThemeManager");
}

bool ThemeManager::LoadTheme(const UID& themeId) {
  const wxString folder = LayoutFolder();
  if (folder.empty() || !ObjectManager::INSTANCE) return false;
  ITheme* theme = CreateTheme(themeId);
  if (!theme) return false;
  std::unique_ptr<wxXmlNode> root = LauncherLayout(folder).Load();
  // Load falls back to a built-in tree, so `root` is set here, but `menu` is null when the root
  // has no child element.
  wxXmlNode* menu = FirstElement(root.get());
  // On failure the menu is still inside `root` and is freed with it.
  if (Failed(theme->CreateLauncher(menu))) {
    theme->Release();
    return false;
  }
  // The theme keeps the menu from now on.
  if (menu) root->RemoveChild(menu);
  // Nothing below can fail the load, and the earlier returns leave the old theme and tree in
  // place.
  if (theme_) theme_->Release();
  theme_ = theme;
  delete layout_root_;
  layout_root_ = root.release();
  return true;
}

bool ThemeManager::SaveLauncher(wxXmlNode* root) {
  const wxString folder = LayoutFolder();
  if (!root || folder.empty()) return false;
  return LauncherLayout(folder).Save(root);
}

bool ThemeManager::ListThemes(const UI::Size& previewArea, wxVector<ThemeEntry>& list) {
  ObjectManager* objects = ObjectManager::INSTANCE;
  if (!objects) return false;
  wxVector<IObjectFactory*> factories;
  if (Failed(objects->EnumFactory(HLV_ID_CTheme, factories))) return false;
  // Entries are appended: a list of 2 with 3 factories reserves room for 5.
  list.reserve(list.size() + factories.size());
  for (IObjectFactory* factory : factories) {
    ITheme* theme = nullptr;
    if (Succeeded(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_ITheme, reinterpret_cast<void**>(&theme))) &&
        theme) {
      const OBJECT_INFO* info = factory->GetInfo();
      // The preview starts as wxNullBitmap and the result of GetPreview is not checked, so a theme
      // that gives none is still listed.
      ThemeEntry entry{info->objectId, info->name, info->description, wxNullBitmap};
      theme->GetPreview(previewArea, entry.preview);
      list.push_back(entry);
      theme->Release();
    }
    // The factory's reference is dropped even when it made no theme.
    factory->Release();
  }
  return true;
}

}  // namespace Helvar
