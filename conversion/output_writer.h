// Fills the user's template with the forecast and writes the output file.
#pragma once

#include <functional>
#include <string>

// Where ReadInputFile found a file.
struct FoundInput {
    // The absolute folder that the relative name was taken from (the current folder, or the one
    // it was asked to take it from); empty for an absolute name and for one found in a data folder.
    std::string folder;
    // For a name found in a data folder: the file read there, and the current folder, where
    // it was looked for first; else empty.
    std::string dataFile;
    std::string lookedIn;
};

// Reads at most `capacity` characters of the text file `name` into `buffer` (which holds
// capacity + 1). With a `folder` (absolute), a relative name is that folder's file and no other.
// Without one, a bare file name (no folder in it) that names nothing in the current folder is
// looked for in the program's folder of each data folder (platform::DataFolders), the first found
// winning; a link there that neither the caller nor the folder's owner made is refused.
// Returns true, with where it was found in `*found` (when given); or false with "Enable to read
// file '%s'" (the name as given) in ErrorText when the file cannot be opened or read, and in
// ErrorDetail why, or where it was looked for; `buffer` is then unchanged. The paths in both are
// shown as platform::ShownText shows them.
bool ReadInputFile(const char* name, char* buffer, int capacity, const char* folder = "",
                   FoundInput* found = nullptr);

// Fills `templ` into `out` (of `outSize` characters, terminator included): the first four "%s"
// take the four texts in order, "%%" becomes "%", everything else is copied as it stands.
// Returns the length of the filled text.
int FillTemplate(const char* templ, const char* const texts[4], char* out, int outSize);

struct MemoSpelling;

// Fills `templ` into `out` as FillTemplate does, with the icon text, the forecast's title (what
// stands before its first "<"; all of it when it has no "<"), an empty text and the forecast's
// body (from that "<" on). The title and the body are spelled as MemoText spells them with
// `spelling` (UTF-8 when null), the title then cut to at most 256 of the memo's bytes; in an
// encoding other than UTF-8, a `latinTitle` that is not empty (LatinTitle: "Jongno-gu, Seoul")
// stands for the title ("서울특별시 종로구"). Returns the length of the filled text.
int FillOutputText(const char* templ, const char* icon, const char* forecast, char* out,
                   int outSize, MemoSpelling* spelling = nullptr, const char* latinTitle = "");

// Where WriteOutputFile found the icon and the template.
struct FoundInputs {
    FoundInput icon;
    FoundInput templ;
    std::string output;  // the output file written, as an absolute path
};

// Reads the files `iconFileName` and `templateFileName` (the settings' IconFileName and
// TemplateFileName), each from its folder when one is given (ReadInputFile), into IconText and
// TemplateText, fills the template with the icon text, the forecast's title, an empty text and
// the body of ForecastText, in the encoding the template declares (ReadTemplateEncoding; a memo
// in ISO-8859-1 or windows-1252 titled by LatinTitle where it is not empty), into
// PageText, and writes it to `outputPath` (in `templateFolder` when one is given and the path is
// relative) with CR LF line ends, calling `whileWaiting` (when set) while another run's write in
// place of it is waited for. Returns 1, with what it had to do without ICU added to FetchNote
// and where the two files were found and the output went in `*found` (when given); or 0 with the
// message in ErrorText: "Enable to read file '%s'" with the template's name for an encoding it
// cannot write, the reason in ErrorDetail; "Enable to write file '%s'" with `outputPath` as
// given.
int WriteOutputFile(const char* outputPath, const char* iconFileName, const char* templateFileName,
                    const char* iconFolder = "", const char* templateFolder = "",
                    FoundInputs* found = nullptr, const std::function<void()>& whileWaiting = {});
