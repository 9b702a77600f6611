// Loading and saving the settings values (settings_values.h) through Cirrovan.ini.
#pragma once

#include <functional>
#include <string>

#include "settings/settings_table.h"

// The program's own folder in the user's configuration folder and in each data folder.
inline constexpr char kProgramFolderName[] = "cirrovan";

// Where the settings of the program at `programPath` (the running executable's path) live,
// looked up afresh on every call: Cirrovan.ini in the program's folder when the caller's is
// there, or when that folder is the caller's own, can be written and is no installed program's
// (one whose folder above holds share/cirrovan); else $XDG_CONFIG_HOME/cirrovan/Cirrovan.ini
// (~/.config/cirrovan/ by default). A configuration folder of another user is passed over for
// the caller's own (platform::UserConfigFolder), its path put in `*passedOver` when given.
std::string SettingsFilePath(const std::string& programPath, std::string* passedOver = nullptr);

// Fills the settings values from the file, each missing one from its default; a value cut to
// its buffer keeps whole characters. Returns 1 when the file was read or there is none; 0 when
// it is there but could not be read (not a regular file, larger than kProfileSizeLimit, a
// refused link, a read error): every value is then its default and `*warning` says so, with the
// file's path as platform::ShownText shows it, as for a failed save. Also 0 when another user's
// configuration folder was passed over, with a line in `*warning` that says so and names the
// file read in its stead; and 0 for a file that holds lines but no [Cirrovan] one, which is read
// as no settings, with a line that says so. The keys are the table's (settings_table.h);
// IconFound and TemplateFound come from those kept beside Icon and XmlTemplate, and a file
// without them keeps no folder.
int LoadSettings(const std::string& programPath, std::string* warning = nullptr);

// Writes the keys of the table (settings_table.h) that a save writes, in its order: those it
// always writes, those of `named` (each as its row writes it: Country as CountryOrDefault gives
// it), then where each file name was found (IconFound, TemplateFound; a folder that would not
// read back whole is kept as none); WeatherUrl is left as the user set it. They are written
// together: a failed save leaves the file whole as it was. Returns 1, or 0 with "The settings
// could not be saved to '%s': <reason>" in `*warning`. The file is read and written under one
// lock, which another run's save or read waits for (and this one for theirs, calling
// `whileWaiting`, when set, meanwhile).
int SaveSettings(const std::string& programPath, std::string* warning = nullptr,
                 const NamedSettings& named = {}, const std::function<void()>& whileWaiting = {});
