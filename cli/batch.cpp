#include "cli/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "download/download_command.h"
#include "download/main_form.h"
#include "download/text_controls.h"
#include "platform/http.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "resources/resource_ids.h"
#include "resources/version_info.h"
#include "settings/settings_store.h"

namespace {

constexpr char kUsage[] =
    "Usage: cirrovan-cli [--area-code CODE] [--days N] [--icon FILE] [--template FILE]\n"
    "                    [--show-forecast] [--no-save] [--help] [--version]\n";

constexpr char kHelp[] =
    "\n"
    "Downloads the weather forecast for one five-digit area code, fills the XML template with\n"
    "it and writes the result beside the template (its name with \".xml\" in place of its last\n"
    "four characters), exactly as the Download button of the cirrovan window does.\n"
    "\n"
    "Each option replaces the value from the settings file for this run:\n"
    "  --area-code CODE   the five-digit area code (digits only)\n"
    "  --days N           number of forecast days, 1 to 10\n"
    "  --icon FILE        icon file, put into the output unchanged\n"
    "  --template FILE    XML template file\n"
    "  --show-forecast    print the forecast text after a successful download\n"
    "  --no-save          do not write the settings file after a successful download\n"
    "  --help, --version  print this text, or the version, and exit\n"
    "\n"
    "Settings file: %s\n"
    "  It is Cirrovan.ini beside the program when that folder holds one or can be written,\n"
    "  else $XDG_CONFIG_HOME/cirrovan/Cirrovan.ini (by default ~/.config/cirrovan/).\n"
    "  Section [Cirrovan], keys Icon, XmlTemplate, AreaCode, Days, and WeatherUrl: the forecast\n"
    "  address that the area code is appended to, which only the file sets. By default it is\n"
    "  open-meteo://api.open-meteo.com/v1/forecast?zip= : the built-in Open-Meteo source, which\n"
    "  looks the area code up as a US ZIP code (latitude= and longitude= in it name any other\n"
    "  place). When Open-Meteo fails as a service (no connection, a time-out, HTTP 5xx or 429,\n"
    "  an answer that is no forecast), the US National Weather Service stands in for the same\n"
    "  place and unit: the download succeeds and stderr says why. fallback=none in the address\n"
    "  turns that off; fallback=ADDRESS (percent-encoded) names another stand-in than the\n"
    "  default weather-gov://api.weather.gov/. weather-gov://api.weather.gov/?zip= asks\n"
    "  weather.gov alone (US places only, seven days). WeatherUrl may also be an HTML-to-text\n"
    "  gateway's http:// or https:// address with the forecast page's address percent-encoded\n"
    "  in its url= argument up to the area code, or file:///folder/ to read pages saved as\n"
    "  text and named by area code. See man cirrovan-cli.\n"
    "\n"
    "Exit status: 0 downloaded (by the stand-in too); 1 the download failed; 2 a usage error\n"
    "or a refused entry (nothing fetched, nothing written).\n";

class BatchHost : public DownloadHost {
  public:
    BatchHost(MainForm& form, std::FILE* err) : form_(form), err_(err) {}
    std::map<int, std::string> controls;

    bool UpdateData(bool saveAndValidate) override {
        // The fields as texts; a failed check is said on stderr.
        TextControls exchange(saveAndValidate, controls, err_);
        return ExchangeMainForm(&exchange, form_);
    }
    void MessageBox(const std::string& text, const std::string&) override {
        std::fprintf(err_, "%s\n", text.c_str());
    }
    void ShowStatusNow() override {
        if (isatty(fileno(err_))) std::fprintf(err_, "%s\n", form_.m_status.c_str());
    }
    void Warn(const std::string& text) override { std::fprintf(err_, "%s\n", text.c_str()); }

