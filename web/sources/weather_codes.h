// Short descriptions of the WMO weather codes that forecast services send.
#pragma once

// The description of WMO weather code `code`, short enough for the organiser's 240-pixel-wide
// screen (at most 13 characters); a neutral text for a code the table does not know.
const char* DescribeWeatherCode(int code);

// The description for a day whose code the service left out.
inline constexpr char kNoWeatherCode[] = "--";
