// Reading a forecast service's JSON answer without exceptions, for every source.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "web/source_failure.h"

// Parses `answer`; false with "the answer is cut short (its JSON ends early)", "the answer holds
// a number out of range" (beyond a double, "1e400") or "the answer is not valid JSON" in
// `*failure`, a failure of the service's.
bool ParseServiceJson(std::string_view answer, nlohmann::json* value, SourceFailure* failure);

// The member `name` of `object`, or null when `object` is no object or has no such member.
const nlohmann::json* JsonMember(const nlohmann::json& object, const char* name);

// The string member `name` of `object`, or null when it is missing or no string.
const std::string* JsonString(const nlohmann::json& object, const char* name);

// The `count` decimal digits of `text` from `at` as a number, for the fixed-width fields of the
// dates and times in an answer; false when any is missing or no digit (no blanks, no signs).
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int* value);

// A service's own words as a line of the status: as platform::ShownText shows them (control
// characters and bidi controls made blanks), at most 160 bytes, cut at a whole character.
std::string ServiceReasonLine(const std::string& text);