  private:
    MainForm& form_;
    std::FILE* err_;
};

struct Options {
    std::map<int, std::string> fields;  // control id → text given on the command line
    bool showForecast = false;
    bool save = true;
};

// Returns -1 when the program goes on, else its exit code.
int ParseOptions(int argc, char** argv, Options* options, std::FILE* out, std::FILE* err) {
    const std::map<std::string_view, int> valued = {{"--area-code", IDC_AREA_CODE},
                                                    {"--days", IDC_FORECAST_DAYS},
                                                    {"--icon", IDC_ICON_FILE},
                                                    {"--template", IDC_TEMPLATE_FILE}};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg.substr(0, arg.find('='));
        if (arg == "--help") {
            std::fprintf(out, kUsage);
            std::fprintf(out, kHelp, SettingsFilePath().c_str());
            return kExitSuccess;
        }
        if (arg == "--version") {
            std::fprintf(out, "cirrovan-cli %s\n%s", kDisplayVersion, kCredits);
            return kExitSuccess;
        }
        if (arg == "--show-forecast") {
            options->showForecast = true;
        } else if (arg == "--no-save") {
            options->save = false;
        } else if (auto field = valued.find(name); field != valued.end()) {
            std::string value;
            if (name.size() < arg.size()) {
                value = arg.substr(name.size() + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                std::fprintf(err, "cirrovan-cli: %s needs a value\n%s", argv[i], kUsage);
                return kExitRefused;
            }
            if (field->second == IDC_AREA_CODE && !platform::IsAsciiDigits(value)) {
                std::fprintf(err, "cirrovan-cli: the area code takes digits only\n");
                return kExitRefused;
            }
            options->fields[field->second] = value;
        } else {
            std::fprintf(err, "cirrovan-cli: %s '%s'\n%s",
                         arg.starts_with("-") ? "unknown option" : "unexpected argument", argv[i],
                         kUsage);
            return kExitRefused;
        }
    }
    return -1;
}

int RunCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
    Options options;
    int exitCode = ParseOptions(argc, argv, &options, out, err);
    if (exitCode >= 0) return exitCode;

    if (!platform::HttpGlobalInit()) {
        std::fprintf(err, "%s\n", LoadResourceString(IDS_SOCKETS_INIT_FAILED));
        return kExitDownloadFailed;
    }

    // The form as the dialog shows it when it opens, then the options typed over it.
    std::string warning;
    if (!LoadSettings(&warning)) std::fprintf(err, "%s\n", warning.c_str());
    MainForm form;
    LoadFormFromSettings(form);
    BatchHost host(form, err);
    host.UpdateData(false);
    for (const auto& [id, text] : options.fields) host.controls[id] = text;

    std::string forecast;
    switch (RunDownloadCommand(form, host, options.save, &forecast)) {
        case DownloadOutcome::kSucceeded:
            std::fprintf(out, "%s\n", form.m_status.c_str());
            // The fallback's word goes where the journal of a daily run sees it.
            if (!form.m_statusDetail.empty()) {
                std::fprintf(err, "%s\n", form.m_statusDetail.c_str());
            }
            if (options.showForecast) std::fprintf(out, "%s\n", forecast.c_str());
            return kExitSuccess;
        case DownloadOutcome::kFailed:
            std::fprintf(err, "%s\n", form.m_status.c_str());
            if (!form.m_statusDetail.empty())
                std::fprintf(err, "%s\n", form.m_statusDetail.c_str());
            return kExitDownloadFailed;
        case DownloadOutcome::kStoppedInExchange:
        case DownloadOutcome::kRefused:
            break;
    }
    return kExitRefused;
}

}  // namespace

int RunBatch(int argc, char** argv, std::FILE* out, std::FILE* err) {
    int exitCode = RunCommandLine(argc, argv, out, err);
    // As the standard tools do: output that was lost (a full disk, a closed pipe) is a failure.
    int flushed = std::fflush(out) == 0 ? 0 : errno;
    if (std::ferror(out) == 0) return exitCode;
    if (flushed != 0) {
        std::fprintf(err, "cirrovan-cli: write error on standard output: %s\n",
                     std::strerror(flushed));
    } else {
        std::fprintf(err, "cirrovan-cli: write error on standard output\n");
    }
    return kExitDownloadFailed;
}
