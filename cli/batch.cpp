#include "cli/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "command/download_command.h"
#include "command/main_form.h"
#include "command/text_controls.h"
#include "platform/framework/core/resources.h"
#include "platform/http/http.h"
#include "platform/text/text.h"
#include "platform/winapi/module.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/version_info.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"
#include "web/sources/source_table.h"

namespace {

// --help: the usage, this, the option lines, then kHelpSettingsFile.
constexpr char kHelpBeforeOptions[] =
    "\n"
    "Downloads the weather forecast for one five-digit area code, fills the XML template with\n"
    "it and writes the result beside the template (its name with \".xml\" in place of its last\n"
    "four characters), exactly as the Download button of the cirrovan window does.\n"
    "\n"
    "Each option replaces the value from the settings file for this run:\n";

// The chain's sentences go on after "  longitude= in it name any other place)." within
// --help's lines.
constexpr std::size_t kChainHelpColumn = 42;
constexpr std::size_t kHelpWidth = 90;

// --help after the option lines: this with the settings file's path, the lines of its keys
// (SettingsHelpLines), then kHelpAfterSettings with the chain's sentences.
constexpr char kHelpSettingsFile[] =
    "\n"
    "Settings file: %s\n"
    "  It is Cirrovan.ini beside the program when that folder holds one of yours, or is your\n"
    "  own, can be written and holds no installed program; else\n"
    "  $XDG_CONFIG_HOME/cirrovan/Cirrovan.ini (by default ~/.config/cirrovan/), another user's\n"
    "  folder passed over for your own.\n"
    "  Section [Cirrovan], one key a line:\n";

constexpr char kHelpAfterSettings[] =
    "  open-meteo://api.open-meteo.com/v1/forecast?zip= : the built-in Open-Meteo source, which\n"
    "  looks the area code up in the postal code table of the country (latitude= and\n"
    "  longitude= in it name any other place).%s\n"
    "  WeatherUrl may also be an HTML-to-text gateway's http:// or https://\n"
    "  address with the forecast page's address percent-encoded in its url= argument up to the\n"
    "  area code, or file:///folder/ to read pages saved as\n"
    "  text and named by area code. See man cirrovan-cli.\n"
    "\n"
    "Exit status: 0 downloaded (by the stand-in too); 1 the download failed (the service, the\n"
    "network, a file); 2 a usage error or a refused entry, such as an area code that is not in\n"
    "the country's postal code table or a WeatherUrl that is refused (nothing fetched, nothing\n"
    "written).\n";

class BatchHost : public DownloadHost {
  public:
    BatchHost(MainForm& form, std::FILE* err, const BatchEnvironment& environment)
        : form_(form), err_(err), environment_(environment) {}
    std::map<int, std::string> controls;
    std::map<int, std::string> typed;  // the controls that an option gave
    NamedSettings named;               // the settings that this run names, which its save writes

    bool UpdateData(bool saveAndValidate) override {
        // The fields as texts; a failed check is said on stderr, naming the option or the
        // setting that the value came from (the window's words name a field of the window).
        TextControls exchange(saveAndValidate, controls);
        bool exchanged = ExchangeMainForm(&exchange, form_);
        for (const auto& [id, message] : exchange.failures) {
            std::fprintf(err_, "%s\n", RefusedValueText(id, typed.count(id) != 0).c_str());
        }
        // The window's field takes digits alone as they are typed; here that check comes with
        // the others, in the order of the fields, and names where the value came from. Too few
        // digits are the command's own check.
        if (exchanged && saveAndValidate && !platform::IsAsciiDigits(form_.m_areaCode)) {
            std::fprintf(err_, "%s: digits only\n",
                         ValueSource(IDC_AREA_CODE, typed.count(IDC_AREA_CODE) != 0).c_str());
            return false;
        }
        return exchanged;
    }
    void MessageBox(const std::string& text, const std::string&) override {
        std::fprintf(err_, "%s\n", text.c_str());
    }
    void RunStarting() override {
        if (isatty(fileno(err_))) std::fprintf(err_, "%s\n", form_.m_status.c_str());
    }
    void Warn(const std::string& text) override { std::fprintf(err_, "%s\n", text.c_str()); }
    platform::HttpLimits HttpLimits() const override { return environment_.limits; }
    NamedSettings SettingsNamed() const override { return named; }
    std::string ProgramPath() const override { return environment_.programPath; }

