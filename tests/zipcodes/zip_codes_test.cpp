#include "zipcodes/zip_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One code of each table with its title as people there write it, its centre and its zone; the
// codes of several shapes: leading zeros, Sweden's and Czechia's "123 45" typed as five digits, a
// code on many rows (the centre of its rows), a US territory's in the US table, a French overseas
// part's in France's, Mexico City's written with four digits in GeoNames' file.
TEST(PostalCodes, EachCountryLooksUpItsCodesAndTitlesThem) {
    struct {
        const char* country;
        int code;
        const char* title;
        int latitudeE4, longitudeE4;
        const char* zone;
    } cases[] = {
        {"US", 12345, "Schenectady, NY", 428142, -739396, "America/New_York"},
        {"US", 2462, "Newton Lower Falls, MA", 423299, -712562, "America/New_York"},  // "02462"
        {"US", 501, "Holtsville, NY", 408154, -730451, "America/New_York"},   // the first code
        {"US", 99950, "Ketchikan, AK", 553422, -1316478, "America/Sitka"},    // the last
        {"US", 601, "Adjuntas, PR", 181627, -667221, "America/Puerto_Rico"},  // a territory's
        {"pr", 601, "Adjuntas, PR", 181627, -667221, "America/Puerto_Rico"},  // named by it
        {"US", 96910, "Hagatna, GU", 134520, 1447465, "Pacific/Guam"},
        {"DE", 10115, "Berlin", 525323, 133846, "Europe/Berlin"},  // a city that is its Land
        {"de", 80331, "München, Bayern", 481345, 115710, "Europe/Berlin"},
        {"DE", 1945, "Hermsdorf, Brandenburg", 514197, 138781, "Europe/Berlin"},  // many rows
        {"IT", 184, "Roma (RM)", 418919, 125113, "Europe/Rome"},
        {"ES", 4001, "Almería", 368381, -24597, "Europe/Madrid"},  // "Almeria", province "Almería"
        {"FI", 100, "Helsinki, Uusimaa", 601714, 249316, "Europe/Helsinki"},
        {"SE", 18600, "Vallentuna, Stockholm", 595344, 180776, "Europe/Stockholm"},  // "186 00"
        {"CZ", 68304, "Ruprechtov, Vyškov", 493224, 168717, "Europe/Prague"},        // "683 04"
        {"SK", 81101, "Bratislava-Staré Mesto, Okres Bratislava I", 481504, 170900,
         "Europe/Prague"},
        {"HR", 10000, "Zagreb-Donji Grad, Grad Zagreb", 458311, 159803, "Europe/Zagreb"},
        {"EE", 10111, "Põhja-Tallinna, Harju maakond", 594438, 247528, "Europe/Tallinn"},
        {"LT", 1001, "Vilnius, Vilniaus m. sav.", 546892, 252798, "Europe/Vilnius"},
        {"TR", 6420, "Çankaya/Ankara", 399213, 328505, "Europe/Istanbul"},
        {"UA", 18000, "Черкаси, Черкаська обл.", 494285, 320621, "Europe/Kyiv"},
        {"UA", 1001, "Київ", 504547, 305238, "Europe/Kyiv"},
        {"KR", 3000, "서울특별시 종로구", 376127, 1269542, "Asia/Seoul"},
        {"MY", 50000, "Kuala Lumpur", 31433, 1016955, "Asia/Kuala_Lumpur"},
        {"TH", 10100, "Pom Prap Sattru Phai, Bangkok", 137333, 1005000, "Asia/Bangkok"},
        {"PK", 44000, "Islamabad Gpo, Federal Capital", 337215, 730433, "Asia/Karachi"},
        {"LK", 100, "Fort, Colombo", 69392, 798436, "Asia/Colombo"},
        {"DZ", 16000, "Alger Ems El Marsa, Alger", 367409, 31122, "Africa/Algiers"},
        {"MA", 11022, "Arbaa Shoul, Sale", 341185, -67389, "Africa/Casablanca"},
        {"CR", 10101, "Carmen, San José", 99364, -840693, "America/Costa_Rica"},
        {"DO", 10101, "Centro de Los Heroes", 186881, -699905, "America/Santo_Domingo"},
        {"GT", 1001, "Zona 1, Ciudad de Guatemala", 146328, -905199, "America/Guatemala"},
        {"UY", 11000, "Puerto, Montevideo", -349083, -562083, "America/Montevideo"},
        {"MC", 98000, "Monaco", 437323, 74215, "Europe/Monaco"},
        {"SM", 47890, "Casole", 439267, 124507, "Europe/Rome"},
        {"VA", 120, "Citta' Del Vaticano", 419024, 124533, "Europe/Rome"},
        {"FR", 69001, "Lyon (Rhône)", 457581, 48406, "Europe/Paris"},
        {"FR", 75008, "Paris", 488649, 23335, "Europe/Paris"},  // "Paris 08" on a row: the city
        {"FR", 40210, "Labouheyre (Landes)", 441931, -9362, "Europe/Paris"},  // "Lüe" twice
        {"GP", 97110, "Pointe-à-Pitre (Guadeloupe)", 162422, -615343, "America/Guadeloupe"},
        {"fr", 98800, "Nouméa (Nouvelle-Calédonie)", -222667, 1664667, "Pacific/Noumea"},
        {"ax", 22100, "Mariehamn, Åland", 601007, 199438, "Europe/Helsinki"},
        // "2000" and "6600" at Aguascalientes' and Nuevo León's coordinates: the city's centre.
        {"MX", 2000, "Azcapotzalco, Ciudad de México", 193170, -991367, "America/Mexico_City"},
        {"MX", 6600, "Cuauhtémoc, Ciudad de México", 193170, -991367, "America/Mexico_City"},
        {"MX", 1000, "Álvaro Obregón, Ciudad de México", 193587, -992033, "America/Mexico_City"},
        {"MX", 20000, "Aguascalientes", 218734, -1022806, "America/Mexico_City"},
        {"RS", 11000, "Beograd", 448040, 204651, "Europe/Belgrade"},
        {"ID", 10110, "Gambir, DKI Jakarta", -61778, 1068269, "Asia/Jakarta"},
        {"KE", 100, "Nairobi Gpo, Nairobi", -12615, 367903, "Africa/Nairobi"},
        {"PE", 15074, "Miraflores, Lima", -121067, -770370, "America/Lima"},
        {"PA", 7114, "Aeropuerto De Tocumen, Panama", 90002, -795244, "America/Panama"},
        {"HN", 11101, "Tegucigalpa, Francisco Morazan", 140818, -872068, "America/Tegucigalpa"},
        // Where the boundary lookup gave a neighbour's zone: the country's own.
        {"EE", 29021, "Narva-Jõesuu, Ida-Viru maakond", 594566, 280414, "Europe/Tallinn"},
        {"AS", 96799, "Pago Pago, AS", -142781, -1707025, "Pacific/Pago_Pago"},
        {"PM", 97500, "Miquelon (Saint-Pierre-et-Miquelon)", 469392, -562767, "America/Miquelon"},
        {"FR", 98799, "Clipperton Island", 102922, -1092072, "Etc/GMT+7"},  // no one's, at sea
    };
    for (const auto& c : cases) {
        const PostalCode* entry = FindPostalCode(c.country, c.code);
        ASSERT_NE(entry, nullptr) << c.country << " " << c.code;
        EXPECT_EQ(PostalTitle(c.country, *entry), c.title) << c.country << " " << c.code;
        EXPECT_EQ(entry->latitudeE4, c.latitudeE4) << c.country << " " << c.code;
        EXPECT_EQ(entry->longitudeE4, c.longitudeE4) << c.country << " " << c.code;
        EXPECT_STREQ(entry->zone(), c.zone) << c.country << " " << c.code;
    }
}

