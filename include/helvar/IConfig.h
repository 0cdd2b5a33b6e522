#pragma once
// Settings over one XML file: values by catalog (section) and key. Every read
// takes the caller's default, returned when the value is missing or does not
// convert. Not reference counted: whoever creates one owns it.
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

namespace Helvar {

class IConfig {
 public:
  virtual bool GetBool(const wxString& catalog, const wxString& key, bool value) const = 0;
  // 32-bit meaning: a stored number outside the signed 32-bit range reads as the default.
  virtual std::int32_t GetLong(const wxString& catalog, const wxString& key, std::int32_t value) const = 0;
  virtual double GetDouble(const wxString& catalog, const wxString& key, double value) const = 0;
  virtual wxString GetString(const wxString& catalog, const wxString& key, const wxString& value) const = 0;
  virtual void Get(const wxString& catalog, const wxString& key, wxArrayString& values) const = 0;
  virtual bool SetBool(const wxString& catalog, const wxString& key, bool value) = 0;
  virtual bool SetLong(const wxString& catalog, const wxString& key, std::int32_t value) = 0;
  virtual bool SetDouble(const wxString& catalog, const wxString& key, double value) = 0;
  virtual bool SetString(const wxString& catalog, const wxString& key, const wxString& value) = 0;
  virtual bool Set(const wxString& catalog, const wxString& key, const wxArrayString& values) = 0;
  virtual void Clear() = 0;
  virtual void Clear(const wxString& catalog) = 0;
  virtual bool Save() = 0;
  virtual ~IConfig() = default;
};

}  // namespace Helvar
