// What the picker reads of a data item and how it prints it, without a
// display: every value type and width, the inverted reading, hostile
// buffers, the update interval both ways and the relay of late results.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/log/tests/StdoutCapture.h"
#include "dialogs/datapicker/DataReading.h"
#include "dialogs/datapicker/ResultRelay.h"
#include "dialogs/datapicker/UpdateInterval.h"
#include "dialogs/datapicker/tests/FakeData.h"
#include "helvar/Log.h"

namespace Helvar {
namespace {

using picker::ValueText;
using test::Bytes;
using test::FakeData;
using test::FakeValue;

// The text of one value for a reading; nothing when it is not printed.
std::optional<std::string> Printed(const FakeValue& value, std::uint32_t reading = picker::CURRENT) {
  // ValueText fills a string of the helper's own, so the text outlives the item, which must not be
  // used after Release.
  auto* data = new FakeData(UID{}, L"item", {value});
  wxString text;
  const bool printed = ValueText(*data, 0, reading, text);
  data->Release();
  if (!printed) return std::nullopt;
  return text.utf8_string();
}

// Leaves maximum and minimum empty, which the fake answers as no reading; a test that needs a
// range adds them itself.
FakeValue Number(std::uint32_t type, std::vector<unsigned char> bytes) {
  FakeValue value;
  value.type = type;
  value.current = std::move(bytes);
  return value;
}

// The byte count matters as much as the type number: type 1 is read at 1, 2, 4 and 8 bytes, and a
// width that fits no number of that type must print nothing instead of a guess.
TEST(PickerPrint, EachTypeAndWidth) {
  struct Row {
    const char* what;
    FakeValue value;
    std::optional<std::string> shown;
  };
  const std::vector<unsigned char> threeBytes = {1, 2, 3};
  FakeValue text;
  text.type = DATA_TYPE::TEXT;
  text.text = L"12:30 \u00e9";
  // Bit 40 of the boolean row lies outside the low four bytes, so a reader that looked at only 32
  // bits would print false. The float rows expect two decimals for 2.5 but none for 3.0 or
  // -12.004.
  const Row rows[] = {
      {"signed, 1 byte", Number(1, Bytes<std::int8_t>(-1)), "-1"},
      {"signed, 2 bytes", Number(1, Bytes<std::int16_t>(-300)), "-300"},
      {"signed, 4 bytes", Number(1, Bytes<std::int32_t>(-1)), "-1"},
      {"signed, 8 bytes", Number(1, Bytes(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808"},
      {"signed, 3 bytes", Number(1, threeBytes), std::nullopt},
      {"type 5, 1 byte", Number(5, Bytes<std::uint8_t>(0xFF)), "-1"},
      {"type 5, 8 bytes", Number(5, Bytes<std::int64_t>(42)), "42"},
      {"unsigned, 4 bytes", Number(2, Bytes<std::uint32_t>(0xFFFFFFFF)), "4294967295"},
      {"unsigned, 8 bytes", Number(2, Bytes(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615"},
      {"float, 4 bytes", Number(3, Bytes(2.5f)), "2.50"},
      {"float, 8 bytes", Number(3, Bytes(3.0)), "3"},
      {"float, 8 bytes, negative", Number(3, Bytes(-12.004)), "-12"},
      {"float, 2 bytes", Number(3, Bytes<std::uint16_t>(1)), std::nullopt},
      {"boolean, zero", Number(4, Bytes<std::uint8_t>(0)), "false"},
      {"boolean, a high bit", Number(4, Bytes<std::uint64_t>(1ull << 40)), "true"},
      {"character, wide", Number(101, Bytes<wchar_t>(L'Z')), "Z"},
      {"character, 16 bits", Number(101, Bytes<std::uint16_t>(0xE9)), "\u00e9"},
      {"character, outside Unicode", Number(101, Bytes<std::uint32_t>(0x110000)), std::nullopt},
      {"character, a surrogate", Number(101, Bytes<std::uint16_t>(0xD800)), std::nullopt},
      {"text", text, "12:30 \u00e9"},
      {"type 55", Number(55, Bytes<std::int32_t>(1)), std::nullopt},
      {"type 300", Number(300, Bytes<std::int32_t>(1)), std::nullopt},
      {"no reading", Number(1, {}), std::nullopt},
  };
  // Optionals are compared, so a value that is not printed differs from one printed as an empty
  // text.
  for (const Row& row : rows) EXPECT_EQ(Printed(row.value), row.shown) << row.what;
}

TEST(PickerPrint, ReadingsAndTheInvertedValue) {
  // The width of each reading follows from the argument's C++ type: 30u and 0.5f give four bytes,
  // 0.25 gives eight. All three arguments of a call therefore need the same type.
  const auto ranged = [](std::uint32_t type, auto current, auto minimum, auto maximum) {
    FakeValue value = Number(type, Bytes(current));
    value.minimum = Bytes(minimum);
    value.maximum = Bytes(maximum);
    return value;
  };
  // The inverted value is maximum - current + minimum: 100 - 30 + 0 = 70 here, and 100 - 30 + 10 =
  // 80 in the next line.
  EXPECT_EQ(Printed(ranged(2, 30u, 0u, 100u), picker::INVERTED), "70");
  EXPECT_EQ(Printed(ranged(2, 30u, 10u, 100u), picker::INVERTED), "80");
  EXPECT_EQ(Printed(ranged(2, 30u, 10u, 100u), picker::MAXIMUM), "100");
  EXPECT_EQ(Printed(ranged(2, 30u, 10u, 100u), picker::MINIMUM), "10");
  EXPECT_EQ(Printed(ranged(3, 0.5f, 0.0f, 2.0f), picker::INVERTED), "1.50");
  // The result may lie outside the range when the current value does: 2.0 - 0.25 + 1.0 = 2.75,
  // above the maximum of 2.0, and it is not clamped.
  EXPECT_EQ(Printed(ranged(3, 0.25, 1.0, 2.0), picker::INVERTED), "2.75");
  // Unsigned arithmetic wraps: 3 - 5 + 0.
  EXPECT_EQ(Printed(ranged(2, std::uint64_t{5}, std::uint64_t{0}, std::uint64_t{3}), picker::INVERTED),
            "18446744073709551614");
  FakeValue unbounded = Number(2, Bytes(30u));
  EXPECT_EQ(Printed(unbounded, picker::INVERTED), std::nullopt) << "no maximum";
  EXPECT_EQ(Printed(unbounded, 4), std::nullopt) << "no such reading";
  FakeValue text;
  text.type = DATA_TYPE::TEXT;
  text.text = L"same";
  EXPECT_EQ(Printed(text, picker::INVERTED), "same") << "a text ignores the reading";
}

TEST(PickerHostile, BuffersAreReadWithinTheirSize) {
  // Eight real bytes with a claimed 64: the fake writes only the eight, so trusting its answer
  // would mean reading bytes nobody wrote.
  FakeValue oversized = Number(1, Bytes<std::int64_t>(-7));
  oversized.reportedSize = 64;
  EXPECT_EQ(Printed(oversized), "-7") << "a size beyond the buffer counts as the buffer";

  // The whole buffer is filled with T and no closing zero, so the reader has to set the end itself
  // instead of searching for one.
  FakeValue endless;
  endless.type = DATA_TYPE::TEXT;
  endless.fillsBuffer = true;
  EXPECT_EQ(Printed(endless), std::string(255, 'T'));

  auto* data = new FakeData(UID{}, L"", {FakeValue{}, FakeValue{}, FakeValue{}});
  data->nameFillsBuffer = true;
  // The callback gets the buffer's size in characters and answers the count written. Here that
  // count is the full size, and one character must still be given up for the end.
  const auto name = picker::AskText([&](std::size_t n, wchar_t* buf) { return data->GetName(n, buf); });
  ASSERT_TRUE(name);
  EXPECT_EQ(name->size(), picker::kTextBuffer - 1);

  // The explicit length of 6 keeps the inner zeros; built from the bare literal, the string would
  // stop after the percent sign. The empty entry at the end closes the list.
  data->values[0].units = std::wstring(L"%\0MB\0\0", 6);
  const auto units = picker::ReadUnitList(*data, 0);
  ASSERT_TRUE(units);
  EXPECT_EQ(*units, (std::vector<wxString>{"%", "MB"}));
  // Units without end: every one that begins inside the buffer, the last cut.
  for (int i = 0; i < 100; ++i) data->values[1].units += std::wstring(L"abc\0", 4);
  const auto cut = picker::ReadUnitList(*data, 1);
  ASSERT_TRUE(cut);
  // Each entry takes four characters with its zero, so 63 whole ones fill 252. The 64th begins at
  // 252 and keeps only two of its letters.
  EXPECT_EQ(cut->size(), 64u);
  EXPECT_EQ(cut->back(), "ab");
  EXPECT_FALSE(picker::ReadUnitList(*data, 2)) << "no list";

  data->values[0].updateText = L"%H:%M";
  data->values[0].invokeText = L"open";
  // Kind 1 asks for the update text and kind 2 for the invoke text; the item at index 1 has
  // neither, so its reading must be empty.
  EXPECT_EQ(picker::ReadExtraText(*data, 0, 1), wxString("%H:%M"));
  EXPECT_EQ(picker::ReadExtraText(*data, 0, 2), wxString("open"));
  EXPECT_FALSE(picker::ReadExtraText(*data, 1, 1));
  // The fake answers this length of 1048576 even when handed a buffer, and writes nothing there,
  // so the limit has to be checked before the text is fetched.
  data->values[2].claimedTextLength = 1u << 20;
  EXPECT_EQ(picker::ExtraTextLength(*data, 2, 1), 0u) << "a length above 64 Ki is none";
  EXPECT_FALSE(picker::ReadExtraText(*data, 2, 1));
  data->Release();
}

TEST(PickerInterval, ShownInTheLargestWholeUnit) {
  struct Row {
    std::uint32_t ms;
    std::uint32_t number;
    picker::IntervalUnit unit;
  };
  // The remainder is dropped, not rounded: 90000 ms are one and a half minutes and show as 1, and
  // 4294967294 ms are about 49.7 days and show as 49.
  const Row rows[] = {{0, 0, picker::MILLISECONDS},  {999, 999, picker::MILLISECONDS}, {1500, 1, picker::SECONDS},
                      {90000, 1, picker::MINUTES},   {3600000, 1, picker::HOURS},     {259200000, 3, picker::DAYS},
                      {0xFFFFFFFE, 49, picker::DAYS}};
  for (const Row& row : rows) {
    const picker::ShownInterval shown = picker::ShowInterval(row.ms);
    EXPECT_EQ(shown.number, row.number) << row.ms;
    EXPECT_EQ(shown.unit, row.unit) << row.ms;
  }
}

TEST(PickerInterval, StoredInMillisecondsAndClamped) {
  struct Row {
    const char* number;
    int unit;
    std::int32_t ms;
  };
  // 24 days are 2073600000 ms and still fit a signed 32-bit number. Text that is no number and
  // negative numbers give 0, and a missing unit choice counts as milliseconds.
  const Row rows[] = {{"90000", picker::MILLISECONDS, 90000}, {"2", picker::MINUTES, 120000},
                      {"3", picker::HOURS, 10800000},          {"24", picker::DAYS, 2073600000},
                      {"abc", picker::SECONDS, 0},             {"-5", picker::SECONDS, 0},
                      {"7", wxNOT_FOUND, 7}};
  for (const Row& row : rows) EXPECT_EQ(picker::IntervalOf(row.number, row.unit), row.ms) << row.number;

  // The level must let warnings through and the capture must be running before the two calls
  // below, or their messages would not be found.
  Log::GetInstance().SetLogLevel(LOG::WARNING);
  StdoutCapture log;
  // 25 x 86400000 is 2160000000, just above the largest signed 32-bit value of 2147483647, so the
  // result is held there instead of wrapping to a negative interval.
  EXPECT_EQ(picker::IntervalOf("25", picker::DAYS), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(picker::IntervalOf("65535", picker::HOURS), std::numeric_limits<std::int32_t>::max());
  const std::string text = log.Text();
  EXPECT_NE(text.find("Update interval 25 x 86400000 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("Update interval 65535 x 3600000 ms"), std::string::npos) << text;
}

// Counts the events that reach it, which lets the test tell a forwarded result from one the relay
// answered itself.
class RecordingTarget final : public UncountedEventHandler {
 public:
  HLVRESULT HandleEvent(Event&) override {
    ++calls;
    return S_OK;
  }
  int calls = 0;
};

TEST(PickerLate, TheRelayForgetsThePickerButLivesOnForQueuedResults) {
  RecordingTarget target;
  picker::ResultRelay* relay = picker::ResultRelay::Create(target);
  ASSERT_NE(relay, nullptr);
  // The same event is sent before and after Forget, so a different answer can only come from the
  // relay's state.
  DataEvent result(nullptr, S_OK, 0);
  EXPECT_EQ(relay->HandleEvent(result), S_OK);
  EXPECT_EQ(target.calls, 1);

  // A record queued meanwhile holds its own reference.
  relay->AddRef();
  // Forget cuts the link to the target while the relay itself stays alive: the count goes from 2
  // to 1 with the next Release, and only the last one ends it.
  relay->Forget();
  EXPECT_EQ(relay->Release(), 1u) << "the picker's reference";
  EXPECT_EQ(relay->HandleEvent(result), S_FALSE) << "a late result";
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(relay->Release(), 0u);
}

}  // namespace
}  // namespace Helvar
