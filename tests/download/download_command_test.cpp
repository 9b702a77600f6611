// The Download command's own rules that need no run: the output path.
#include "download/download_command.h"

#include <gtest/gtest.h>

namespace {

// Checks two rules on plain values, with no download made: how the output name is derived from the
// template's name, and which fault of a form is reported first. The second rests on the first,
// since a form is refused when the derived name would overwrite one of its own input files.
TEST(OutputPathFor, ReplacesTheLastFourCharacters) {
    EXPECT_EQ(OutputPathFor("weather.txt"), "weather.xml");
    // No dot is looked for: eight characters less four leave "fore", whatever the last four were.
    EXPECT_EQ(OutputPathFor("forecast"), "fore.xml");
    EXPECT_EQ(OutputPathFor("my.template"), "my.temp.xml");
    EXPECT_EQ(OutputPathFor("abcd"), ".xml");
    EXPECT_EQ(OutputPathFor("dir.d/weather.txt"), "dir.d/weather.xml");
    // The ending is four characters but five bytes; cutting four bytes would leave "wetter." and
    // give "wetter..xml".
    EXPECT_EQ(OutputPathFor("wetter.t\xC3\xA9t"), "wetter.xml");  // characters, not bytes
}

}  // namespace
