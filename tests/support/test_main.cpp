// The main of every test program. The tests give the same result in any caller's environment:
// the caller's proxies, folders, time zone and locale are replaced before any test runs, and the
// programs a test starts inherit the same. A request that slips past the servers on loopback
// goes to a proxy at a closed port and fails at once; names under .invalid never resolve (the
// resolver refuses the tests' over-long one without asking anyone), and the tests name one to
// see a failed lookup. The home and XDG folders are an empty one of the build tree, so no
// settings, samples or help of the caller's, or of an installed copy, are ever found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "resources/program_resources.h"

namespace {

constexpr char kClosedProxy[] = "http://127.0.0.1:9";
constexpr char kNoProxy[] = "127.0.0.1,localhost,::1,.invalid";
constexpr char kHome[] = CIRROVAN_TEST_HOME;

void UseTestEnvironment() {
    const std::string home = kHome;
    const struct {
        const char* name;
        std::string value;  // empty: unset
    } variables[] = {
        {"http_proxy", kClosedProxy},
        {"https_proxy", kClosedProxy},
        {"HTTPS_PROXY", kClosedProxy},
        {"all_proxy", kClosedProxy},
        {"ALL_PROXY", kClosedProxy},
        {"HTTP_PROXY", ""},
        {"no_proxy", kNoProxy},
        {"NO_PROXY", kNoProxy},
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_DATA_DIRS", home + "/no-data-dirs"},
        {"TZ", "UTC"},
        {"LC_ALL", "C.UTF-8"},
        {"LANG", "C.UTF-8"},
        {"LANGUAGE", ""},
    };
    for (const auto& variable : variables) {
        if (variable.value.empty()) {
            unsetenv(variable.name);
        } else {
            setenv(variable.name, variable.value.c_str(), 1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    UseTestEnvironment();
    // The program's tables, as each program's start-up hands them to the framework.
    AfxSetResourceTables(&ProgramResources());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
