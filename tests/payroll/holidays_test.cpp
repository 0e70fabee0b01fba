// The holiday file CALENDAR.DAT: entries with and without backslashes, a missing, short or
// cut file, and the holiday functions over it.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/payroll/holidays.h"
#include "tests/payroll/payroll_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using app::payroll::HolidayCalendar;
using paytest::day;
using paytest::jd;
using paytest::PayrollTest;

// Three bytes: years since 1980, month, day. 25 March 2024 is 44, 3, 25. One byte for the year
// limits entries to 1980 through 2235.
std::string entry(int y, int m, int d) {
    return std::string{static_cast<char>(y - 1980), static_cast<char>(m), static_cast<char>(d)};
}

TEST(HolidayFile, EntriesWithAndWithoutBackslashes) {
    std::string plain = std::string("HF") + entry(2024, 1, 1) + entry(2024, 3, 25) + entry(2024, 12, 25);
    std::string marked = std::string("HF") + "\\" + entry(2024, 1, 1) + "\\" + entry(2024, 3, 25) + "\\" +
                         entry(2024, 12, 25);
    for (const std::string& contents : {plain, marked}) {
        HolidayCalendar cal = HolidayCalendar::fromBytes(contents);
        EXPECT_TRUE(cal.isHoliday(jd(2024, 1, 1)));
        EXPECT_TRUE(cal.isHoliday(jd(2024, 3, 25)));
        EXPECT_TRUE(cal.isHoliday(jd(2024, 12, 25)));
        EXPECT_FALSE(cal.isHoliday(jd(2024, 3, 26)));
        EXPECT_FALSE(cal.isHoliday(jd(2023, 1, 1)));
        EXPECT_EQ(cal.countBetween(jd(2024, 1, 1), jd(2024, 12, 31)), 3);
        // Moving each end inwards by one day drops 1 January and 25 December, leaving 25 March. A
        // range given backwards, as in the next check, counts 0.
        EXPECT_EQ(cal.countBetween(jd(2024, 1, 2), jd(2024, 12, 24)), 1);
        EXPECT_EQ(cal.countBetween(jd(2024, 12, 31), jd(2024, 1, 1)), 0);
    }
}

TEST(HolidayFile, TheFirstTwoBytesAreSkipped) {
    // The header happens to look like the start of an entry; it must not count.
    std::string contents = entry(2024, 5, 1).substr(0, 2) + "\x01" + entry(2024, 6, 3);
    HolidayCalendar cal = HolidayCalendar::fromBytes(contents);
    EXPECT_FALSE(cal.isHoliday(jd(2024, 5, 1)));
    EXPECT_TRUE(cal.isHoliday(jd(2024, 6, 3)));
}

TEST(HolidayFile, ShortCutAndGarbledFilesGiveWhatTheyHold) {
    const std::string full = "HF" + entry(2024, 1, 1) + "\\" + entry(2024, 7, 20);
    // The first entry is complete at 5 bytes (header 2 + entry 3) and the second at 9, after its
    // backslash. Lengths 6 to 8 cut the second entry, which then counts for nothing while the
    // first stays.
    for (size_t n = 0; n <= full.size(); ++n) {
        HolidayCalendar cal = HolidayCalendar::fromBytes(std::string_view(full).substr(0, n));
        EXPECT_EQ(cal.isHoliday(jd(2024, 1, 1)), n >= 5) << n;
        EXPECT_EQ(cal.isHoliday(jd(2024, 7, 20)), n == full.size()) << n;
    }
    // Bytes that name no date are passed over.
    std::string garbage = "HF" + std::string("\xff\xff\xff\x00\x0d\x20\x2c\x02\x1e", 9) + entry(2030, 2, 28);
    HolidayCalendar cal = HolidayCalendar::fromBytes(garbage);
    EXPECT_TRUE(cal.isHoliday(jd(2030, 2, 28)));
    // The range spans every year an entry can hold, so a date wrongly made from the garbage would
    // raise the count above 1.
    EXPECT_EQ(cal.countBetween(jd(1980, 1, 1), jd(2235, 12, 31)), 1);
}

