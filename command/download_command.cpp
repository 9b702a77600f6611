#include "command/download_command.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "buffers/shared_buffers.h"
#include "conversion/conversion_run.h"
#include "platform/framework/core/data_exchange.h"
#include "platform/text/charsets.h"
#include "platform/text/text.h"
#include "resources/version_info.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"
#include "web/sources/forecast_source.h"
#include "web/sources/source_table.h"

namespace {

constexpr char kOutputExtension[] = ".xml";
constexpr std::size_t kExtensionLength = sizeof kOutputExtension - 1;

template <std::size_t N>
void CopyInto(char (&destination)[N], const std::string& value) {
    std::snprintf(destination, N, "%s", value.c_str());
}

bool EndsWithXml(const std::string& name) {
    return name.size() >= kExtensionLength &&
           platform::EqualsIgnoringAsciiCase(name.substr(name.size() - kExtensionLength),
                                             kOutputExtension);
}

// Whether both paths name one existing file, under whatever names.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// `name` as the run opens it: in `folder` when one is given and the name is relative.
std::string PathFrom(const std::string& folder, const std::string& name) {
    return folder.empty() || name.starts_with("/") ? name : platform::PathIn(folder, name);
}

// The line that says a file came from the data folders (the packaged sample, or a copy of the
// user's own there), not from the current folder where it was looked for first.
std::string DataFolderNote(const char* what, const std::string& name, const FoundInput& found) {
    return "There is no '" + platform::ShownText(name) + "' in '" +
           platform::ShownText(found.lookedIn.empty() ? "." : found.lookedIn) + "': the " + what +
           " used is '" + platform::ShownText(found.dataFile) + "', from the data folders.";
}

// The place that the memo's title names: what stands before the forecast's first "<" ("Agawam,
// MA"), its entities as the characters they stand for, as platform::ShownText shows it.
std::string TitlePlace(std::string_view forecast) {
    std::string_view title = forecast.substr(0, forecast.find('<'));
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string place;
    for (std::size_t at = 0; at < title.size(); ++at) {
        bool entity = false;
        for (const auto& [name, c] : kEntities) {
            if (title.substr(at, name.size()) != name) continue;
            place += c;
            at += name.size() - 1;
            entity = true;
            break;
        }
        if (!entity) place += title[at];
    }
    return platform::ShownText(place);
}

// A refused form: the message and its caption in `*refusal` (when given), and false to return.
bool Refuse(FormRefusal* refusal, const char* caption, std::string message) {
    if (refusal != nullptr) *refusal = {std::move(message), caption};
    return false;
}

}  // namespace

std::string OutputPathFor(const std::string& templateFileName) {
    // The last four characters, not bytes: a name in UTF-8 keeps whole characters.
    std::size_t keep = platform::StartOfLastCharacters(templateFileName, kExtensionLength);
    return templateFileName.substr(0, keep) + kOutputExtension;
}

FormFolders FoldersOf(const MainForm& form) {
    return {FolderFor(IconFound, form.m_iconFileName),
            FolderFor(TemplateFound, form.m_templateFileName)};
}

bool CheckDownloadForm(const MainForm& form, const char* weatherUrl, FormRefusal* refusal,
                       const FormFolders& folders) {
    if (form.m_iconFileName.empty() || form.m_templateFileName.empty()) {
        return Refuse(refusal, kMissingInformation, "Please enter file names");
    }
    // Five digits, not merely five characters: a value from the settings file never went
    // through the field's digits-only typing, and it becomes part of the request's address.
    if (form.m_areaCode.size() != static_cast<std::size_t>(kAreaCodeLength) ||
        !platform::IsAsciiDigits(form.m_areaCode)) {
        return Refuse(refusal, kMissingInformation, "Area Code must contain 5 digits");
    }

    if (platform::CountCharacters(form.m_templateFileName) < kExtensionLength) {
        return Refuse(refusal, kInvalidInformation,
                      "The XML template file name must have at least 4 characters.");
    }
    if (EndsWithXml(form.m_templateFileName)) {
        return Refuse(refusal, kInvalidInformation,
                      "The XML template file name must not end in \".xml\": the downloaded file "
                      "would replace the template.");
    }
    std::string outputPath = OutputPathFor(form.m_templateFileName);
    std::string writtenAt = PathFrom(folders.templ, outputPath);
    if (SameFile(writtenAt, PathFrom(folders.templ, form.m_templateFileName))) {
        return Refuse(refusal, kInvalidInformation,
                      "The downloaded file '" + platform::ShownText(outputPath) +
                          "' would replace the XML template file.");
    }
    if (SameFile(writtenAt, PathFrom(folders.icon, form.m_iconFileName))) {
        return Refuse(refusal, kInvalidInformation,
                      "The downloaded file '" + platform::ShownText(outputPath) +
                          "' would replace the icon file.");
    }
    if (std::strlen(weatherUrl) + kAreaCodeLength > kForecastAddressSize - 1) {
        return Refuse(refusal, kInvalidInformation,
                      "The WeatherUrl setting is too long to take the area code (at most " +
                          std::to_string(kForecastAddressSize - 1 - kAreaCodeLength) +
                          " characters).");
    }
    return true;
}

