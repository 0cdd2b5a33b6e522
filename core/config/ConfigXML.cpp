/*
 * Keeps settings as an XML tree in memory: catalogs under the root, keyed properties under a
 * catalog, and a value as an attribute or, for arrays, as child elements. The constructor resolves
 * the paths and loads the file, or starts an empty tree. The typed getters go through DoGet and
 * fall back to the caller's default; the typed setters end in SetString. Changes stay in memory
 * until Save writes the whole tree. The refusal noted at load is carried to Save, so the old bytes
 * are kept before they are replaced.
 */
#include "helvar/ConfigXML.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <climits>

#include "SettingsFile.h"
#include "XmlText.h"
#include "helvar/Utils.h"

namespace Helvar {

namespace {

const wchar_t* const kRootName = L"configuration";

// Attribute and element names as wxStrings made once: look-ups run for
// every read and must not convert narrow literals each time.
const wxString& CatalogName() {
  static const wxString name(L"catalog");
  return name;
}
const wxString& KeyName() {
  static const wxString name(L"key");
  return name;
}
const wxString& ValueName() {
  static const wxString name(L"value");
  return name;
}

// The attribute's value without copying it; null when it is missing.
const wxString* FindAttribute(const wxXmlNode* node, const wxString& name) {
  // The result points into the tree, so it holds only until the node's attributes are changed or
  // the node is deleted.
  for (const wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext())
    if (attribute->GetName() == name) return &attribute->GetValue();
  return nullptr;
}

// A missing attribute counts as an empty name.
bool AttributeEquals(const wxXmlNode* node, const wxString& name, const wxString& expected) {
  const wxString* value = FindAttribute(node, name);
  // Looking for an empty catalog or key therefore also finds an element that lacks the attribute.
  return value ? *value == expected : expected.empty();
}

// Stored paths may use Windows separators; a relative one is read with '\'
// as a separator and taken from the program folder.
bool IsAbsolute(const wxString& path) { return path.StartsWith("/"); }

// An absolute path is left alone, because a backslash is an ordinary character in a Linux file
// name.
wxString NormalisePath(const wxString& path) {
  wxString normal = path;
  if (!IsAbsolute(path)) normal.Replace("\\", "/");
  return normal;
}

// Empty while there is no Utils instance; the callers then leave a relative path relative.
wxString ProgramFolder() { return Utils::INSTANCE ? Utils::INSTANCE->GetAppPath() : wxString(); }

// With the program in /opt/app, an empty folder gives /opt/app/Configs, and "Data\User\" becomes
// "Data/User/", then "Data/User", then /opt/app/Data/User.
wxString ResolveFolder(const wxString& folder) {
  if (folder.empty()) {
    const wxString program = ProgramFolder();
    return program.empty() ? wxString() : program + "/Configs";
  }
  wxString resolved = NormalisePath(folder);
  // The length test keeps the root folder "/" from becoming empty.
  if (resolved.length() > 1 && (resolved.EndsWith("/") || resolved.EndsWith("\\"))) resolved.RemoveLast();
  if (!IsAbsolute(resolved) && !ProgramFolder().empty()) resolved = ProgramFolder() + "/" + resolved;
  return resolved;
}

wxString ResolveFile(const wxString& file, const wxString& folder) {
  const wxString name = NormalisePath(file.empty() ? wxString("config.xml") : file);
  if (IsAbsolute(name) || folder.empty()) return name;
  return folder + "/" + name;
}

// SetAttributes does not free the attributes it replaces, so the old list is detached and deleted
// here. The next pointer is read before its owner is deleted.
void DeleteAttributes(wxXmlNode* node) {
  wxXmlAttribute* attribute = node->GetAttributes();
  node->SetAttributes(nullptr);
  while (attribute) {
    wxXmlAttribute* next = attribute->GetNext();
    delete attribute;
    attribute = next;
  }
}

// The node belongs to the caller until it is added to a tree.
wxXmlNode* NewProperty(const wxString& key) {
  wxXmlNode* property = new wxXmlNode(wxXML_ELEMENT_NODE, L"property");
  property->AddAttribute(KeyName(), ToXmlText(key));
  return property;
}

}  // namespace

ConfigXML::ConfigXML(const wxString& file, const wxString& folder)
    : folder_(ResolveFolder(folder)), root_(nullptr) {
  // Uses folder_, which has to be resolved by then.
  file_ = ResolveFile(file, folder_);
  root_ = config::LoadSettingsFile(file_, refused_);
  // From here on root_ is not null, which the look-ups rely on without checking.
  if (!root_) root_ = new wxXmlNode(wxXML_ELEMENT_NODE, kRootName);
}

ConfigXML::~ConfigXML() { delete root_; }

bool ConfigXML::FileRefused() const { return refused_; }

// The first match wins when a catalog occurs twice. Comments and text between the elements are
// skipped.
wxXmlNode* ConfigXML::FindCatalog(wxXmlNode* root, const wxString& catalog) {
  for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && AttributeEquals(child, CatalogName(), catalog)) return child;
  return nullptr;
}

