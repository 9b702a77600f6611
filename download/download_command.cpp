#include "download/download_command.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "buffers/shared_buffers.h"
#include "conversion/conversion_run.h"
#include "platform/winapi/framework/core/data_exchange.h"
#include "platform/text/charsets.h"
#include "platform/text/text.h"
#include "resources/version_info.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"
#include "web/forecast_source.h"
#include "web/source_table.h"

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

bool CheckDownloadForm(const MainForm& form, const char* weatherUrl, FormRefusal* refusal) {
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
    if (SameFile(outputPath, form.m_templateFileName)) {
        return Refuse(refusal, kInvalidInformation,
                      "The downloaded file '" + platform::ShownText(outputPath) +
                          "' would replace the XML template file.");
    }
    if (SameFile(outputPath, form.m_iconFileName)) {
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
                                   std::string* forecast) {
    if (!host.UpdateData(true)) return DownloadOutcome::kStoppedInExchange;

    FormRefusal refusal;
    if (!CheckDownloadForm(form, WeatherUrl, &refusal)) {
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
    int converted = CheckAddressKind(WeatherUrl) &&
                    RunConversion(ConversionInputsFromSettings(outputPath.c_str(),
                                                               host.HttpLimits(), host.Now()),
                                  &failure);
    host.RunEnded();
    if (converted == 1) {
        // The name as shown; the file itself was written under the name as given.
        form.m_status =
            "XML file '" + platform::ShownText(outputPath) + "' successfully downloaded !";
        form.m_statusDetail = FetchNote;  // where the forecast came from, when not as asked
        // The forecast as the page gave it, in well-formed UTF-8 for the window and the terminal
        // whatever stray bytes a page that is not UTF-8 holds; the memo has its own encoding.
        std::string shown = platform::WellFormedUtf8(ForecastText);
        if (form.m_displayXml) host.MessageBox(shown, "Weather Info Downloaded");
        if (forecast != nullptr) *forecast = shown;
        CopyInto(AreaCode, form.m_areaCode);
        if (save) {
            // The save may wait for another run's lock on the file: as during the run, the
            // window goes on answering and takes no input meanwhile.
            host.RunStarting();
            SaveSettings(host.ProgramPath(), &warning, host.SavesCountry(),
                         host.HttpLimits().whileWaiting);
            host.RunEnded();
        }
        outcome = DownloadOutcome::kSucceeded;
    } else {
        form.m_status = std::string("Download failed: ") + ErrorText;
        form.m_statusDetail = ErrorDetail;
        outcome = failure.refused ? DownloadOutcome::kAddressRefused : DownloadOutcome::kFailed;
    }
    host.UpdateData(false);
    // The download stands; only the entries are not kept for the next time.
    if (!warning.empty()) host.Warn(warning);
    return outcome;
}

std::string DataCredits() { return SourceLicences() + kTableCredits; }