DownloadOutcome RunDownloadCommand(MainForm& form, DownloadHost& host, bool save,
                                   DownloadReport* report) {
    if (!host.UpdateData(true)) return DownloadOutcome::kStoppedInExchange;

    // A name is taken from the folder it was found in when it was last used, wherever this run
    // is started (the daily timer in the home folder, the window from the menu).
    FormFolders folders = FoldersOf(form);
    FormRefusal refusal;
    if (!CheckDownloadForm(form, WeatherUrl, &refusal, folders)) {
        host.MessageBox(refusal.message, refusal.caption);
        return DownloadOutcome::kFormRefused;
    }

    std::string outputPath = OutputPathFor(form.m_templateFileName);
    std::snprintf(ForecastAddress, sizeof ForecastAddress, "%s%s", WeatherUrl,
                  form.m_areaCode.c_str());

    // The run reads the files and the day count from the settings values. They are the form's
    // from here on, and are saved only once the download has succeeded.
    CopyInto(IconFileName, form.m_iconFileName);
    ForecastDays = form.m_forecastDays;
    CopyInto(TemplateFileName, form.m_templateFileName);

    form.m_status = "Download in progress, please wait ...";
    form.m_statusDetail.clear();
    host.UpdateData(false);
    host.RunStarting();

    DownloadOutcome outcome;
    std::string warning;
    // An address of no kind the program reads is refused before anything is asked, as an
    // address a source refuses is: no second try mends it.
    FetchFailure failure{.refused = true};
    ConversionInputs inputs =
        ConversionInputsFromSettings(outputPath.c_str(), host.HttpLimits(), host.Now());
    inputs.iconFolder = folders.icon;
    inputs.templateFolder = folders.templ;
    FoundInputs found;
    int converted = CheckAddressKind(WeatherUrl) && RunConversion(inputs, &failure, &found);
    host.RunEnded();
    if (converted == 1) {
        DownloadReport said;
        // The name as shown; the file itself was written under the name as given. Where that
        // is, the line after says, since the name alone does not tell the folder.
        said.result = "XML file '" + platform::ShownText(outputPath) +
                      "' successfully downloaded !\nWritten to " +
                      platform::ShownText(found.output);
        // The place on a line of its own, lest a code of another country's go unnoticed.
        const std::string place = TitlePlace(platform::WellFormedUtf8(ForecastText));
        if (!place.empty()) said.result += "\nThe forecast is for " + place + ".";
        auto note = [&said](const std::string& line) {
            if (!line.empty()) said.notes += (said.notes.empty() ? "" : "\n") + line;
        };
        if (!found.icon.dataFile.empty()) {
            note(DataFolderNote("icon file", form.m_iconFileName, found.icon));
        }
        if (!found.templ.dataFile.empty()) {
            note(DataFolderNote("XML template", form.m_templateFileName, found.templ));
        }
        note(FetchNote);  // where the forecast came from, when not as asked
        form.m_status = said.result + (said.notes.empty() ? "" : "\n" + said.notes);
        // The forecast as the page gave it, in well-formed UTF-8 for the window and the terminal
        // whatever stray bytes a page that is not UTF-8 holds; the memo has its own encoding.
        said.forecast = platform::WellFormedUtf8(ForecastText);
        if (form.m_displayXml) host.MessageBox(said.forecast, "Weather Info Downloaded");
        CopyInto(AreaCode, form.m_areaCode);
        IconFound = {form.m_iconFileName, found.icon.folder};
        TemplateFound = {form.m_templateFileName, found.templ.folder};
        if (save) {
            // The save may wait for another run's lock on the file: as during the run, the
            // window goes on answering and takes no input meanwhile.
            host.RunStarting();
            SaveSettings(host.ProgramPath(), &warning, host.SettingsNamed(),
                         host.HttpLimits().whileWaiting);
            host.RunEnded();
        }
        if (report != nullptr) *report = std::move(said);
        outcome = DownloadOutcome::kSucceeded;
    } else {
        form.m_status = std::string("Download failed: ") + ErrorText;
        form.m_statusDetail = ErrorDetail;
        outcome = failure.refused ? DownloadOutcome::kAddressRefused : DownloadOutcome::kFailed;
        // What was refused is the settings file's to mend, which the window does not show.
        if (outcome == DownloadOutcome::kAddressRefused) {
            form.m_statusDetail +=
                (form.m_statusDetail.empty() ? "" : "\n") +
                std::string("WeatherUrl, Country and Units are set in the settings file '") +
                platform::ShownText(SettingsFilePath(host.ProgramPath())) + "'.";
        }
    }
    host.UpdateData(false);
    // The download stands; only the entries are not kept for the next time.
    if (!warning.empty()) host.Warn(warning);
    return outcome;
}

std::string DataCredits() { return SourceLicences() + kTableCredits; }
