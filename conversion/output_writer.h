// Fills the user's template with the forecast and writes the output file.
#pragma once

#include <functional>

// Reads at most `capacity` characters of the text file at `path` into `buffer` (which holds
// capacity + 1). A bare file name (no folder in it) that names nothing in the current folder is
// looked for in the program's folder of each data folder (platform::DataFolders), the first found
// winning; a link there that neither the caller nor the folder's owner made is refused.
// Returns true, or false with "Enable to read file '%s'" (the path as given) in ErrorText when the
// file cannot be opened or read, and in ErrorDetail why, or where it was looked for; `buffer` is
// then unchanged. The paths in both are shown as platform::ShownText shows them.
bool ReadInputFile(const char* path, char* buffer, int capacity);

// Fills `templ` into `out` (of `outSize` characters, terminator included): the first four "%s"
// take the four texts in order, "%%" becomes "%", everything else is copied as it stands.
// Returns the length of the filled text.
int FillTemplate(const char* templ, const char* const texts[4], char* out, int outSize);

struct MemoSpelling;

// Fills `templ` into `out` as FillTemplate does, with the icon text, the forecast's title (what
// stands before its first "<"; all of it when it has no "<"), an empty text and the forecast's
// body (from that "<" on). The title and the body are spelled as MemoText spells them with
// `spelling` (UTF-8 when null), the title then cut to at most 256 of the memo's bytes. Returns
// the length of the filled text.
int FillOutputText(const char* templ, const char* icon, const char* forecast, char* out,
                   int outSize, MemoSpelling* spelling = nullptr);

// Reads the files `iconFileName` and `templateFileName` (the settings' IconFileName and
// TemplateFileName) into IconText and TemplateText, fills the template with the icon text, the
// forecast's title, an empty text and the body of ForecastText, in the encoding the template
// declares (ReadTemplateEncoding), into PageText, and writes it to `outputPath` with CR LF line
// ends, calling `whileWaiting` (when set) while another run's write in place of it is waited
// for. Returns 1, with what it had to do without ICU added to FetchNote; or 0 with the message
// in ErrorText: "Enable to read file '%s'" with the template's name for an encoding it cannot
// write, the reason in ErrorDetail.
int WriteOutputFile(const char* outputPath, const char* iconFileName,
                    const char* templateFileName,
                    const std::function<void()>& whileWaiting = {});
