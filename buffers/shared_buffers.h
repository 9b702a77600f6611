// The buffers that the stages of a conversion run pass their data through.
// Sizes count the terminator.
#pragma once

#include <cstddef>

inline constexpr int kPageDays = 10;      // the days of the ten-day page, the most a run asks for
inline constexpr int kPageLimit = 32000;  // page bytes a fetch may place
inline constexpr int kPageTextSize = kPageLimit + 1;  // and one for a terminator
inline constexpr int kForecastTextSize = 1024;
inline constexpr int kErrorTextSize = 200;
inline constexpr int kErrorDetailSize = 512;
inline constexpr int kForecastAddressSize = 1024;
inline constexpr int kInputTextCapacity = 1024;  // characters read of an input file
inline constexpr int kInputTextSize = kInputTextCapacity + 1;
inline constexpr int kLatinTitleSize = 257;  // the memo's title holds 256 bytes

// The page buffer: exists only while a conversion run is in progress (null otherwise); the run
// (conversion/conversion_run) allocates it through ScopedPageText. Written by the page fetcher
// (web/), which places the page text; read by the extractor (conversion/forecast_extractor).
// The writer (conversion/output_writer) then reuses it for the filled output text.
extern char* PageText;
// How many bytes the fetch placed at the start of PageText; nothing after them is page text.
// Written by the page fetcher; read by the extractor.
extern int PageLength;
// The HTTP status of the answer whose body is in PageText (0 for a file, which has none).
// Written by the page fetcher; read by the conversion run, which names a status other than 200
// when the page then fails the extractor.
extern long PageStatus;

// The forecast: written by the extractor; read by the writer and the Download command
// (command/), which shows it and hands it to its callers.
extern char ForecastText[kForecastTextSize];
// The failed stage's message: written only through FormatErrorText, by whichever stage fails
// (fetcher, extractor, writer); read by the Download command for its status line.
extern char ErrorText[kErrorTextSize];
// Why the failed stage failed, in plain words beside its message (libcurl's account of a
// failed exchange, the system's of a failed file): emptied by FormatErrorText, then written
// through FormatErrorDetail by the stage that wrote the message (fetcher, extractor, writer) or
// by the conversion run; read by the Download command, which shows it beside the status.
extern char ErrorDetail[kErrorDetailSize];
// What the run has to say beside its success: of a page that came another way than asked (from
// the fallback's source, the first having failed), emptied and written by the fetch (web/); and
// of names spelled without the library that spells them, added by the writer. Read by the
// Download command, which shows it beside the success.
extern char FetchNote[kErrorDetailSize];
// The place's title in Latin letters as people there write them, where its postal code table
// gives its names so beside their own script ("Kyiv", "Jongno-gu, Seoul"); empty for every other
// title (a place= text, coordinates, a page's own). Emptied by the run (conversion/conversion_run)
// before its fetch, written by the fetch (web/) as it reads a built-in source's address; read by
// the writer, which titles a memo whose encoding lacks the place's script so.
extern char LatinTitle[kLatinTitleSize];
// The address of the forecast page: written by the Download command (WeatherUrl and the area
// code); read by the conversion run, which hands it to the fetch.
extern char ForecastAddress[kForecastAddressSize];
// The icon and template files' texts: written and read by the writer alone.
extern char IconText[kInputTextSize];
extern char TemplateText[kInputTextSize];

// Formats a failure message into ErrorText, and empties ErrorDetail: the reason of an earlier
// failure is not this one's. A message that would not fit is cut short at a whole UTF-8
// character, and keeps what the format writes after its last conversion when that is short (the
// closing quote of "Enable to read file '%s'").
void FormatErrorText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats the reason of the failure just reported into ErrorDetail, cut short as ErrorText is.
void FormatErrorDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Allocates PageText, cleared, for as long as it lives (one conversion run), then releases it.
class ScopedPageText {
  public:
    ScopedPageText() {
        PageText = new char[kPageTextSize]();
        PageLength = 0;
        PageStatus = 0;
    }
    ~ScopedPageText() {
        delete[] PageText;
        PageText = nullptr;
        PageLength = 0;
        PageStatus = 0;
    }
    ScopedPageText(const ScopedPageText&) = delete;
    ScopedPageText& operator=(const ScopedPageText&) = delete;
};
