// The built-in forecast sources, by scheme: the one place that lists them. A row says what is
// said of its source, where its service forecasts and its place in the default chain; a new
// source is its own file here and a row in the table.
#pragma once

#include <string>

#include "web/built_in_source.h"

// Every built-in source, in the order the messages list their schemes.
SourceTable BuiltInSources();

// The lines that credit the sources' data, one a line, each ending in a line end.
std::string SourceLicences();