  private:
    MainForm& form_;
    std::FILE* err_;
    const BatchEnvironment& environment_;
};

// The row of the table that `arg` names, or nullptr. Only a value may follow its option after an
// equals sign.
const CliOption* FindOption(std::string_view arg) {
    std::string_view name = arg.substr(0, arg.find('='));
    for (const CliOption& option : kCliOptions) {
        if (TakesValue(option.kind) ? name == option.name : arg == option.name) {
            return &option;
        }
        if (!option.shortName.empty() && arg == option.shortName) return &option;
    }
    return nullptr;
}

// Returns -1 when the program goes on, else its exit code.
int ParseOptions(int argc, char** argv, const std::string& programPath, CommandLine* line,
                 std::FILE* out, std::FILE* err) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const CliOption* option = FindOption(arg);
        if (option == nullptr) {
            // An argument is often a file name, and is shown as one (platform::ShownText).
            std::fprintf(err, "cirrovan-cli: %s '%s'\n%s",
                         arg.starts_with("-") ? "unknown option" : "unexpected argument",
                         platform::ShownText(arg).c_str(), UsageText().c_str());
            return kExitRefused;
        }
        switch (option->kind) {
            case OptionKind::kHelp:
                std::fputs(UsageText().c_str(), out);
                std::fputs(kHelpBeforeOptions, out);
                std::fputs(OptionHelpLines().c_str(), out);
                std::fprintf(out, kHelpSettingsFile,
                             platform::ShownText(SettingsFilePath(programPath)).c_str());
                std::fputs(SettingsHelpLines().c_str(), out);
                std::fprintf(out, kHelpAfterSettings,
                             SourceChainHelp(kChainHelpColumn, kHelpWidth).c_str());
                return kExitSuccess;
            case OptionKind::kVersion:
                std::fprintf(out, "cirrovan-cli %s\n%s", kDisplayVersion, DataCredits().c_str());
                return kExitSuccess;
            case OptionKind::kFlag:
                line->*(option->flag) = true;
                break;
            case OptionKind::kField:
            case OptionKind::kSetting: {
                std::string value;
                if (option->name.size() < arg.size()) {
                    value = arg.substr(option->name.size() + 1);
                } else if (i + 1 < argc) {
                    value = argv[++i];
                } else {
                    std::fprintf(err, "cirrovan-cli: %s needs a value\n%s", argv[i],
                                 UsageText().c_str());
                    return kExitRefused;
                }
                if (option->kind == OptionKind::kSetting) {
                    // Empty: the default, as in the settings file.
                    SettingRefusal why;
                    if (!AcceptsSettingValue(*option->key, value, &why)) {
                        std::fprintf(err, "cirrovan-cli: %s: %s\n",
                                     std::string(option->name).c_str(), why.text.c_str());
                        return kExitRefused;
                    }
                    line->settings[option->setting] = value;
                    break;
                }
                line->fields[option->control] =
                    option->read != nullptr ? option->read(value) : value;
                break;
            }
        }
    }
    return -1;
}

int RunCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err,
                   const BatchEnvironment& environment) {
    CommandLine line;
    int exitCode = ParseOptions(argc, argv, environment.programPath, &line, out, err);
    if (exitCode >= 0) return exitCode;

    if (!platform::HttpGlobalInit()) {
        std::fprintf(err, "%s\n", LoadResourceString(IDS_SOCKETS_INIT_FAILED));
        return kExitDownloadFailed;
    }

    // The form as the dialog shows it when it opens, then the options typed over it.
    std::string warning;
    if (!LoadSettings(environment.programPath, &warning)) {
        std::fprintf(err, "%s\n", warning.c_str());
    }
    MainForm form;
    LoadFormFromSettings(form);
    BatchHost host(form, err, environment);
    // A setting's option replaces the file's value for the run; a setting that the run names, by
    // its option or by a value in the file, is written by the save after a success.
    for (const SettingKey& key : kSettingKeys) {
        auto given = line.settings.find(key.name);
        if (given != line.settings.end()) SetSettingText(key, given->second);
        if (key.saved == SettingSaved::kWhenNamed &&
            (given != line.settings.end() || SettingIsSet(key))) {
            host.named.insert(key.name);
        }
    }
    host.UpdateData(false);
    for (const auto& [id, text] : line.fields) host.controls[id] = text;
    host.typed = line.fields;

    // A name typed on the command line is the user's anew: it is taken from the current folder
    // (then the data folders), not from where the settings' name was found.
    if (line.fields.count(IDC_ICON_FILE) != 0) IconFound = {};
    if (line.fields.count(IDC_TEMPLATE_FILE) != 0) TemplateFound = {};

    DownloadReport report;
    DownloadOutcome outcome = RunDownloadCommand(form, host, !line.noSave, &report);
    switch (outcome) {
        case DownloadOutcome::kSucceeded:
            // With --quiet, stdout is the forecast's alone; the result goes with the notes.
            std::fprintf(line.quiet ? err : out, "%s\n", report.result.c_str());
            // The stand-in's word and a sample used go where the journal of a daily run sees
            // them.
            if (!report.notes.empty()) std::fprintf(err, "%s\n", report.notes.c_str());
            // The forecast is the page's text, which a gateway or a saved page can fill with
            // what a terminal takes as commands (ESC and BEL: a window title, a cleared screen,
            // keys fed back); here it shows as blanks. The output file keeps the page's bytes.
            if (line.showForecast) {
                std::fprintf(out, "%s\n", platform::ShownLines(report.forecast).c_str());
            }
            return kExitSuccess;
        case DownloadOutcome::kFailed:
        case DownloadOutcome::kAddressRefused:
            std::fprintf(err, "%s\n", form.m_status.c_str());
            if (!form.m_statusDetail.empty())
                std::fprintf(err, "%s\n", form.m_statusDetail.c_str());
            // An address that was refused before anything was asked stays refused however
            // often the daily timer tries it again: that is the user's to mend, as a usage error.
            return outcome == DownloadOutcome::kFailed ? kExitDownloadFailed : kExitRefused;
        case DownloadOutcome::kStoppedInExchange:
        case DownloadOutcome::kFormRefused:
            break;
    }
    return kExitRefused;
}

}  // namespace

int RunBatch(int argc, char** argv, std::FILE* out, std::FILE* err, const BatchEnvironment& given) {
    AfxSetResourceTables(&ProgramResources());
    BatchEnvironment environment = given;
    if (environment.programPath.empty()) environment.programPath = platform::ModuleFileName();
    int exitCode = RunCommandLine(argc, argv, out, err, environment);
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
