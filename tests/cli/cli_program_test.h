// What every test of cirrovan-cli as a whole program starts from: a folder of its own with a copy
// of the program in bin/ (so that its settings file is bin/Cirrovan.ini), the icon "sun" and the
// sample template beside it, and the program run there in a child process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/sample_page.h"
#include "tests/support/temp_dir.h"

class CliProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        std::filesystem::create_directory(dir_.File("bin"));
        program_ = dir_.File("bin/cirrovan-cli");
        std::filesystem::copy_file(CIRROVAN_CLI_PATH, program_);
        testing_support::WriteBytes(dir_.File("icon.txt"), "sun");
        testing_support::WriteBytes(dir_.File("weather.txt"), kSampleTemplate);
    }

    // Writes `text` as the settings file, and keeps it to compare with after a run.
    void UseSettings(const std::string& text) {
        settings_ = text;
        testing_support::WriteBytes(SettingsFile(), settings_);
    }
    std::string SettingsFile() const { return dir_.File("bin/Cirrovan.ini"); }
    // What a successful run prints on stdout: the success, where the output went and the place
    // that the memo's title names (the test's page's, unless another is given).
    std::string Succeeded(const std::string& output = "weather.xml") const {
        return Succeeded(output, place_);
    }
    std::string Succeeded(const std::string& output, const std::string& place) const {
        return "XML file '" + output + "' successfully downloaded !\nWritten to " +
               dir_.File(output) + "\nThe forecast is for " + place + ".\n";
    }
    // What a save adds after the four values: where the two files of the test's folder were
    // found, kept with their names.
    std::string FoundHere(const std::string& icon = "icon.txt",
                          const std::string& templ = "weather.txt") const {
        return "IconFoundAs=" + icon + "\r\nIconFoundIn=" + dir_.path() +
               "\r\nXmlTemplateFoundAs=" + templ + "\r\nXmlTemplateFoundIn=" + dir_.path() + "\r\n";
    }
    testing_support::ProcessResult Run(const std::vector<std::string>& args,
                                       long fileSizeLimit = -1, unsigned timeLimitSeconds = 0) {
        return testing_support::RunProcess(program_, args, dir_.path(), fileSizeLimit,
                                           timeLimitSeconds);
    }

    testing_support::ScopedTempDir dir_;
    std::string program_;
    std::string settings_;
    std::string place_ = "Anytown, NY";
};
