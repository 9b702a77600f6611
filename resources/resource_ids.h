// Identifiers of the program's own resources and of its dialogs' controls. The framework's ids
// (IDOK, ID_HELP, its strings) are in platform/framework/core/resources.h.
#pragma once

// Dialog templates and the icon.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;

// Strings of the program.
inline constexpr int IDS_SOCKETS_INIT_FAILED = 103;

// Controls.
inline constexpr int IDC_AREA_CODE = 1001;
inline constexpr int IDC_DOWNLOAD = 1002;
inline constexpr int IDC_STATUS = 1005;
inline constexpr int IDC_FORECAST_DAYS = 1006;
inline constexpr int IDC_ICON_FILE = 1007;
inline constexpr int IDC_TEMPLATE_FILE = 1008;
inline constexpr int IDC_DISPLAY_XML = 1009;
inline constexpr int IDC_ABOUT = 1010;
