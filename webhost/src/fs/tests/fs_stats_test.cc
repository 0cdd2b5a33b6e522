// Stats objects as script sees them: the constructor's 14 arguments made
// from a crafted stat record, and the object the page's constructor yields.
#include "src/tests/page_fixture.h"

#include "src/environment.h"
#include "src/fs/fs_stats.h"

#include <string>

namespace {

class FsStatsTest : public PageTest {
 protected:
  void SetUp() override {
    page_ = Open("file:///tmp/fs_stats_test.html");
    Run("cvjs");
    environment_ = FindEnvironment(page_);
    ASSERT_NE(nullptr, environment_);
  }

  // Hands the constructor that code evaluates to over as the page's fs
  // module would.
  void UseConstructor(const std::string& code) {
    CefRefPtr<CefV8Value> constructor;
    CefRefPtr<CefV8Exception> exception;
    ASSERT_TRUE(page_->Eval(code, constructor, exception)) << code;
    environment_->set_stats_constructor(constructor);
  }

  // NewStatsObject of record, stored in the page as `made` (undefined when
  // none was made); answers whether one was.
  bool Make(const uv_stat_t& record) {
    CefRefPtr<CefV8Value> made = NewStatsObject(environment_.get(), record);
    page_->GetGlobal()->SetValue("made", made ? made : CefV8Value::CreateUndefined(),
                                 V8_PROPERTY_ATTRIBUTE_NONE);
    return made != nullptr;
  }

  CefRefPtr<CefV8Context> page_;
  CefRefPtr<Environment> environment_;
};

// Fields above 32 bits: the low 32 bits for the small ones, every bit up to
// 2^53 for inode and size; times to whole milliseconds, a time before 1970
// included; the two fields the host has no value for are undefined.
TEST_F(FsStatsTest, TheConstructorGetsTheFourteenFieldsInOrder) {
  UseConstructor("(function Stats() { this.args = Array.prototype.slice.call(arguments); })");
  uv_stat_t record = {};
  record.st_dev = 0x100000005ull;
  record.st_mode = 0100644;
  record.st_nlink = 3;
  record.st_uid = 4000000000u;
  record.st_gid = 0x1FFFFFFFFull;
  record.st_rdev = 0;
  record.st_ino = 9007199254740992ull;
  record.st_size = (1ull << 40) + 1;
  record.st_atim = {1500000000, 999999999};
  record.st_mtim = {-2, 500000000};
  record.st_ctim = {0, 999999};
  record.st_birthtim = {1, 1000000};
  ASSERT_TRUE(Make(record));
  EXPECT_EQ("5 33188 3 4000000000 4294967295 0 undefined 9007199254740992 1099511627777 "
            "undefined 1500000000999 -1500 0 1001",
            Run("made.args.map(String).join(' ')"));
  EXPECT_EQ("14", Run("String(made.args.length)"));
}

// The object is made as the construct helper makes it: the constructor's
// prototype as it is at the time, or the object the constructor returns.
TEST_F(FsStatsTest, TheObjectIsTheConstructorsInstanceOrWhatItReturns) {
  uv_stat_t record = {};
  record.st_mode = 040755;
  UseConstructor("var Stats = function Stats(dev, mode) { this.mode = mode; }; Stats");
  ASSERT_TRUE(Make(record));
  EXPECT_EQ("true", Run("Object.getPrototypeOf(made) === Stats.prototype && "
                        "made.constructor === Stats && made instanceof Stats && "
                        "Object.keys(made).join() === 'mode' && made.mode === 16877"));
  Run("Stats.prototype = { isDirectory: function() { return this.mode === 16877; } };");
  ASSERT_TRUE(Make(record));
  EXPECT_EQ("true", Run("made.isDirectory()"));
  UseConstructor("(function() { return { replaced: true }; })");
  ASSERT_TRUE(Make(record));
  EXPECT_EQ("true", Run("made.replaced === true"));
  UseConstructor("(function() { this.kept = true; return 42; })");
  ASSERT_TRUE(Make(record));
  EXPECT_EQ("true", Run("made.kept === true"));
}

TEST_F(FsStatsTest, NothingIsMadeWithoutAConstructorOrWhenItThrows) {
  const uv_stat_t record = {};
  environment_->set_stats_constructor(nullptr);
  EXPECT_FALSE(Make(record));
  EXPECT_FALSE(NewStatsObject(nullptr, record));
  UseConstructor("(function() { throw new Error('no stats'); })");
  EXPECT_FALSE(Make(record));
  EXPECT_EQ("undefined", Run("typeof made"));
}

}  // namespace
