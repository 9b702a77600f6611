// Time zone offsets from the system's tz database, and the reader of its compiled zone files.
#include "platform/zones/zone_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using platform::ZoneFailure;

// The instant of a UTC date and time.
std::time_t Utc(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return timegm(&parts);
}

std::string OffsetOf(const std::string& zone, std::time_t when, const char* folder) {
    long offset = 0;
    ZoneFailure why;
    if (!platform::ZoneOffsetAt(zone, when, &offset, &why, folder))
        return "failed: " + why.sentence;
    return std::to_string(offset);
}

// The zones that change at half past the hour, in the half hour after each change, and far
// enough ahead that the file's table has ended and its footer's rule speaks.
TEST(ZoneOffsetAt, GivesTheZonesOffsetOnEitherSideOfAChange) {
    const struct {
        const char* name;
        const char* zone;
        std::time_t when;
        long offset;
    } cases[] = {
        // St John's: summer time from 02:00 NST (05:30 UTC) on the second Sunday of March to
        // 02:00 NDT (04:30 UTC) on the first Sunday of November.
        {"StJohnsBefore", "America/St_Johns", Utc(2027, 3, 14, 5, 29), -12600},
        {"StJohnsAtTheChange", "America/St_Johns", Utc(2027, 3, 14, 5, 30), -9000},
        {"StJohnsAMinuteAfter", "America/St_Johns", Utc(2027, 3, 14, 5, 31), -9000},
        {"StJohnsBackInNovember", "America/St_Johns", Utc(2027, 11, 7, 4, 45), -12600},
        {"StJohnsByTheRule", "America/St_Johns", Utc(2045, 3, 12, 5, 45), -9000},
        {"ByALinksName", "Canada/Newfoundland", Utc(2027, 3, 14, 5, 45), -9000},
        // Lord Howe: half an hour of summer time from 02:00 (+10:30) on the first Sunday of
        // October to 02:00 (+11) on the first Sunday of April.
        {"LordHoweBefore", "Australia/Lord_Howe", Utc(2027, 10, 2, 15, 29), 37800},
        {"LordHoweAfter", "Australia/Lord_Howe", Utc(2027, 10, 2, 15, 31), 39600},
        {"LordHoweInApril", "Australia/Lord_Howe", Utc(2027, 4, 3, 15, 1), 37800},
        {"LordHoweByTheRule", "Australia/Lord_Howe", Utc(2045, 9, 30, 15, 45), 39600},
        {"LordHoweByTheRuleOverNewYear", "Australia/Lord_Howe", Utc(2045, 12, 31, 23, 0), 39600},
        // Dublin's winter is its "summer" time, an hour behind its standard.
        {"DublinInWinterByTheRule", "Europe/Dublin", Utc(2045, 1, 15, 12, 0), 0},
        {"DublinInSummerByTheRule", "Europe/Dublin", Utc(2045, 7, 15, 12, 0), 3600},
        {"NoSummerTime", "Asia/Kolkata", Utc(2027, 7, 1, 0, 0), 19800},
        {"WithoutTransitions", "Etc/GMT+5", Utc(2027, 7, 1, 0, 0), -18000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OffsetOf(c.zone, c.when, platform::kZoneFolder), std::to_string(c.offset));
    }
}