// Ukraine's and Korea's places in the Latin letters people there write: Ukraine's national
// romanisation, the Revised Romanization in the order of Korea's English addresses (the district
// first, a special or metropolitan city by its name alone); other tables' titles as they stand.
TEST(PostalCodes, OtherScriptsHaveTheirTitlesInLatinLettersToo) {
    struct {
        const char* country;
        int code;
        const char* title;
        const char* latin;
    } cases[] = {
        {"UA", 1001, "Київ", "Kyiv"},  // a city that is its own region
        {"UA", 79000, "Львів, Львівська обл.", "Lviv, Lvivska obl."},
        {"UA", 61000, "Харків, Харківська обл.", "Kharkiv, Kharkivska obl."},
        {"UA", 69000, "Запоріжжя, Запорізька обл.", "Zaporizhzhia, Zaporizka obl."},
        {"UA", 18000, "Черкаси, Черкаська обл.", "Cherkasy, Cherkaska obl."},
        {"KR", 3000, "서울특별시 종로구", "Jongno-gu, Seoul"},
        {"KR", 48000, "부산광역시 해운대구", "Haeundae-gu, Busan"},
        {"KR", 15209, "경기도 안산시 단원구", "Danwon-gu, Ansan-si, Gyeonggi-do"},
        {"KR", 63000, "제주특별자치도 추자면", "Chuja-myeon, Jeju-do"},
        {"KR", 30062, "세종특별자치시", "Sejong"},
        {"DE", 80331, "München, Bayern", "München, Bayern"},
        {"US", 12345, "Schenectady, NY", "Schenectady, NY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.code));
        const PostalCode* entry = FindPostalCode(c.country, c.code);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(PostalTitle(c.country, *entry), c.title);
        EXPECT_EQ(PostalLatinTitle(c.country, *entry), c.latin);
    }
}

TEST(PostalCodes, ACodeIsLookedUpInItsOwnCountryOnly) {
    EXPECT_EQ(FindPostalCode("US", 80331), nullptr);  // München's code is no US ZIP code
    EXPECT_NE(FindPostalCode("DE", 80331), nullptr);
    for (int missing : {0, 500, 99951, 99999, -1, 100000}) {
        EXPECT_EQ(FindPostalCode("US", missing), nullptr) << missing;
    }
    EXPECT_EQ(FindPostalCode("FR", 98000), nullptr);  // Monaco's code is Monaco's
    EXPECT_NE(FindPostalCode("MC", 98000), nullptr);
    EXPECT_EQ(FindPostalCode("FR", 75384), nullptr);  // only "75384 CEDEX 08" in the file
    EXPECT_EQ(FindPostalCode("MX", 200), nullptr);    // "2000" is 02000, not 00200
    // Letters of no table: two of no country, a country without one, three, a digit, none.
    for (const char* country : {"XX", "GR", "GB", "DEU", "D1", "", "U"}) {
        bool known = true;
        EXPECT_TRUE(PostalCodeTable(country, &known).empty()) << country;
        EXPECT_FALSE(known) << country;
        EXPECT_EQ(FindPostalCode(country, 12345), nullptr) << country;
        EXPECT_EQ(PostalTableCountry(country), "") << country;
    }
    EXPECT_EQ(PostalTableCountry("gu"), "US");
    EXPECT_EQ(PostalTableCountry("se"), "SE");
    EXPECT_EQ(PostalTableCountry("nc"), "FR");
    EXPECT_EQ(PostalTableCountry("AX"), "FI");
    EXPECT_EQ(PostalTableCountry("MC"), "MC");
}

// Any country of ISO 3166 is letters of a country, in either case, a table's or not; others are
// not.
TEST(PostalCodes, TheLettersOfEveryCountryAreKnown) {
    for (const char* letters : {"GR", "gr", "eg", "SA", "US", "GP", "AX", "ZW", "AD"}) {
        EXPECT_TRUE(IsCountryLetters(letters)) << letters;
    }
    for (const char* letters : {"XX", "UK", "EU", "G", "GRC", "", "1A", "G\xC3"}) {
        EXPECT_FALSE(IsCountryLetters(letters)) << letters;
    }
}

// The zone of a place given by its coordinates: a table's country takes the nearest entry's,
// wherever it lies; a country without a table that of its own zone whose main place lies
// nearest, whatever the nearest entry's.
TEST(PostalCodes, APlaceByItsCoordinatesTakesItsCountrysZone) {
    const struct {
        const char* country;
        std::int32_t latitudeE4;
        std::int32_t longitudeE4;
        const char* nearest;  // the zone of the nearest entry of any table
        const char* zone;
    } cases[] = {
        {"DE", 481400, 115800, "Europe/Berlin", "Europe/Berlin"},
        {"DE", 485800, 77500, "Europe/Paris", "Europe/Paris"},  // Strasbourg: a table's country
        {"gr", 364300, 282200, "Europe/Istanbul", "Europe/Athens"},     // Rhodes, by Marmaris
        {"GR", 379838, 237275, "Europe/Athens", "Europe/Athens"},       // Athens, by the US forces'
        {"CH", 469800, 71500, "Europe/Paris", "Europe/Zurich"},         // by Damprichard, Doubs
        {"CA", 423100, -830300, "America/Detroit", "America/Toronto"},  // Windsor, by Detroit
        {"CA", 492800, -1231200, "America/Vancouver", "America/Vancouver"},  // by Point Roberts
        {"BR", -94000, -700000, "America/Lima", "America/Rio_Branco"},       // Acre, by Peru
        {"RU", 550300, 829200, "Asia/Karachi", "Asia/Novosibirsk"},          // of its 20-odd zones
        {"BV", -544200, 33600, "America/Montevideo", "America/Montevideo"},  // no zone of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.zone);
        const PostalCode* nearest = NearestPostalCode(c.latitudeE4, c.longitudeE4);
        ASSERT_NE(nearest, nullptr);
        EXPECT_STREQ(nearest->zone(), c.nearest);
        EXPECT_STREQ(PlaceZone(c.country, c.latitudeE4, c.longitudeE4), c.zone);
    }
}

// The date line is no edge: 180° east and 180° west are one place, with one nearest code, and a
// place just west of it may have its nearest code just east of it (the Aleutians).
TEST(PostalCodes, TheNearestCodeIsFoundAcrossTheDateLine) {
    for (std::int32_t latitude : {516000, 300000, 71000, -140000, -300000}) {
        SCOPED_TRACE(latitude);
        const PostalCode* east = NearestPostalCode(latitude, 1800000);
        ASSERT_NE(east, nullptr);
        EXPECT_EQ(NearestPostalCode(latitude, -1800000), east);
    }
    const PostalCode* amchitka = NearestPostalCode(515672, -1799000);
    ASSERT_NE(amchitka, nullptr);
    EXPECT_GT(amchitka->longitudeE4, 1700000);
}

// Each table's own contract (sorted, whole) is held over the list's rows in country_list_test.
TEST(PostalCodes, TheTablesHoldEveryCode) {
    std::size_t total = 0;
    std::string list = PostalCountryList();
    for (std::size_t at = 0; at < list.size(); at += 4) {
        total += PostalCodeTable(list.substr(at, 2)).size();
    }
    EXPECT_GT(PostalCodeTable("US").size(), 41700u);  // with the territories' codes
    EXPECT_GT(PostalCodeTable("FR").size(), 6300u);   // with the overseas parts' codes
    EXPECT_GT(PostalCodeTable("MX").size(), 32400u);  // with Mexico City's 01000 to 09999
    EXPECT_GT(total, 232000u);
}

// Mexico City's codes below 10000, which GeoNames' file writes with four digits and mostly with
// other states' coordinates, all lie in the city.
TEST(PostalCodes, MexicoCitysFourDigitCodesLieInTheCity) {
    int count = 0;
    for (const PostalCode& entry : PostalCodeTable("MX")) {
        if (entry.code >= 10000) break;
        ++count;
        EXPECT_STREQ(entry.region(), "Ciudad de México") << entry.code;
        EXPECT_TRUE(entry.latitudeE4 >= 190000 && entry.latitudeE4 <= 196500) << entry.code;
        EXPECT_TRUE(entry.longitudeE4 >= -994000 && entry.longitudeE4 <= -989000) << entry.code;
    }
    EXPECT_EQ(count, 862);
}

}  // namespace
