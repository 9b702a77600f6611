#include "platform/framework/core/resources.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/version_info.h"

namespace {

// Row builders after the resource compiler's statements; every control is a visible child
// unless Hidden() says otherwise.
constexpr DialogControl LText(const char* text, int x, int y, int cx, int cy, unsigned style,
                              unsigned exStyle = 0, int id = IDC_STATIC) {
    // The id comes last because labels normally share IDC_STATIC; the status text passes
    // IDC_STATUS to be told apart from them.
    return {ControlKind::kStatic, id, text, x, y, cx, cy, WS_VISIBLE | style, exStyle, 0};
}
constexpr DialogControl EditText(int id, int x, int y, int cx, int cy, unsigned style) {
    return {ControlKind::kEdit, id, "", x, y, cx, cy, WS_VISIBLE | style, 0, 0};
}
constexpr DialogControl PushButton(const char* text, int id, int x, int y, int cx, int cy,
                                   unsigned style) {
    return {ControlKind::kPushButton, id, text, x, y, cx, cy, WS_VISIBLE | style, 0, 0};
}
constexpr DialogControl CheckBox(const char* text, int id, int x, int y, int cx, int cy,
                                 unsigned style) {
    return {ControlKind::kCheckBox, id, text, x, y, cx, cy, WS_VISIBLE | style, 0, 0};
}
constexpr DialogControl GroupBox(const char* text, int x, int y, int cx, int cy) {
    return {ControlKind::kGroupBox, IDC_STATIC, text, x, y, cx, cy, WS_VISIBLE | BS_GROUPBOX, 0, 0};
}
constexpr DialogControl Icon(int icon, int x, int y, int cx, int cy) {
    // Only this builder fills the last field, with the icon's resource id; the others leave it 0.
    return {ControlKind::kIcon, IDC_STATIC, "", x, y, cx, cy, WS_VISIBLE | SS_ICON, 0, icon};
}
constexpr DialogControl Hidden(DialogControl control) {
    // The row was passed by value, so clearing this one bit changes a copy and keeps the id, place
    // and other styles.
    control.style &= ~WS_VISIBLE;
    return control;
}

// The layout depends on sums across rows. The group boxes stack without gaps: 3 + 45 = 48, 48 + 45
// = 93, and 93 + 39 = 132, with the buttons below at 141. The boxes and the Download button both
// end at x 230, which leaves 7 of the dialog's width of 237. A changed height therefore means
// moving every row beneath it and the template's own height.
constexpr DialogControl kMainDialogControls[] = {
    LText("Area code:", 54, 16, 43, 8, WS_GROUP),
    EditText(IDC_AREA_CODE, 101, 13, 31, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER),
    LText("Forecast days (1..10) :", 26, 31, 71, 8, WS_GROUP),
    EditText(IDC_FORECAST_DAYS, 101, 29, 31, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER),
    LText("Icon Filename:", 50, 60, 47, 8, WS_GROUP),
    EditText(IDC_ICON_FILE, 101, 58, 120, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
    LText("XML Template Filename:", 18, 75, 79, 8, WS_GROUP),
    EditText(IDC_TEMPLATE_FILE, 101, 74, 120, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
    PushButton("&Download", IDC_DOWNLOAD, 180, 141, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    PushButton("&About", IDC_ABOUT, 7, 141, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    LText("", 15, 104, 206, 22, WS_GROUP, WS_EX_CLIENTEDGE, IDC_STATUS),
    Hidden(CheckBox("Display XML", IDC_DISPLAY_XML, 140, 14, 55, 10, BS_AUTOCHECKBOX | WS_TABSTOP)),
    PushButton("&Exit", IDCANCEL, 94, 141, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    GroupBox("Weather Information", 7, 3, 223, 45),
    Icon(IDR_MAINFRAME, 200, 16, 21, 20),
    GroupBox("Input files for customization", 7, 48, 223, 45),
    GroupBox("Status", 7, 93, 223, 39),
};

// The OK button (164 + 50) and the long text (40 + 174) both end at 214, 7 short of the width of
// 221. SS_NOPREFIX makes an ampersand in the version line show as itself.
constexpr DialogControl kAboutBoxControls[] = {
    Icon(IDR_MAINFRAME, 7, 7, 20, 20),
    LText(kVersionLine, 40, 10, 75, 8, SS_NOPREFIX | WS_GROUP),
    LText("(C) 2001 The Cirrovan developers\n(cirrovan@example.net)", 40, 23, 121, 19, WS_GROUP),
    PushButton("OK", IDOK, 164, 7, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
    LText("Free software that downloads the weather forecast as an XML file, which a free "
          "desktop transfer program loads into the REX 6000.",
          40, 45, 174, 24, WS_GROUP),
};

constexpr DialogTemplate kTemplates[] = {
    {IDD_ABOUTBOX, "About Cirrovan", 0, 0, 221, 76, 0, kAboutBoxControls},
    {IDD_MAIN_DIALOG, "Cirrovan for REX 6000", 0, 0, 237, 162, WS_EX_APPWINDOW,
     kMainDialogControls},
};

}  // namespace

const DialogTemplate* ProgramDialogTemplate(int id) {
    // Iterating by reference matters: the address returned is that of the table's entry, whereas a
    // copy would be gone when the function returns.
    for (const DialogTemplate& t : kTemplates) {
        if (t.id == id) return &t;
    }
    return nullptr;
}
