/*
 * Keeps settings as text in one map whose key is a pair of strings. The bool, long and string
 * setters write that text and the matching getters read it back, giving the caller's default when
 * there is no entry. Doubles and string arrays are not stored: their setters return false,
 * GetDouble gives the default and Get leaves the array as it was.
 */
#pragma once
// Settings held in memory: what a settings file would hold, without the file.
#include <map>
#include <utility>

#include "helvar/IConfig.h"

namespace Helvar::test {

class MemoryConfig : public IConfig {
 public:
  bool GetBool(const wxString& c, const wxString& k, bool v) const override {
    auto it = values_.find({c, k});
    // Only the exact text "1" is true: a stored "true" or an empty string reads as false, not as
    // the default.
    return it == values_.end() ? v : it->second == L"1";
  }
  std::int32_t GetLong(const wxString& c, const wxString& k, std::int32_t v) const override {
    auto it = values_.find({c, k});
    long number = 0;
    // Text that does not parse as a number gives v, just as a missing entry does.
    return it != values_.end() && it->second.ToLong(&number) ? static_cast<std::int32_t>(number) : v;
  }
  double GetDouble(const wxString&, const wxString&, double v) const override { return v; }
  wxString GetString(const wxString& c, const wxString& k, const wxString& v) const override {
    auto it = values_.find({c, k});
    return it == values_.end() ? v : it->second;
  }
  void Get(const wxString&, const wxString&, wxArrayString&) const override {}
  bool SetBool(const wxString& c, const wxString& k, bool v) override {
    values_[{c, k}] = v ? L"1" : L"0";
    return true;
  }
  bool SetLong(const wxString& c, const wxString& k, std::int32_t v) override {
    values_[{c, k}] = wxString::Format(L"%d", v);
    return true;
  }
  bool SetDouble(const wxString&, const wxString&, double) override { return false; }
  bool SetString(const wxString& c, const wxString& k, const wxString& v) override {
    values_[{c, k}] = v;
    return true;
  }
  bool Set(const wxString&, const wxString&, const wxArrayString&) override { return false; }
  void Clear() override { values_.clear(); }
  void Clear(const wxString&) override {}
  bool Save() override { return true; }

 private:
  std::map<std::pair<wxString, wxString>, wxString> values_;
};

}  // namespace Helvar::test
