/*
 * Looks up known and absent codes through FindZipCode, then walks the whole of ZipCodeTable to
 * check its order and the range of its values.
 */
#include "zipcodes/zip_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZipCodes, LookUpByCode) {
    // Coordinates are whole ten-thousandths of a degree, so 423299 is 42.3299 and can be compared
    // exactly.
    struct {
        int code;
        const char* place;
        const char* state;
        int latitudeE4, longitudeE4;
    } cases[] = {
        {2462, "Newton Lower Falls", "MA", 423299, -712562},  // "02462": a leading zero
        {12345, "Schenectady", "NY", 428142, -739396},
        {501, "Holtsville", "NY", 408154, -730451},    // the first code
        {99950, "Ketchikan", "AK", 553422, -1316478},  // the last
    };
    for (const auto& c : cases) {
        const ZipCode* entry = FindZipCode(c.code);
        // Ends the test here on a null entry, which the lines below would dereference.
        ASSERT_NE(entry, nullptr) << c.code;
        EXPECT_STREQ(entry->place(), c.place);
        EXPECT_STREQ(entry->state, c.state);
        EXPECT_EQ(entry->latitudeE4, c.latitudeE4);
        EXPECT_EQ(entry->longitudeE4, c.longitudeE4);
    }
    // 500 and 99951 lie just outside the first and last codes, while 1000 falls in a gap between
    // them.
    for (int missing : {0, 500, 1000, 99951, 99999, -1, 100000}) {
        EXPECT_EQ(FindZipCode(missing), nullptr) << missing;
    }
}

// The binary search needs the order; the generator promises each code once.
TEST(ZipCodes, TheTableIsSortedAndWhole) {
    auto table = ZipCodeTable();
    EXPECT_GT(table.size(), 41000u);
    // Starts at 1 because each entry is compared with the one before it; the strict comparison
    // also rejects duplicates.
    for (std::size_t i = 1; i < table.size(); ++i) {
        ASSERT_LT(table[i - 1].code, table[i].code) << i;
    }
    for (const ZipCode& entry : table) {
        ASSERT_TRUE(entry.code > 0 && entry.code <= 99999);
        ASSERT_TRUE(entry.latitudeE4 >= -900000 && entry.latitudeE4 <= 900000) << entry.code;
        ASSERT_TRUE(entry.longitudeE4 >= -1800000 && entry.longitudeE4 <= 1800000) << entry.code;
        ASSERT_NE(std::string(entry.place()), "") << entry.code;
    }
}

}  // namespace
