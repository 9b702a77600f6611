// The Open-Meteo source's answer turned into a page text in the layout the extractor reads: the
// printable ten-day page as the HTML-to-text gateway rendered it.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// Renders `answer`, the service's JSON for one place, as the page text for the place `title`,
// updated at `now` (shown in the place's own time): at most kPageLimit bytes, so a page holds as
// many days as fit. Returns 1, or 0 with the reason in ErrorText when the answer is no JSON, is
// cut short, or lacks the daily values or has them in another form.
int RenderOpenMeteoPage(std::string_view answer, const std::string& title, std::time_t now,
                        std::string* page);

// The reason of an error answer ({"error":true,"reason":"..."}): true with it in `reason`, false
// when `answer` is no such answer.
bool OpenMeteoErrorReason(std::string_view answer, std::string* reason);
