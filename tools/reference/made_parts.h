// The parts of the reference pages that the program's tables hold, made from those tables: the
// options (cli/options.h), the settings keys (settings/settings_table.h), the built-in sources
// (web/sources/source_table.h) and the countries of the postal code tables (zipcodes/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/reference/page_text.h"

// The names of the parts, in the order this file makes them.
std::vector<std::string_view> MadePartNames();

// The part `name` in `format`: true, or false when there is no part of that name, or none in
// that format (the synopsis is a manual page's alone).
bool MadePart(std::string_view name, PageFormat format, std::string* text);