// A name that the database's list does not hold is never opened as a file, though one stands
// there.
TEST(ZoneOffsetAt, TakesOnlyTheNamesOfItsList) {
    const std::time_t when = Utc(2027, 1, 4, 9, 24);
    for (const char* zone :
         {"posix/Europe/Berlin", "right/Europe/Berlin", "../zoneinfo/Europe/Berlin",
          "/etc/localtime", "Europe", "zone1970.tab", "", "Mars/Olympus", "europe/berlin"}) {
        SCOPED_TRACE(zone);
        EXPECT_EQ(OffsetOf(zone, when, platform::kZoneFolder),
                  std::string("failed: the time zone ") + zone +
                      " is not in /usr/share/zoneinfo/tzdata.zi");
    }
    // In a list, a zone's name is its second field, a link's its third: a target alone is no
    // link's name.
    const std::string list =
        "# version 2025b\nR E 1981 ma - Mar lastSu 1u 1 S\nZ Europe/Berlin 0:53:28 - LMT 1893 Ap\n"
        "L Europe/Berlin Arctic/Longyearbyen\nL Europe/Zurich Europe/Busingen";
    EXPECT_TRUE(platform::ZoneListNames(list, "Europe/Berlin"));
    EXPECT_TRUE(platform::ZoneListNames(list, "Arctic/Longyearbyen"));
    EXPECT_TRUE(platform::ZoneListNames(list, "Europe/Busingen"));
    EXPECT_FALSE(platform::ZoneListNames(list, "Europe/Zurich"));
    EXPECT_FALSE(platform::ZoneListNames(list, "E"));
    EXPECT_FALSE(platform::ZoneListNames(list, "0:53:28"));
    EXPECT_FALSE(platform::ZoneListNames(list, "Europe/Berli"));

    testing_support::ScopedTempDir dir;
    EXPECT_EQ(OffsetOf("Europe/Berlin", when, dir.path().c_str()),
              "failed: " + dir.File("tzdata.zi") + " could not be read: No such file or directory");
    ASSERT_TRUE(testing_support::WriteBytes(dir.File("tzdata.zi"), list));
    EXPECT_EQ(
        OffsetOf("Europe/Berlin", when, dir.path().c_str()),
        "failed: " + dir.File("Europe/Berlin") + " could not be read: No such file or directory");
}

// A compiled zone file of version 2: the 32-bit block (which readers of version 2 pass over),
// then the 64-bit one and the footer.
struct ZoneFile {
    std::vector<std::int64_t> times;
    std::vector<unsigned char> indices;
    std::vector<std::int32_t> offsets;  // one type each
    std::string footer;
    char version = '2';
};

void Put(std::string* out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) *out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Its bytes; `firstBlockOnly` for a file of version 1.
std::string Bytes(const ZoneFile& file, bool firstBlockOnly = false) {
    auto block = [&file](int width) {
        std::string out = "TZif";
        out += file.version;
        out += std::string(15, '\0');
        for (std::size_t count : {std::size_t{0}, std::size_t{0}, std::size_t{0}, file.times.size(),
                                  file.offsets.size(), std::size_t{4}}) {
            Put(&out, count, 4);
        }
        for (std::int64_t t : file.times) Put(&out, static_cast<std::uint64_t>(t), width);
        for (unsigned char i : file.indices) out += static_cast<char>(i);
        for (std::int32_t offset : file.offsets) {
            Put(&out, static_cast<std::uint32_t>(offset), 4);
            out += std::string(2, '\0');
        }
        return out + std::string(4, '\0');  // its names, which are not read
    };
    if (firstBlockOnly) return block(4);
    return block(4) + block(8) + "\n" + file.footer + "\n";
}

std::string FileOffset(const std::string& bytes, std::time_t when) {
    long offset = 0;
    ZoneFailure why;
    if (!platform::ZoneFileOffsetAt(bytes, when, &offset, &why)) return "failed: " + why.sentence;
    return std::to_string(offset);
}

