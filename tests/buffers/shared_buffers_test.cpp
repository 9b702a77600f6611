// The failure message and its reason: formatted into their buffers, and cut short so that what
// stays is whole characters and keeps the form of the message.
#include "buffers/shared_buffers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Times(int count, const std::string& text) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

const std::string kRain = "\xF0\x9F\x8C\xA7";  // four bytes
const std::string kE = "\xC3\xA9";             // two
constexpr char kLongFormat[] =
    "%s: and then a closing text longer than half of what the message holds, so that it is cut "
    "as the rest is";

TEST(FormatErrorText, WhatFitsStandsAsFormatted) {
    FormatErrorDetail("%s", "an earlier reason");
    FormatErrorText("Area code %s is %d%% wrong", "12345", 100);
    EXPECT_STREQ(ErrorText, "Area code 12345 is 100% wrong");
    EXPECT_STREQ(ErrorDetail, "");
    std::string full(kErrorTextSize - 1, 'x');
    FormatErrorText("%s", full.c_str());
    EXPECT_EQ(ErrorText, full);
}

TEST(FormatErrorText, ATextCutShortEndsAtAWholeCharacterAndKeepsItsClosingText) {
    const struct {
        const char* name;
        const char* format;
        std::string argument;
        std::string text;
    } cases[] = {
        // 21 bytes before the name and its quote after it leave 177 bytes: 44 whole characters.
        {"ClosingQuote", "Enable to read file '%s'", Times(60, kRain),
         "Enable to read file '" + Times(44, kRain) + "'"},
        {"NothingAfter", "%s", Times(150, kE), Times(99, kE)},
        {"PercentAfter", "%s at 100%%", Times(150, kE), Times(95, kE) + " at 100%"},
        {"LaterConversions", "%s, %d: %-3s|", Times(150, kE), Times(99, kE) + "|"},
        // A closing text longer than half the message is cut as the rest is.
        {"LongClosingText", kLongFormat, Times(50, kE),
         Times(50, kE) + std::string(kLongFormat + 2, 99)},
        // Bytes that are no character are no character to keep whole.
        {"StrayBytes", "%s", std::string(300, '\x80'), std::string(199, '\x80')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Arguments beyond those a format takes are passed and left alone.
        FormatErrorText(c.format, c.argument.c_str(), 7, "ab");
        EXPECT_EQ(ErrorText, c.text);
    }
}

TEST(FormatErrorDetail, ATextCutShortEndsAtAWholeCharacter) {
    FormatErrorDetail("%s: %s", "/tmp", Times(300, kE).c_str());
    EXPECT_EQ(ErrorDetail, "/tmp: " + Times(252, kE));
    FormatErrorDetail("%s'", Times(200, kRain).c_str());
    EXPECT_EQ(ErrorDetail, Times(127, kRain) + "'");
}

}  // namespace
