#include "platform/framework/core/resources.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// The marks %1 and %2 stand for limits filled in later, so a reworded text must keep them.
constexpr StringEntry kStrings[] = {
    {IDS_SOCKETS_INIT_FAILED, "Windows sockets initialization failed."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
};

}  // namespace

const char* ProgramString(int id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) return entry.text;
    }
    return nullptr;
}

const ResourceTables& ProgramResources() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr ResourceTables kTables = {ProgramDialogTemplate, ProgramString,
                                               ProgramIconImage};
    return kTables;
}
