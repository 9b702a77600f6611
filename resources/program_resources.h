// The program's own tables, as its dialog framework looks them up: the programs hand them over
// at start-up (AfxSetResourceTables(&ProgramResources())).
#pragma once

#include "platform/framework/core/resources.h"

// Template `id` of the program's dialogs, or null.
const DialogTemplate* ProgramDialogTemplate(int id);
// String `id` of the program's string table, or null.
const char* ProgramString(int id);
// The XPM image of the program's icon `id` at `size` pixels, or null.
const char* const* ProgramIconImage(int id, int size);

// The three lookups together.
const ResourceTables& ProgramResources();
