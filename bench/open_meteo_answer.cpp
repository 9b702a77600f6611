// Prints the tests' ten-day Open-Meteo answer for 12345, its first day today in New York, for the
// download benchmark's page server: a program reads an answer as of its own clock, so the
// benchmark's answer is built from the day it runs on.
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/support/open_meteo_answers.h"

int main() {
    const std::string answer = TenDayAnswerFrom(NewYorkDate(std::time(nullptr)));
    return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() ? 0 : 1;
}
