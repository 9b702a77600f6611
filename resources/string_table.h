// The string table: the program's own strings and those of the dialog framework it shows.
#pragma once

// The text of string `id`, or null when the table has none.
const char* LoadResourceString(int id);
