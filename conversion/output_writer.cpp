#include "conversion/output_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "buffers/shared_buffers.h"
#include "conversion/memo_text.h"
#include "platform/files/textfile.h"
#include "platform/files/user_config.h"
#include "platform/text/text.h"
#include "settings/settings_store.h"

namespace {

constexpr int kTitleLimit = 256;

enum class FileStep { kRead, kWrite };

// The message keeps its form; beside it goes the reason: the system's, or why we refused the
// file (another user's link in a shared folder, a FIFO, ...). The path is shown as
// platform::ShownText shows it, since a name may hold what a terminal or the window would act on.
void ReportFile(FileStep step, const char* path, const platform::FileError& error) {
    std::string shown = platform::ShownText(path);
    if (step == FileStep::kRead) {
        FormatErrorText("Enable to read file '%s'", shown.c_str());
    } else {
        FormatErrorText("Enable to write file '%s'", shown.c_str());
    }
    FormatErrorDetail("%s", platform::FileErrorText(error).c_str());
}

// The same for the file at `path`, which the name stands for: the detail names the file.
void ReportFileAt(FileStep step, const char* name, const std::string& path,
                  const platform::FileError& error) {
    ReportFile(step, name, error);
    FormatErrorDetail("%s: %s", platform::ShownText(path).c_str(),
                      platform::FileErrorText(error).c_str());
}

// How much of `title`, a text of the page (entities and all) as the memo's bytes, the output
// takes: at most kTitleLimit bytes, ending at a whole character (of UTF-8 when `utf8`; each byte
// is one in the other sets) and never inside an entity ("&amp;").
std::size_t TitleCut(std::string_view title, bool utf8) {
    if (title.size() <= kTitleLimit) return title.size();
    std::size_t cut =
        utf8 ? platform::LengthOfWholeCharacters(title.substr(0, kTitleLimit)) : kTitleLimit;
    std::size_t ampersand = title.rfind('&', cut - 1);
    if (ampersand == std::string_view::npos) return cut;
    constexpr char kEntityName[] =
        "#0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::size_t end = title.find_first_not_of(kEntityName, ampersand + 1);
    return end != std::string_view::npos && end >= cut && title[end] == ';' ? ampersand : cut;
}

// Adds `note` to what the run has to say beside its success.
void AddNote(const std::string& note) {
    std::string all = FetchNote[0] == '\0' ? note : std::string(FetchNote) + "; " + note;
    std::snprintf(FetchNote, sizeof FetchNote, "%s",
                  platform::WholeCharactersWithin(all, sizeof FetchNote - 1).c_str());
}

// Whether `path` is a file's name alone, without a folder.
bool IsBareFileName(std::string_view path) {
    return !path.empty() && path != "." && path != ".." && path.find('/') == std::string_view::npos;
}

}  // namespace

bool ReadInputFile(const char* name, char* buffer, int capacity, const char* folder,
                   FoundInput* found) {
    std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(capacity) + 1]);
    int length = 0;
    platform::FileError error;
    auto take = [&](FoundInput where) {
        std::memcpy(buffer, text.get(), static_cast<std::size_t>(length) + 1);
        if (found != nullptr) *found = std::move(where);
        return true;
    };
    bool absolute = name[0] == '/';
    // A name found in its folder before is that folder's file: one that is gone there is not
    // looked for anywhere else, lest the sample stand in for the user's own without a word.
    if (folder != nullptr && folder[0] != '\0' && !absolute) {
        std::string path = platform::PathIn(folder, name);
        if (platform::ReadTextFile(path.c_str(), text.get(), capacity, &length, &error)) {
            return take({folder, {}, {}});
        }
        ReportFileAt(FileStep::kRead, name, path, error);
        if (error.problem == platform::FileProblem::kMissing) {
            FormatErrorDetail("No such file or directory in %s",
                              platform::ShownText(folder).c_str());
        }
        return false;
    }
    if (platform::ReadTextFile(name, text.get(), capacity, &length, &error)) {
        return take({absolute ? std::string() : platform::CurrentFolder(), {}, {}});
    }
    // A bare file name that nothing in the current folder answers to may be one of the samples
    // or of the user's own files in the program's data folders; a name with a folder in it is
    // that file and no other, lest "../" lead out of them. Whatever stands in the current
    // folder, even a file that is refused, is the one meant.
    if (error.problem != platform::FileProblem::kMissing || !IsBareFileName(name)) {
        ReportFile(FileStep::kRead, name, error);
        return false;
    }
    std::string looked = "the current folder";
    std::vector<std::string> folders = platform::DataFolders(kProgramFolderName);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& dataFolder = folders[i];
        std::string candidate = dataFolder + "/" + name;
        platform::FileError problem;
        bool read = false;
        if (platform::IsForeignLink(candidate)) {
            problem = {platform::FileProblem::kForeignLink, 0, 0};
        } else {
            read =
                platform::ReadTextFile(candidate.c_str(), text.get(), capacity, &length, &problem);
        }
        if (read) return take({{}, candidate, platform::CurrentFolder()});
        if (problem.problem != platform::FileProblem::kMissing) {
            ReportFileAt(FileStep::kRead, name, candidate, problem);
            return false;
        }
        looked += (i + 1 == folders.size() ? " or " : ", ") + platform::ShownText(dataFolder);
    }
    FormatErrorText("Enable to read file '%s'", platform::ShownText(name).c_str());
    FormatErrorDetail("No such file or directory in %s", looked.c_str());
    return false;
}

