// The built-in forecast sources, by scheme. A row says what is said of its source, where its
// service forecasts and its place in the default chain; a new source is its own file here, with
// its row, and its stem in CIRROVAN_SOURCES (web/sources/CMakeLists.txt), which lists the rows.
#pragma once

#include <string>

#include "web/built_in_source.h"

// Every built-in source, in the order the messages list their schemes.
SourceTable BuiltInSources();

// The lines that credit the sources' data, one a line, each ending in a line end.
std::string SourceLicences();

// What --help says of the chain, from the rows: which source the default chain starts with, which
// stand in for it and where, how fallback= changes them, and how each other source is asked
// alone. Wrapped to lines of at most `width` characters, each after the first indented by two
// blanks, the first going on from column `column`; it starts with a blank. `table` is the
// program's unless a test gives another.
std::string SourceChainHelp(std::size_t column, std::size_t width,
                            SourceTable table = BuiltInSources());
