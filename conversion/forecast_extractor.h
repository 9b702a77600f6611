// Turns the page text in PageText into the forecast text in ForecastText.
#pragma once

// Reads PageText (its first PageLength bytes) and writes ForecastText with `forecastDays` day
// entries (the settings' ForecastDays; any value from 0 to 255). Returns 1 when the forecast
// text was built, 0 with a message in ErrorText when the page lacks its header tag or its first
// day tag. ForecastText is cut short at 1023 characters.
int ExtractForecast(unsigned char forecastDays);