wxXmlNode* ConfigXML::FindKey(wxXmlNode* catalog, const wxString& key) {
  for (wxXmlNode* child = catalog->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && AttributeEquals(child, KeyName(), key)) return child;
  return nullptr;
}

void ConfigXML::CreateCatalog(wxXmlNode* root, const wxString& catalog, const wxString& key, const wxString& value) {
  wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, L"config");
  element->AddAttribute(CatalogName(), ToXmlText(catalog));
  root->AddChild(element);
  CreateKey(element, key, value);
}

void ConfigXML::CreateKey(wxXmlNode* catalog, const wxString& key, const wxString& value) {
  wxXmlNode* property = NewProperty(key);
  property->AddAttribute(ValueName(), ToXmlText(value));
  catalog->AddChild(property);
}

// Replaces the attributes in place, so the property keeps its position in the file. Attributes
// other than key and value are dropped.
void ConfigXML::BuildValue(wxXmlNode* property, const wxString& key, const wxString& value) {
  DeleteAttributes(property);
  property->AddAttribute(KeyName(), ToXmlText(key));
  property->AddAttribute(ValueName(), ToXmlText(value));
}

// Writes to text only on success. A property stored as an array has no value attribute and so
// counts as not found here.
bool ConfigXML::DoGet(const wxString& catalog, const wxString& key, wxString& text) const {
  wxXmlNode* element = FindCatalog(root_, catalog);
  wxXmlNode* property = element ? FindKey(element, key) : nullptr;
  const wxString* value = property ? FindAttribute(property, ValueName()) : nullptr;
  if (!value) return false;
  text = *value;
  return true;
}

wxString ConfigXML::GetString(const wxString& catalog, const wxString& key, const wxString& value) const {
  wxString text;
  return DoGet(catalog, key, text) ? text : value;
}

std::int32_t ConfigXML::GetLong(const wxString& catalog, const wxString& key, std::int32_t value) const {
  wxString text;
  long number = 0;
  // The whole text must be a decimal number, so "12px" gives the default. The range test matters
  // where long has 64 bits: "3000000000" converts but does not fit, and gives the default too.
  if (!DoGet(catalog, key, text) || !text.ToLong(&number, 10) || number < INT32_MIN || number > INT32_MAX) return value;
  return static_cast<std::int32_t>(number);
}

bool ConfigXML::GetBool(const wxString& catalog, const wxString& key, bool value) const {
  // Any number but 0 reads as true. The word "true" is not a number, so it gives the default.
  return GetLong(catalog, key, value ? 1 : 0) != 0;
}

double ConfigXML::GetDouble(const wxString& catalog, const wxString& key, double value) const {
  wxString text;
  double number = 0;
  return DoGet(catalog, key, text) && text.ToDouble(&number) ? number : value;
}

void ConfigXML::Get(const wxString& catalog, const wxString& key, wxArrayString& values) const {
  // Cleared before the look-up, so a missing key yields an empty array and not the caller's old
  // entries.
  values.clear();
  wxXmlNode* element = FindCatalog(root_, catalog);
  wxXmlNode* property = element ? FindKey(element, key) : nullptr;
  if (!property) return;
  for (wxXmlNode* child = property->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE) values.push_back(child->GetNodeContent());
}

