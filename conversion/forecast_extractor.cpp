#include "conversion/forecast_extractor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "buffers/shared_buffers.h"

namespace {

constexpr char kHeaderTag[] = "]Help";
constexpr int kHeaderTagLength = 5;
constexpr char kFormatMessage[] = "HTML weather file format unexpected (tag '%s' not found)";

// The received page. Scans stop at `limit`, the end of what the fetch received; a position at or
// past it reads as a zero character, as a cleared buffer would.
struct Page {
    const char* text;
    int limit;

    char At(int p) const { return p >= 0 && p < limit ? text[p] : '\0'; }

    // The first position of `c` in [from, limit), or `limit` when there is none.
    int Find(char c, int from) const {
        if (from >= limit) return limit;
        const void* hit = std::memchr(text + from, c, static_cast<std::size_t>(limit - from));
        return hit == nullptr ? limit : static_cast<int>(static_cast<const char*>(hit) - text);
    }

    // Compares the n characters from `a` with the n characters from `b` (b < a, and b + n lies
    // within the page) the way strncmp does: a zero character in both at the same place ends the
    // comparison as equal.
    bool Equal(int a, int b, int n) const {
        const void* zero = std::memchr(text + b, '\0', static_cast<std::size_t>(n));
        int length =
            zero == nullptr ? n : static_cast<int>(static_cast<const char*>(zero) - (text + b)) + 1;
        int real = std::max(0, std::min(length, limit - a));
        if (std::memcmp(text + a, text + b, static_cast<std::size_t>(real)) != 0) return false;
        // Past the limit `a` reads zeros, which only the terminating zero of `b` can match.
        return real == length || (zero != nullptr && real == length - 1);
    }
};

// Appends to ForecastText, keeping the last of its 1024 characters for the terminator.
class Output {
  public:
    void Append(char c) {
        if (length_ < kForecastTextSize - 1) ForecastText[length_++] = c;
    }
    void Append(const char* s) {
        while (*s != '\0') Append(*s++);
    }
    bool Full() const { return length_ == kForecastTextSize - 1; }
    void End() { ForecastText[length_] = '\0'; }

  private:
    int length_ = 0;
};

int Fail(const char* tag) {
    FormatErrorText(kFormatMessage, tag);
    if (PageLength == 0) {
        FormatErrorDetail("the page was empty");
    } else {
        FormatErrorDetail(
            "the page (%d bytes) is not a forecast page in the layout this "
            "program reads",
            PageLength);
    }
    return 0;
}

// Converts one day line from p (just past its two dropped characters) up to its newline, and
// returns the position where it stopped.
int ConvertDayLine(const Page& page, int p, Output& out) {
    std::uint8_t spaces = 0;  // wraps from 255 to 0 like the original byte counter
    int mark = 0;
    while (p < page.limit && !out.Full()) {
        char c = page.At(p);
        if (c == '\n') break;
        if (c == ' ') {
            ++spaces;
            if (spaces == 3) {
                if (page.At(p - 2) == ' ') out.Append(' ');
                out.Append(" -");
                mark = p + 1;
            } else if (spaces >= 4) {
                int n = p - mark + 1;
                if (page.Equal(p + 1, mark, n)) {
                    out.Append(" : ");
                    p += n + 3;
                    continue;
                }
            }
        }
        out.Append(c);
        ++p;
    }
    return p;
}

}  // namespace

int ExtractForecast(unsigned char forecastDays) {
    Page page{PageText, std::clamp(PageLength, 0, kPageLimit)};
    Output out;
    ForecastText[0] = '\0';

    std::size_t tag = std::string_view(page.text, static_cast<std::size_t>(page.limit))
                          .find(std::string_view(kHeaderTag, kHeaderTagLength));
    if (tag == std::string_view::npos) return Fail(kHeaderTag);

    // The header: the title line and two more, each of the two without its first three
    // characters.
    int p = static_cast<int>(tag) + kHeaderTagLength;
    while (p < page.limit && (page.At(p) == ' ' || page.At(p) == '\n')) ++p;
    int newlines = 0;
    while (p < page.limit) {
        char c = page.At(p);
        if (c != '\n') {
            out.Append(c);
            ++p;
            continue;
        }
        if (++newlines == 3) break;
        out.Append(newlines == 1 ? "<br/>\n" : " ");
        p += 4;
    }
    out.Append("<br/>\n<br/>\n");

    // The day list opens on the first line after the header that holds a "]". Without one the
    // text stays unusable, though terminated.
    if (p < page.limit) p = page.Find(']', p);
    if (p >= page.limit) {
        out.End();
        return Fail("]");
    }
    p = page.Find('\n', p + 1);
    out.Append("Now");

    for (int day = 1; day <= forecastDays && !out.Full(); ++day) {
        if (p >= page.limit) break;
        out.Append(' ');
        p = ConvertDayLine(page, p + 3, out);
        out.Append("<br/>");
        if (day < forecastDays) {
            out.Append('\n');
            p = page.Find(']', p + 1) + 1;
            while (p < page.limit && page.At(p) != '\n') out.Append(page.At(p++));
        }
    }
    out.End();
    return 1;
}
