// The program's help page, found where an installed or a copied program keeps it and read as any
// other file that someone else may have put in place.
#pragma once

#include <string>

// The most bytes of a help page that are read: more is no page of ours.
inline constexpr long long kHelpPageLimit = 1024 * 1024;

// Reads the first page of HelpFileCandidates(executablePath) that opens as a regular file of
// the caller's or root's, under the rules of platform::OpenRegularFile (links in shared folders,
// hard links, special files) and with no link another user made in its folder
// (platform::IsForeignLink), whole and from the descriptor it was checked on. A candidate that
// is missing or refused is passed over for the next. Returns true with the page's text in `text`
// and its path in `path`, false when none could be read.
bool ReadHelpPage(const std::string& executablePath, std::string* text, std::string* path);
