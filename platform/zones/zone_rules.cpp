#include "platform/zones/zone_rules.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "platform/files/safe_open.h"

namespace platform {
namespace {

// The list is about 110 KB; the largest zone file, with its 64-bit table to 2037, about 4 KB.
constexpr std::int64_t kMostListBytes = 1 << 20;
constexpr std::int64_t kMostZoneFileBytes = 1 << 16;
constexpr std::size_t kHeaderBytes = 44;
// An offset from UTC of a zone file's table is within a day either way; a rule's time of day may
// run from -167 to 167 hours (RFC 8536, version 3).
constexpr long kMostOffset = 26 * 3600;
constexpr long kMostRuleTime = 167 * 3600;

bool Refuse(ZoneFailure* why, const std::string& sentence) {
    why->sentence = sentence;
    return false;
}

bool ReadWhole(const std::string& path, std::int64_t limit, std::string* bytes, ZoneFailure* why) {
    FileError error;
    int fd = OpenRegularFile(path.c_str(), limit, &error);
    if (fd < 0) return Refuse(why, path + " could not be read: " + FileErrorText(error));
    bool read = ReadOpenedFile(fd, limit, bytes, &error);
    close(fd);
    if (!read) return Refuse(why, path + " could not be read: " + FileErrorText(error));
    return true;
}

// ---- The compiled file

std::uint32_t Unsigned32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::int64_t Signed(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

struct Header {
    char version = 0;
    std::uint64_t isut, isstd, leap, times, types, chars;
};

bool ReadHeader(std::string_view bytes, std::size_t at, Header* header) {
    if (bytes.size() - at < kHeaderBytes || bytes.substr(at, 4) != "TZif") return false;
    header->version = bytes[at + 4];
    header->isut = Unsigned32(bytes, at + 20);
    header->isstd = Unsigned32(bytes, at + 24);
    header->leap = Unsigned32(bytes, at + 28);
    header->times = Unsigned32(bytes, at + 32);
    header->types = Unsigned32(bytes, at + 36);
    header->chars = Unsigned32(bytes, at + 40);
    return true;
}

// The bytes of the data block after `header`, with times of `width` bytes; counts of up to 2^32
// each cannot overflow 64 bits.
std::uint64_t BlockBytes(const Header& header, std::uint64_t width) {
    return header.times * width + header.times + header.types * 6 + header.chars +
           header.leap * (width + 4) + header.isstd + header.isut;
}

// ---- The footer's rule: "NST3:30NDT,M3.2.0,M11.1.0", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"
// (POSIX's TZ form, offsets west of UTC, with RFC 8536's extension of the rules' hours).

struct Cursor {
    std::string_view text;
    std::size_t at = 0;
    bool Done() const { return at == text.size(); }
    char Peek() const { return at < text.size() ? text[at] : '\0'; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at;
        return true;
    }
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ReadName(Cursor* in) {
    if (in->Take('<')) {
        std::size_t start = in->at;
        while (!in->Done() && in->Peek() != '>') ++in->at;
        return in->at - start >= 3 && in->Take('>');
    }
    std::size_t start = in->at;
    while (IsLetter(in->Peek())) ++in->at;
    return in->at - start >= 3;
}

bool ReadNumber(Cursor* in, long most, long* number) {
    if (!IsDigit(in->Peek())) return false;
    long value = 0;
    while (IsDigit(in->Peek())) {
        value = value * 10 + (in->text[in->at++] - '0');
        if (value > most) return false;
    }
    *number = value;
    return true;
}

// [+-]hh[:mm[:ss]] in seconds, hours up to `mostHours`.
bool ReadClock(Cursor* in, long mostHours, long* seconds) {
    const bool negative = in->Take('-');
    if (!negative) in->Take('+');
    long hours = 0, minutes = 0, rest = 0;
    if (!ReadNumber(in, mostHours, &hours)) return false;
    if (in->Take(':') &&
        (!ReadNumber(in, 59, &minutes) || (in->Take(':') && !ReadNumber(in, 59, &rest)))) {
        return false;
    }
    *seconds = (hours * 3600 + minutes * 60 + rest) * (negative ? -1 : 1);
    return true;
}

// When in a year summer time begins or ends: its day, and the local time of day.
struct RuleDate {
    char kind = 'M';  // 'J': day 1 to 365 without 29 February; 'D': day 0 to 365; 'M'
    long day = 0;
    long month = 0, week = 0, weekday = 0;
    long time = 2 * 3600;
};

bool ReadRuleDate(Cursor* in, RuleDate* date) {
    if (in->Take('M')) {
        date->kind = 'M';
        if (!ReadNumber(in, 12, &date->month) || date->month < 1 || !in->Take('.') ||
            !ReadNumber(in, 5, &date->week) || date->week < 1 || !in->Take('.') ||
            !ReadNumber(in, 6, &date->weekday)) {
            return false;
        }
    } else if (in->Take('J')) {
        date->kind = 'J';
        if (!ReadNumber(in, 365, &date->day) || date->day < 1) return false;
    } else {
        date->kind = 'D';
        if (!ReadNumber(in, 365, &date->day)) return false;
    }
    return !in->Take('/') || ReadClock(in, kMostRuleTime / 3600, &date->time);
}

struct Rule {
    long standard = 0;  // seconds east of UTC
    bool summer = false;
    long summerOffset = 0;
    RuleDate begins, ends;
};

bool ReadRule(std::string_view text, Rule* rule) {
    Cursor in{text};
    long west = 0;
    if (!ReadName(&in) || !ReadClock(&in, 24, &west)) return false;
    rule->standard = -west;
    if (in.Done()) return true;
    if (!ReadName(&in)) return false;
    rule->summer = true;
    rule->summerOffset = rule->standard + 3600;
    if (in.Peek() != ',') {
        if (!ReadClock(&in, 24, &west)) return false;
        rule->summerOffset = -west;
    }
    // A zone file's rule always says when summer time begins and ends.
    return in.Take(',') && ReadRuleDate(&in, &rule->begins) && in.Take(',') &&
           ReadRuleDate(&in, &rule->ends) && in.Done();
}

using std::chrono::days;
using std::chrono::sys_days;

// The local midnight, as days since 1970, that begins `date`'s day in `year`.
sys_days DayOf(std::chrono::year year, const RuleDate& date) {
    using namespace std::chrono;
    switch (date.kind) {
        case 'J': {
            long index = date.day - 1;
            if (year.is_leap() && date.day >= 60) ++index;
            return sys_days(year / January / 1) + days(index);
        }
        case 'D':
            return sys_days(year / January / 1) + days(date.day);
        default: {
            const month m(static_cast<unsigned>(date.month));
            const sys_days first(year / m / 1);
            const unsigned firstWeekday = weekday(first).c_encoding();
            sys_days day = first +
                           days((static_cast<unsigned>(date.weekday) + 7 - firstWeekday) % 7) +
                           days(7 * (date.week - 1));
            const sys_days lastDay(year / m / last);
            while (day > lastDay) day -= days(7);
            return day;
        }
    }
}

long OffsetByRule(const Rule& rule, std::time_t when) {
    if (!rule.summer) return rule.standard;
    using namespace std::chrono;
    const long long at = static_cast<long long>(when);
    const year y = year_month_day(floor<days>(sys_seconds(seconds(at + rule.standard)))).year();
    // Summer time begins at a time of standard time, and ends at one of summer time.
    const long long begins = DayOf(y, rule.begins).time_since_epoch().count() * 86400LL +
                             rule.begins.time - rule.standard;
    const long long ends = DayOf(y, rule.ends).time_since_epoch().count() * 86400LL +
                           rule.ends.time - rule.summerOffset;
    const bool summer = begins < ends ? at >= begins && at < ends : !(at >= ends && at < begins);
    return summer ? rule.summerOffset : rule.standard;
}

}  // namespace

bool ZoneFileOffsetAt(std::string_view file, std::time_t when, long* offsetSeconds,
                      ZoneFailure* why) {
    const char* const form = "it is no compiled zone file of the form RFC 8536 gives";
    Header header;
    if (!ReadHeader(file, 0, &header)) return Refuse(why, form);
    std::size_t at = kHeaderBytes;
    std::uint64_t width = 4;
    if (header.version != '\0') {
        // Version 2 and later: the 32-bit block is passed over for the 64-bit one after it.
        const std::uint64_t skipped = BlockBytes(header, 4);
        if (skipped > file.size() - at) return Refuse(why, form);
        at += static_cast<std::size_t>(skipped);
        if (!ReadHeader(file, at, &header)) return Refuse(why, form);
        at += kHeaderBytes;
        width = 8;
    }
    if (header.types == 0 || BlockBytes(header, width) > file.size() - at) {
        return Refuse(why, form);
    }
    const std::size_t times = at;
    const std::size_t indices = times + static_cast<std::size_t>(header.times * width);
    const std::size_t types = indices + static_cast<std::size_t>(header.times);
    const std::size_t end = at + static_cast<std::size_t>(BlockBytes(header, width));

    // The type of the last transition at or before `when`; before the first, the first type.
    std::uint64_t type = 0;
    bool pastTheLast = true;
    std::int64_t previous = 0;
    for (std::uint64_t t = 0; t < header.times; ++t) {
        const std::int64_t transition = Signed(file, times + static_cast<std::size_t>(t * width),
                                               static_cast<std::size_t>(width));
        if (t > 0 && transition <= previous) return Refuse(why, form);
        previous = transition;
        if (transition > static_cast<std::int64_t>(when)) {
            pastTheLast = false;
            break;
        }
        type = static_cast<unsigned char>(file[indices + static_cast<std::size_t>(t)]);
        if (type >= header.types) return Refuse(why, form);
    }
    const long offset =
        static_cast<long>(Signed(file, types + static_cast<std::size_t>(type) * 6, 4));
    if (offset < -kMostOffset || offset > kMostOffset) return Refuse(why, form);

    // Past the table (or without one), the footer's rule where there is one: "\nRULE\n".
    std::string_view footer;
    if (header.version != '\0') {
        std::string_view rest = file.substr(end);
        const std::size_t close = rest.size() > 1 ? rest.find('\n', 1) : std::string_view::npos;
        if (rest.empty() || rest.front() != '\n' || close == std::string_view::npos) {
            return Refuse(why, form);
        }
        footer = rest.substr(1, close - 1);
    }
    if (pastTheLast && !footer.empty()) {
        Rule rule;
        if (!ReadRule(footer, &rule) || rule.standard < -kMostOffset ||
            rule.standard > kMostOffset || rule.summerOffset < -kMostOffset ||
            rule.summerOffset > kMostOffset) {
            return Refuse(why, "its rule for the years after its table is not of POSIX's TZ form");
        }
        *offsetSeconds = OffsetByRule(rule, when);
        return true;
    }
    *offsetSeconds = offset;
    return true;
}

bool ZoneListNames(std::string_view list, std::string_view name) {
    if (name.empty() || name.find_first_of(" \n") != std::string_view::npos) return false;
    // "Z NAME OFFSET ..." or "L TARGET NAME", each on a line of its own, fields parted by one
    // blank: the name is looked for as it stands and then its line is checked.
    for (std::size_t at = list.find(name); at != std::string_view::npos;
         at = list.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        const std::size_t begins = list.rfind('\n', at);
        const std::size_t line = begins == std::string_view::npos ? 0 : begins + 1;
        if (line + 2 > at || list[at - 1] != ' ') continue;
        const std::string_view before = list.substr(line, at - line);  // "Z " or "L TARGET "
        if (before == "Z " && end < list.size() && list[end] == ' ') return true;
        if (before.substr(0, 2) == "L " && before.size() > 3 &&
            before.find(' ', 2) == before.size() - 1 && (end == list.size() || list[end] == '\n')) {
            return true;
        }
    }
    return false;
}

bool ZoneOffsetAt(std::string_view name, std::time_t when, long* offsetSeconds, ZoneFailure* why,
                  const char* folder) {
    std::string list;
    const std::string listPath = std::string(folder) + "/tzdata.zi";
    if (!ReadWhole(listPath, kMostListBytes, &list, why)) return false;
    if (!ZoneListNames(list, name)) {
        return Refuse(why, "the time zone " + std::string(name) + " is not in " + listPath);
    }
    std::string file;
    const std::string path = std::string(folder) + "/" + std::string(name);
    if (!ReadWhole(path, kMostZoneFileBytes, &file, why)) return false;
    if (!ZoneFileOffsetAt(file, when, offsetSeconds, why)) {
        return Refuse(why, path + ": " + why->sentence);
    }
    return true;
}

}  // namespace platform
