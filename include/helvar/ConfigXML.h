#pragma once
// Settings over one XML file in memory: "configuration" holds "config"
// elements (attribute "catalog") holding "property" elements (attributes
// "key" and "value", or "value" child elements for arrays). Nothing reaches
// the disk until Save, which replaces the file atomically. Used from one
// thread; never changes the working directory.
#include <cstdint>

#include "helvar/IConfig.h"
#include "helvar/helvar_export.h"

class wxXmlNode;

namespace Helvar {

class HELVAR_EXPORT ConfigXML : public IConfig {
 public:
  // `file` defaults to "config.xml" and is relative to `folder`; `folder`
  // defaults to the program's "Configs" folder, and a relative folder is
  // taken from the program folder. A missing or unreadable file gives an
  // empty configuration.
  ConfigXML(const wxString& file, const wxString& folder);
  ~ConfigXML() override;
  ConfigXML(const ConfigXML&) = delete;
  ConfigXML& operator=(const ConfigXML&) = delete;

  bool GetBool(const wxString& catalog, const wxString& key, bool value) const override;
  std::int32_t GetLong(const wxString& catalog, const wxString& key, std::int32_t value) const override;
  double GetDouble(const wxString& catalog, const wxString& key, double value) const override;
  wxString GetString(const wxString& catalog, const wxString& key, const wxString& value) const override;
  void Get(const wxString& catalog, const wxString& key, wxArrayString& values) const override;
  bool SetBool(const wxString& catalog, const wxString& key, bool value) override;
  bool SetLong(const wxString& catalog, const wxString& key, std::int32_t value) override;
  bool SetDouble(const wxString& catalog, const wxString& key, double value) override;
  bool SetString(const wxString& catalog, const wxString& key, const wxString& value) override;
  bool Set(const wxString& catalog, const wxString& key, const wxArrayString& values) override;
  void Clear() override;
  void Clear(const wxString& catalog) override;
  // Creates the folder (one level) when missing; false when it cannot be
  // created or the file cannot be replaced, which leaves the old file as it was
  // and logs the file and the reason (once while the same failure repeats).
  // A symbolic link at the file's place is written through: the file it
  // leads to gets the new bytes and the link stays.
  // Before the first write over a file that was refused at load, its bytes
  // are copied beside it ("<name>.broken-<time>", logged); when that copy
  // cannot be made nothing is written.
  bool Save() override;

  // Why a Save failed: the file it could not write (for a link, the file
  // the link leads to) and the system's reason ("Permission denied").
  struct SaveFailure {
    wxString file;
    wxString reason;
  };
  // The failure of the last Save; empty after one that succeeded.
  const SaveFailure& LastSaveFailure() const;

  // True while the file exists but was refused at load (it does not parse,
  // or is too large or deep), so the store holds none of it; it ends once
  // a Save has kept the file's bytes.
  bool FileRefused() const;

 private:
  static wxXmlNode* FindCatalog(wxXmlNode* root, const wxString& catalog);
  static wxXmlNode* FindKey(wxXmlNode* catalog, const wxString& key);
  static void CreateCatalog(wxXmlNode* root, const wxString& catalog, const wxString& key, const wxString& value);
  static void CreateKey(wxXmlNode* catalog, const wxString& key, const wxString& value);
  static void BuildValue(wxXmlNode* property, const wxString& key, const wxString& value);
  // The stored text of a single value; false when there is none.
  bool DoGet(const wxString& catalog, const wxString& key, wxString& text) const;

  wxString file_;    // absolute unless no program folder is known
  wxString folder_;
  wxXmlNode* root_;  // owned; never null
  bool refused_ = false;
  SaveFailure failure_;
};

}  // namespace Helvar
