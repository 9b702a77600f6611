// Identifiers of the program's resources and of the dialogs' controls.
#pragma once

// Dialog templates and the icon.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;

// Strings of the program.
inline constexpr int IDS_SOCKETS_INIT_FAILED = 103;

// Strings of the dialog framework.
inline constexpr int AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;
inline constexpr int AFX_IDP_PARSE_INT_RANGE = 61714;
inline constexpr int AFX_IDP_PARSE_STRING_SIZE = 61716;
inline constexpr int AFX_IDP_PARSE_BYTE = 61718;

// Commands and controls.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int ID_HELP = 57670;
inline constexpr int IDC_AREA_CODE = 1001;
inline constexpr int IDC_DOWNLOAD = 1002;
inline constexpr int IDC_STATUS = 1005;
inline constexpr int IDC_FORECAST_DAYS = 1006;
inline constexpr int IDC_ICON_FILE = 1007;
inline constexpr int IDC_TEMPLATE_FILE = 1008;
inline constexpr int IDC_DISPLAY_XML = 1009;
inline constexpr int IDC_ABOUT = 1010;