int FillTemplate(const char* templ, const char* const texts[4], char* out, int outSize) {
    int length = 0;
    int used = 0;
    auto put = [&](char c) {
        if (length < outSize - 1) out[length++] = c;
    };
    for (const char* p = templ; *p != '\0';) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            p += 2;
        } else if (p[0] == '%' && p[1] == 's' && used < 4) {
            for (const char* t = texts[used++]; *t != '\0'; ++t) put(*t);
            p += 2;
        } else {
            put(*p++);
        }
    }
    out[length] = '\0';
    return length;
}

int FillOutputText(const char* templ, const char* icon, const char* forecast, char* out,
                   int outSize, MemoSpelling* spelling, const char* latinTitle) {
    MemoSpelling utf8;
    if (spelling == nullptr) spelling = &utf8;
    // The title is what stands before the first "<"; the body starts there. A text without any
    // "<" is all title.
    const char* split = std::strchr(forecast, '<');
    std::size_t titleLength =
        split == nullptr ? std::strlen(forecast) : static_cast<std::size_t>(split - forecast);
    std::string_view title(forecast, titleLength);
    // A table's place of another script has the Latin letters people there write; any other
    // title (a place= text, a page's own) is spelled by MemoText.
    if (spelling->charset != platform::Charset::kUtf8 && latinTitle[0] != '\0') {
        title = latinTitle;
    }
    std::string spelled = MemoText(title, spelling);
    char cut[kTitleLimit + 1];
    titleLength = TitleCut(spelled, spelling->charset == platform::Charset::kUtf8);
    std::memcpy(cut, spelled.data(), titleLength);
    cut[titleLength] = '\0';
    std::string body = split == nullptr ? std::string() : MemoText(split, spelling);

    const char* texts[4] = {icon, cut, "", body.c_str()};
    return FillTemplate(templ, texts, out, outSize);
}

int WriteOutputFile(const char* outputPath, const char* iconFileName, const char* templateFileName,
                    const char* iconFolder, const char* templateFolder, FoundInputs* found,
                    const std::function<void()>& whileWaiting) {
    FoundInputs where;
    if (!ReadInputFile(iconFileName, IconText, kInputTextCapacity, iconFolder, &where.icon)) {
        return 0;
    }
    if (!ReadInputFile(templateFileName, TemplateText, kInputTextCapacity, templateFolder,
                       &where.templ)) {
        return 0;
    }
    // The memo's texts go in the encoding that the template declares, which must be one they
    // can be written in; the template's own bytes and the icon's are copied as they stand.
    MemoSpelling spelling;
    TemplateEncodingFailure unknown;
    if (!ReadTemplateEncoding(TemplateText, &spelling.charset, &unknown)) {
        FormatErrorText("Enable to read file '%s'", platform::ShownText(templateFileName).c_str());
        FormatErrorDetail("%s", unknown.sentence.c_str());
        return 0;
    }

    FillOutputText(TemplateText, IconText, ForecastText, PageText, kPageTextSize, &spelling,
                   LatinTitle);

    // The output goes beside the template's name, in the folder the name was taken from.
    bool inFolder = templateFolder != nullptr && templateFolder[0] != '\0' && outputPath[0] != '/';
    std::string path = inFolder ? platform::PathIn(templateFolder, outputPath) : outputPath;
    platform::FileError error;
    platform::LockWait wait;
    wait.whileWaiting = whileWaiting;
    if (!platform::WriteTextFile(path.c_str(), PageText, wait, &error)) {
        if (inFolder) {
            ReportFileAt(FileStep::kWrite, outputPath, path, error);
        } else {
            ReportFile(FileStep::kWrite, outputPath, error);
        }
        return 0;
    }
    if (!spelling.fallback.empty()) AddNote(spelling.fallback);
    // A folder kept from an earlier run may since have become another user's (or have been one
    // from the start, root making a memo for that user): said beside the success, since what is
    // written there is in that user's hands.
    struct stat kept;
    if (inFolder && stat(templateFolder, &kept) == 0 && kept.st_uid != geteuid() &&
        kept.st_uid != 0) {
        AddNote("the memo was written in " + platform::ShownText(templateFolder) +
                ", a folder of " + platform::ShownText(platform::UserName(kept.st_uid)) + "'s");
    }
    if (found != nullptr) {
        where.output = platform::AbsolutePath(path);
        *found = std::move(where);
    }
    return 1;
}