TEST(ZoneFileOffsetAt, ReadsTheTableThenTheRule) {
    // +01:00 until 2000, +02:00 until 2020; then New Zealand's rule: +12 in winter, +13 in summer
    // from the last Sunday of September at 02:00 to the first Sunday of April at 03:00.
    const std::time_t y2000 = Utc(2000, 1, 1, 0, 0), y2020 = Utc(2020, 1, 1, 0, 0);
    ZoneFile file{{y2000, y2020}, {1, 2}, {3600, 7200, 43200}, "NZST-12NZDT,M9.5.0,M4.1.0/3"};
    const std::string bytes = Bytes(file);
    const struct {
        const char* name;
        std::time_t when;
        const char* offset;
    } cases[] = {
        {"BeforeTheFirst", y2000 - 1, "3600"},
        {"AtATransition", y2000, "7200"},
        {"BetweenTransitions", y2020 - 1, "7200"},
        // 2027-09-26 02:00 NZST is 09-25 14:00 UTC; 2027-04-04 03:00 NZDT is 04-03 14:00 UTC.
        {"RuleBeforeSummer", Utc(2027, 9, 25, 13, 59), "43200"},
        {"RuleInSummer", Utc(2027, 9, 25, 14, 0), "46800"},
        {"RuleSummerOverNewYear", Utc(2027, 12, 31, 12, 0), "46800"},
        {"RuleLastOfSummer", Utc(2027, 4, 3, 13, 59), "46800"},
        {"RuleAfterSummer", Utc(2027, 4, 3, 14, 0), "43200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileOffset(bytes, c.when), c.offset);
    }

    // The rule's other forms of day and time: "J60" is 1 March in any year, "59" 29 February in
    // a leap year; the summer offset given; times with minutes, and past 24 hours.
    const std::time_t after = Utc(2028, 3, 1, 12, 0);
    const struct {
        const char* footer;
        std::time_t when;
        const char* offset;
    } rules[] = {
        {"<-03>3<-02>,J60/0,J300", Utc(2028, 3, 1, 2, 59), "-10800"},
        {"<-03>3<-02>,J60/0,J300", Utc(2028, 3, 1, 3, 0), "-7200"},
        {"<-03>3<-02>,59/0,300", Utc(2028, 2, 29, 3, 0), "-7200"},
        {"<-03>3<-02>,59/0,300", Utc(2028, 2, 29, 2, 59), "-10800"},
        // 2028-03-12 02:30 at +05:30.
        {"<+0530>-5:30<+0630>-6:30,M3.2.0/2:30,M11.1.0", Utc(2028, 3, 11, 20, 59), "19800"},
        {"<+0530>-5:30<+0630>-6:30,M3.2.0/2:30,M11.1.0", Utc(2028, 3, 11, 21, 0), "23400"},
        // Summer all year: from day 0 at 00:00 to 25:00 of the last day.
        {"EST5EDT,0/0,J365/25", after, "-14400"},
        {"EST5EDT,0/0,J365/25", Utc(2028, 12, 31, 23, 59), "-14400"},
        {"UTC0", after, "0"},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.footer);
        file.footer = r.footer;
        EXPECT_EQ(FileOffset(Bytes(file), r.when), r.offset);
    }
    // Without transitions, the footer's rule from the first.
    ZoneFile ruled{{}, {}, {3600}, "CET-1CEST,M3.5.0,M10.5.0/3"};
    EXPECT_EQ(FileOffset(Bytes(ruled), Utc(1990, 7, 1, 0, 0)), "7200");
    EXPECT_EQ(FileOffset(Bytes(ruled), Utc(1990, 1, 1, 0, 0)), "3600");
    // Without a footer, the last transition's type stays.
    file.footer = "";
    EXPECT_EQ(FileOffset(Bytes(file), after), "43200");
    // Version 1: the 32-bit block alone, with no footer.
    ZoneFile first{{y2000}, {1}, {3600, 7200}, ""};
    first.version = '\0';
    EXPECT_EQ(FileOffset(Bytes(first, true), y2000 + 1), "7200");
    EXPECT_EQ(FileOffset(Bytes(first, true), y2000 - 1), "3600");
}