bool ConfigXML::SetString(const wxString& catalog, const wxString& key, const wxString& value) {
  wxXmlNode* element = FindCatalog(root_, catalog);
  if (!element) {
    CreateCatalog(root_, catalog, key, value);
  } else if (wxXmlNode* property = FindKey(element, key)) {
    BuildValue(property, key, value);
  } else {
    CreateKey(element, key, value);
  }
  return true;
}

bool ConfigXML::SetLong(const wxString& catalog, const wxString& key, std::int32_t value) {
  return SetString(catalog, key, wxString::Format("%d", value));
}

bool ConfigXML::SetBool(const wxString& catalog, const wxString& key, bool value) {
  return SetLong(catalog, key, value ? 1 : 0);
}

// "%g" in the process's C locale: a German locale stores "0,123457", and
// GetDouble reads it back in the same locale.
bool ConfigXML::SetDouble(const wxString& catalog, const wxString& key, double value) {
  // "%g" keeps six significant digits: 3.14159265 is stored as "3.14159".
  return SetString(catalog, key, wxString::Format("%g", value));
}

bool ConfigXML::Set(const wxString& catalog, const wxString& key, const wxArrayString& values) {
  wxXmlNode* element = FindCatalog(root_, catalog);
  if (!element) {
    element = new wxXmlNode(wxXML_ELEMENT_NODE, L"config");
    element->AddAttribute(CatalogName(), ToXmlText(catalog));
    root_->AddChild(element);
  }
  // Built completely before the old property is touched. An empty array still stores a property,
  // one without children.
  wxXmlNode* property = NewProperty(key);
  wxXmlNode* last = nullptr;
  for (const wxString& entry : values) {
    wxXmlNode* value = new wxXmlNode(wxXML_ELEMENT_NODE, ValueName());
    value->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), ToXmlText(entry)));
    // AddChild walks the list each time; keep the tail for long arrays.
    if (last)
      property->InsertChildAfter(value, last);
    else
      property->AddChild(value);
    last = value;
  }
  // The new property takes the old one's place, so the file keeps its order.
  if (wxXmlNode* old = FindKey(element, key)) {
    // The old node marks the position, so the new one goes in before the old is unlinked.
    // RemoveChild only unlinks, so the node is deleted separately.
    element->InsertChildAfter(property, old);
    element->RemoveChild(old);
    delete old;
  } else {
    element->AddChild(property);
  }
  return true;
}

// Empties the tree in memory; the file changes only at the next Save.
void ConfigXML::Clear() {
  delete root_;
  root_ = new wxXmlNode(wxXML_ELEMENT_NODE, kRootName);
}

void ConfigXML::Clear(const wxString& catalog) {
  // Removes the first catalog of that name; a missing one is no error.
  if (wxXmlNode* element = FindCatalog(root_, catalog)) {
    root_->RemoveChild(element);
    delete element;
  }
}

bool ConfigXML::Save() {
  // The document is written to memory first, so a failure to produce the XML leaves the file on
  // disk untouched.
  wxMemoryOutputStream bytes;
  wxXmlDocument document;
  document.SetVersion("1.0");
  document.SetFileEncoding("UTF-8");
  // The document owns the root from here. It is detached before either return, or the document's
  // destructor would delete the tree that root_ still points to.
  document.SetRoot(root_);
  const bool written = document.Save(bytes, 2);
  document.DetachRoot();  // the tree stays ours whatever happened
  if (!written) return false;
  // The buffer belongs to the stream, and its position after writing is the number of bytes to
  // store.
  const wxStreamBuffer* buffer = bytes.GetOutputStreamBuffer();
  SaveFailure failure;
  if (config::WriteSettingsFile(file_, folder_, buffer->GetBufferStart(), buffer->GetIntPosition(), refused_,
                                failure)) {
    // Forgetting the last failure lets the same trouble be logged again if it returns after a good
    // save.
    failure_ = SaveFailure();
    return true;
  }
  // A store saved again and again into the same trouble (a widget dragged
  // about while its folder is read-only) says so once.
  if (failure.file != failure_.file || failure.reason != failure_.reason) config::LogUnsaved(failure);
  // Stored after the comparison above, which needs the previous failure.
  failure_ = failure;
  return false;
}

// Holds an empty record once a save has succeeded.
const ConfigXML::SaveFailure& ConfigXML::LastSaveFailure() const { return failure_; }

}  // namespace Helvar
