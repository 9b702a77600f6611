// The Download command without its window: checks, output path, forecast address, the run, the
// status texts and the save after a success. The dialog and the batch program both drive it
// through DownloadHost.
#pragma once

#include <ctime>
#include <string>

#include "command/main_form.h"
#include "platform/http/http.h"
#include "settings/settings_table.h"

// What the command needs of whoever shows it.
class DownloadHost {
  public:
    virtual ~DownloadHost() = default;
    // The data exchange: true reads and checks the controls into the form, false writes the
    // form into the controls. Returns false when a check failed (already reported).
    virtual bool UpdateData(bool saveAndValidate) = 0;
    // A message box owned by the dialog, with one OK button; returns once it is closed.
    virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
    // The run (or the save after it) starts, and the status line has just been written: show it
    // now, before the run blocks, and hold back the user's input until RunEnded.
    virtual void RunStarting() {}
    // The run has ended, whatever its result (the command goes on with the status line).
    virtual void RunEnded() {}
    // Something went wrong that does not undo the command's result (the settings could not be
    // saved): tell the user, after the status line shows the result.
    virtual void Warn(const std::string& text) = 0;
    // The limits that the run's requests keep to.
    virtual platform::HttpLimits HttpLimits() const { return {}; }
    // The time of the run, read once as it starts: the day a forecast is of.
    virtual std::time_t Now() const { return std::time(nullptr); }
    // The settings that a save after a success writes only when the run names them
    // (SettingSaved::kWhenNamed): the batch program's, whose options set them; the window has no
    // control for them and leaves them as the user wrote them.
    virtual NamedSettings SettingsNamed() const { return {}; }
    // The running program's path, which its settings file is found from.
    virtual std::string ProgramPath() const = 0;
};

enum class DownloadOutcome {
    kStoppedInExchange,  // a check of the data exchange failed
    kFormRefused,        // the command's own checks refused the form, in a message box
    kSucceeded,
    kFailed,  // the conversion run failed; the status line says why
    // The run refused the forecast address before asking anything (a code not in the ZIP code
    // table, a WeatherUrl that is refused); the status line says why, as for kFailed, but no
    // second try can mend it.
    kAddressRefused,
};

inline constexpr char kMissingInformation[] = "Missing information";
inline constexpr char kInvalidInformation[] = "Invalid information";

// The output file's path: the template file name with its last four characters replaced by
// ".xml". The name must have at least four characters.
std::string OutputPathFor(const std::string& templateFileName);

// Whose data the program uses, as their licences ask to be said: a line for each built-in
// source, then the tables'.
std::string DataCredits();

// Why the command's own checks refused a form: the message box's text and caption.
struct FormRefusal {
    std::string message;
    std::string caption;
};

// The folders that a form's relative file names are taken from (FolderFor: where each was found
// when it was last used); empty: the current folder, then the data folders.
struct FormFolders {
    std::string icon;
    std::string templ;
};

// The folders of the form's names as the settings values keep them (IconFound, TemplateFound).
FormFolders FoldersOf(const MainForm& form);

// The command's own checks of a form that passed the data exchange, in their order, with
// `weatherUrl` the address that the area code will be appended to (the WeatherUrl setting) and
// `folders` those that its names are taken from. Returns true when the form may be downloaded,
// else false with the first check's message and caption in `*refusal` (when given).
bool CheckDownloadForm(const MainForm& form, const char* weatherUrl, FormRefusal* refusal = nullptr,
                       const FormFolders& folders = {});

// What a successful command has to say besides its form, for a caller that puts it in more
// than one place (the batch program's stdout and stderr).
struct DownloadReport {
    // "XML file '%s' successfully downloaded !" with the output path, then on its own line
    // "Written to " and the output file's absolute path, then on its own line the place that the
    // memo's title names: "The forecast is for Agawam, MA." (none for an empty title).
    std::string result;
    // What else the run has to say, a line each: an input file taken from the data folders (the
    // packaged sample), the source that stood in (FetchNote); empty when there is nothing.
    std::string notes;
    // The forecast text that went into the output file, in well-formed UTF-8 (a stray byte of
    // the page read as its windows-1252 character).
    std::string forecast;
};

// One Download command. With `save` false the settings file is left alone even after a success
// (the batch program's --no-save). The status line gets the report's result and its notes after
// a success; `*report` (when given) gets the report. The icon and the template are taken from the
// folders they were found in when last used (FoldersOf), and where they were found is kept
// after a success (IconFound, TemplateFound).
DownloadOutcome RunDownloadCommand(MainForm& form, DownloadHost& host, bool save = true,
                                   DownloadReport* report = nullptr);