TEST(ZoneFileOffsetAt, RefusesWhatIsNoZoneFile) {
    const std::time_t y2000 = Utc(2000, 1, 1, 0, 0);
    const std::time_t later = Utc(2027, 1, 1, 0, 0);
    const ZoneFile good{{y2000}, {1}, {3600, 7200}, "CET-1CEST,M3.5.0,M10.5.0/3"};
    const std::string form = "failed: it is no compiled zone file of the form RFC 8536 gives";
    const std::string rule =
        "failed: its rule for the years after its table is not of POSIX's TZ "
        "form";
    auto with = [&good](auto change) {
        ZoneFile file = good;
        change(&file);
        return Bytes(file);
    };
    const std::string bytes = Bytes(good);
    const struct {
        const char* name;
        std::string bytes;
        std::string result;
    } cases[] = {
        {"Good", bytes, "3600"},
        {"Empty", "", form},
        {"NoMagic", "TZip" + bytes.substr(4), form},
        {"CutInTheFirstBlock", bytes.substr(0, 50), form},
        {"CutInTheSecondHeader", bytes.substr(0, bytes.size() / 2 + 10), form},
        {"CutInTheSecondBlock", bytes.substr(0, bytes.size() - 40), form},
        {"NoFooter", bytes.substr(0, bytes.rfind('\n', bytes.size() - 2)), form},
        {"FooterNotEnded", bytes.substr(0, bytes.size() - 1), form},
        {"NoTypes", with([](ZoneFile* f) {
             f->offsets.clear();
             f->indices = {0};
         }),
         form},
        {"ATypeBeyondThem", with([](ZoneFile* f) { f->indices = {2}; }), form},
        {"TimesOutOfOrder", with([y2000](ZoneFile* f) {
             f->times = {y2000, y2000};
             f->indices = {1, 0};
         }),
         form},
        {"OffsetBeyondADay", with([](ZoneFile* f) { f->offsets[1] = 27 * 3600; }), form},
        {"RuleWithoutDates", with([](ZoneFile* f) { f->footer = "CET-1CEST"; }), rule},
        {"RuleShortName", with([](ZoneFile* f) { f->footer = "CE-1"; }), rule},
        {"RuleUnclosedName", with([](ZoneFile* f) { f->footer = "<+01-1"; }), rule},
        {"RuleShortQuotedName", with([](ZoneFile* f) { f->footer = "<+1>-1"; }), rule},
        {"RuleNoWeek", with([](ZoneFile* f) { f->footer = "CET-1CEST,M3.0.0,M10.5.0/3"; }), rule},
        {"RuleMonth13", with([](ZoneFile* f) { f->footer = "CET-1CEST,M13.5.0,M10.5.0/3"; }), rule},
        {"RuleWeekday7", with([](ZoneFile* f) { f->footer = "CET-1CEST,M3.5.7,M10.5.0/3"; }), rule},
        {"RuleJulian0", with([](ZoneFile* f) { f->footer = "CET-1CEST,J0,J300"; }), rule},
        {"RuleDay366", with([](ZoneFile* f) { f->footer = "CET-1CEST,0,366"; }), rule},
        {"RuleTimeBeyond", with([](ZoneFile* f) { f->footer = "CET-1CEST,M3.5.0/168,M10.5.0"; }),
         rule},
        {"RuleMinutes60", with([](ZoneFile* f) { f->footer = "CET-1:60"; }), rule},
        {"RuleOffsetBeyond", with([](ZoneFile* f) { f->footer = "CET-25"; }), rule},
        {"RuleTrailing", with([](ZoneFile* f) { f->footer = "CET-1CEST,M3.5.0,M10.5.0/3x"; }),
         rule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileOffset(c.bytes, later), c.result);
    }
}

// Every half hour of years in the table and of years after it, against the C library's reading
// of the same files.
TEST(ZoneFileOffsetAt, AgreesWithTheCLibrary) {
    const char* const saved = std::getenv("TZ");
    const std::string before = saved != nullptr ? saved : "";
    for (const char* zone : {"America/St_Johns", "Australia/Lord_Howe", "Europe/Dublin",
                             "America/Sao_Paulo", "Pacific/Chatham", "Antarctica/Troll",
                             "America/Nuuk", "Africa/Casablanca", "America/Santiago"}) {
        SCOPED_TRACE(zone);
        const std::string path = std::string(platform::kZoneFolder) + "/" + zone;
        const std::string bytes = testing_support::ReadBytes(path);
        ASSERT_NE(bytes, "<missing>");
        setenv("TZ", zone, 1);
        tzset();
        int differences = 0;
        for (int year : {2027, 2028, 2041}) {
            for (std::time_t when = Utc(year, 1, 1, 0, 0); when < Utc(year + 1, 1, 1, 0, 0);
                 when += 1800) {
                std::tm parts{};
                localtime_r(&when, &parts);
                long offset = 0;
                ZoneFailure why;
                ASSERT_TRUE(platform::ZoneFileOffsetAt(bytes, when, &offset, &why)) << why.sentence;
                if (offset != parts.tm_gmtoff && differences++ < 3) {
                    ADD_FAILURE() << "at " << when << ": " << offset << ", the C library's "
                                  << parts.tm_gmtoff;
                }
            }
        }
        EXPECT_EQ(differences, 0);
    }
    if (saved != nullptr) {
        setenv("TZ", before.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
