#include "command/text_controls.h"

void TextControls::ReportFailure(int id, const std::string& message) {
    failures.emplace_back(id, message);
    if (failuresTo_ != nullptr) std::fprintf(failuresTo_, "%s\n", message.c_str());
}
