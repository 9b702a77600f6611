// The version information of the program.
#pragma once

inline constexpr int kFileVersion[4] = {1, 0, 1, 1};
inline constexpr char kFileVersionText[] = "1, 0, 1, 1";
inline constexpr char kProductName[] = "Cirrovan";
inline constexpr char kCompanyName[] = "The Cirrovan developers";
inline constexpr char kFileDescription[] = "Cirrovan weather forecast downloader for the REX 6000";
inline constexpr char kComments[] = "Download web weat info for REX 6000";
inline constexpr char kLegalCopyright[] = "Copyright (C) 2001 The Cirrovan developers";
inline constexpr char kDisplayVersion[] = "1.01";
// The desktop entry's name without ".desktop" (packaging/CMakeLists.txt installs it).
inline constexpr char kDesktopFileName[] = "net.example.Cirrovan";
