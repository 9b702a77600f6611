// A time zone's offset from UTC at an instant, from the rules of the system's tz database: the
// compiled zone files (TZif, RFC 8536) and the list of the zones and links they were compiled
// from (tzdata.zi). Nothing is read until an offset is asked for, and nothing is kept.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// Where Debian's tzdata puts the database.
inline constexpr char kZoneFolder[] = "/usr/share/zoneinfo";

// Why no offset could be given: a sentence that names the zone or the file.
struct ZoneFailure {
    std::string sentence;
};

// The offset from UTC, in seconds east, that the zone `name` ("America/St_Johns", or a link's
// name such as "Canada/Newfoundland") has at `when`, from the database in `folder`. The name is
// looked up in the database's list of zones and links before any file is opened by it, so a
// name that is not a zone there is never a path. False with `*why` when the name is not in the
// list, or the list or the zone's file cannot be read or is not of the form its reader takes.
bool ZoneOffsetAt(std::string_view name, std::time_t when, long* offsetSeconds, ZoneFailure* why,
                  const char* folder = kZoneFolder);

// Whether `list`, a tzdata.zi text, names `name` as a zone ("Z NAME ...") or a link ("L TARGET
// NAME").
bool ZoneListNames(std::string_view list, std::string_view name);

// The offset at `when` that `file`, a compiled zone file, gives: its last transition at or
// before `when`, or past its last one the rule of its footer. False with `*why` when it is no
// such file.
bool ZoneFileOffsetAt(std::string_view file, std::time_t when, long* offsetSeconds,
                      ZoneFailure* why);

}  // namespace platform