TEST(HolidayFile, MissingFileMeansNoHolidays) {
    HolidayCalendar cal = HolidayCalendar::load("no_such_folder\\CALENDAR.DAT");
    EXPECT_FALSE(cal.isHoliday(jd(2024, 1, 1)));
    EXPECT_EQ(cal.countBetween(jd(2000, 1, 1), jd(2100, 1, 1)), 0);
}

// Works in a folder of its own, which holds the company folder EMPRESA.
class HolidayFunctions : public PayrollTest {
protected:
    // The current directory belongs to the whole process, so the old one is kept for TearDown;
    // otherwise later tests would run in the scratch folder.
    void SetUp() override {
        PayrollTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::scratchDir());
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        PayrollTest::TearDown();
    }
    // Binary mode matters: in text mode Windows would turn a byte 10, a valid month or day, into
    // two bytes. The temporary stream closes at the end of the statement, so the file is complete
    // before the next call reads it.
    void write(const std::string& contents) {
        std::filesystem::create_directories("EMPRESA");
        std::ofstream("EMPRESA/CALENDAR.DAT", std::ios::binary | std::ios::trunc) << contents;
    }
private:
    std::filesystem::path previous_;
};

TEST_F(HolidayFunctions, ReadTheCompanyFolder) {
    company("Q", "15-03-2024");
    app::setPublic("G_CAMINO", rt::Value::string("EMPRESA\\"));
    // Neither the folder nor the file exists yet, so the functions answer as for a company without
    // holidays.
    EXPECT_FALSE(call("ESDIAF", {day(2024, 3, 25)}).asLogical());
    EXPECT_EQ(call("NDIASFER", {day(2024, 1, 1), day(2024, 12, 31)}).asInt64(), 0);
    EXPECT_EQ(call("NDIAFERM", {rt::Value::integer(3)}).asInt64(), 0);

    // The earlier calls found no file, yet the ones below must see this one: an empty calendar may
    // not be kept from then.
    write("HF\\" + entry(2024, 3, 25) + "\\" + entry(2024, 3, 28) + "\\" + entry(2024, 3, 29) + "\\" +
          entry(2025, 3, 24));
    EXPECT_TRUE(call("ESDIAF", {day(2024, 3, 25)}).asLogical());
    EXPECT_TRUE(call("ESDIAF", {rt::Value::string("28-03-2024")}).asLogical());
    EXPECT_FALSE(call("ESDIAF", {day(2024, 3, 26)}).asLogical());
    EXPECT_EQ(call("NDIASFER", {day(2024, 3, 26), day(2024, 3, 31)}).asInt64(), 2);
    // With no year given, the count is for 2024, the year of the company's date: 25, 28 and 29
    // March. The next two calls reach 2025 through "2025" and through the short form 25.
    EXPECT_EQ(call("NDIAFERM", {rt::Value::integer(3)}).asInt64(), 3);
    EXPECT_EQ(call("NDIAFERM", {rt::Value::string("03"), rt::Value::string("2025")}).asInt64(), 1);
    EXPECT_EQ(call("NDIAFERM", {rt::Value::integer(3), rt::Value::integer(25)}).asInt64(), 1);
    EXPECT_EQ(call("NDIAFERM", {rt::Value::integer(13)}).asInt64(), 0);
}

TEST_F(HolidayFunctions, ALargeFileIsReadUpToItsBound) {
    company("Q", "15-03-2024");
    app::setPublic("G_CAMINO", rt::Value::string("EMPRESA\\"));
    // The zeros name no date, and the one real entry starts past the bound, at byte 2 +
    // kMaxHolidayFileBytes, so it is not seen.
    std::string contents = "HF" + std::string(app::payroll::kMaxHolidayFileBytes, '\0') + entry(2024, 3, 25);
    write(contents);
    EXPECT_FALSE(call("ESDIAF", {day(2024, 3, 25)}).asLogical());
    // Same length, with the entry now in front: an oversized file is still read up to the bound,
    // not rejected, and the equal size must not hide that the contents changed.
    write("HF" + entry(2024, 3, 25) + std::string(app::payroll::kMaxHolidayFileBytes, '\0'));
    EXPECT_TRUE(call("ESDIAF", {day(2024, 3, 25)}).asLogical());
}

}  // namespace
