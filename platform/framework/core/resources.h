// What the program gives its dialog framework: its dialog templates, its string table and its
// icons. The framework declares the shapes of the tables and looks them up through the tables
// that the program hands it at start-up (AfxSetResourceTables; resources/ holds the program's).
// The ids here are those of the framework itself; the program's own ids are its business.
#pragma once

#include <span>

// Commands the framework routes itself.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int ID_HELP = 57670;

// The framework's own strings, which the program's string table must hold.
inline constexpr int AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;
inline constexpr int AFX_IDP_PARSE_INT_RANGE = 61714;
inline constexpr int AFX_IDP_PARSE_STRING_SIZE = 61716;
inline constexpr int AFX_IDP_PARSE_BYTE = 61718;

// The window and control styles that templates use, with the values Windows gives them.
inline constexpr unsigned WS_VISIBLE = 0x10000000;
inline constexpr unsigned WS_BORDER = 0x00800000;
inline constexpr unsigned WS_GROUP = 0x00020000;
inline constexpr unsigned WS_TABSTOP = 0x00010000;
inline constexpr unsigned ES_AUTOHSCROLL = 0x0080;
inline constexpr unsigned ES_NUMBER = 0x2000;
inline constexpr unsigned BS_PUSHBUTTON = 0x0000;
inline constexpr unsigned BS_DEFPUSHBUTTON = 0x0001;
inline constexpr unsigned BS_AUTOCHECKBOX = 0x0003;
inline constexpr unsigned BS_GROUPBOX = 0x0007;
inline constexpr unsigned SS_ICON = 0x0003;
inline constexpr unsigned SS_NOPREFIX = 0x0080;
inline constexpr unsigned WS_EX_CLIENTEDGE = 0x0200;
inline constexpr unsigned WS_EX_APPWINDOW = 0x40000;

// The id of controls that no code looks up.
inline constexpr int IDC_STATIC = -1;

// Dialog templates: a dialog's caption and size and its controls in template order, which is
// also the tab order. Positions and sizes are in dialog units; the framework turns them into
// pixels from the dialog font.
enum class ControlKind { kStatic, kEdit, kPushButton, kCheckBox, kGroupBox, kIcon };

struct DialogControl {
    ControlKind kind;
    int id;
    const char* text;  // the icon's resource id for kIcon is in `icon`; its text is empty
    int x, y, cx, cy;
    unsigned style;  // WS_VISIBLE unless the control starts hidden
    unsigned exStyle;
    int icon;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int x, y, cx, cy;
    unsigned exStyle;
    std::span<const DialogControl> controls;
};

// The program's lookups over its tables, each giving null for what it lacks.
struct ResourceTables {
    const DialogTemplate* (*findDialogTemplate)(int id);
    const char* (*loadString)(int id);
    const char* const* (*findIconImage)(int id, int size);
};

// Hands the framework the program's tables, for the rest of the run (or null for none). The
// program's start-up calls it, before any lookup.
void AfxSetResourceTables(const ResourceTables* tables);

// Template `id`, or null when there is none.
const DialogTemplate* FindDialogTemplate(int id);

// The text of string `id`, or null when the table has none.
const char* LoadResourceString(int id);

// The XPM image of icon `id` at `size` x `size` pixels (a text that the window system reads
// directly), or null when the icon or that size does not exist.
const char* const* FindIconImage(int id, int size);
