#include "platform/framework/core/data_exchange.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/framework/core/resources.h"

namespace {

struct ByteCase {
    std::string text;
    bool ok;
    int value;
};

TEST(ParseUnsignedByte, ReadsAsTheDaysFieldDoes) {
    const ByteCase cases[] = {
        {"7", true, 7},
        {"010", true, 10},
        {" \t12\t ", true, 12},
        {"255", true, 255},
        {"0", true, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"256", false, 0},
        {"300", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {"1 2", false, 0},
        {"12abc", false, 0},
        {"0x1A", false, 0},
        {"99999999999999999999", false, 0},
        // Only the first 31 characters are read: the rest may hold anything.
        {std::string(30, ' ') + "7x", true, 7},
        {std::string(31, ' ') + "7", false, 0},
    };
    for (const ByteCase& c : cases) {
        unsigned char value = 99;
        EXPECT_EQ(ParseUnsignedByte(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
}

TEST(FormatResourceString, PutsTheArgumentsInPlace) {
    EXPECT_EQ(FormatResourceString(AFX_IDP_PARSE_INT_RANGE, "1", "10"),
              "Please enter an integer between 1 and 10.");
    EXPECT_EQ(FormatResourceString(AFX_IDP_PARSE_STRING_SIZE, "50"),
              "Please enter no more than 50 characters.");
}

}  // namespace
