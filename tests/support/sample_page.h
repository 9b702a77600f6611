// The forecast page of the documented example, as the text gateway delivers it.
#pragma once

inline constexpr char kSamplePage[] =
    "   [1]Home   [2]Local Forecast   [3]Maps   [4]Help\n"
    "\n"
    "   Anytown, NY\n"
    "   Ten-Day Forecast\n"
    "   Updated Dec 31 4:10 PM\n"
    "\n"
    "   Day   Forecast   Hi/Lo   Precip\n"
    "   [5]Monday\n"
    "   Dec 31 Partly Cloudy Partly Cloudy   45/32   10 %\n"
    "   [6]Tuesday\n"
    "   Jan 1 Snow Showers Snow Showers   30/21   60 %\n"
    "   [7]Wednesday\n"
    "   Jan 2 Sunny Sunny   35/20   0 %\n"
    "   [8]Thursday\n"
    "   Jan 3 Rain Rain   41/35   80 %\n";

// Its forecast text for three days.
inline constexpr char kSampleForecast3[] =
    "Anytown, NY<br/>\n"
    "Ten-Day Forecast Updated Dec 31 4:10 PM<br/>\n"
    "<br/>\n"
    "Now  Dec 31 - Partly Cloudy : 45/32   10 %<br/>\n"
    "Tuesday  Jan 1  - Snow Showers : 30/21   60 %<br/>\n"
    "Wednesday  Jan 2  - Sunny : 35/20   0 %<br/>";

// The documented template (CR LF line ends) and what it gives for three days of the page.
inline constexpr char kSampleTemplate[] =
    "<forecast>\r\n<icon>%s</icon>\r\n<title>%s</title>%s\r\n<body>%s</body>\r\n"
    "<note>100%%</note>\r\n</forecast>\r\n";

inline constexpr char kSampleOutput[] =
    "<forecast>\r\n<icon>sun</icon>\r\n<title>Anytown, NY</title>\r\n<body><br/>\r\n"
    "Ten-Day Forecast Updated Dec 31 4:10 PM<br/>\r\n<br/>\r\n"
    "Now  Dec 31 - Partly Cloudy : 45/32   10 %<br/>\r\n"
    "Tuesday  Jan 1  - Snow Showers : 30/21   60 %<br/>\r\n"
    "Wednesday  Jan 2  - Sunny : 35/20   0 %<br/></body>\r\n<note>100%</note>\r\n</forecast>\r\n";
