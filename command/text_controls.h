// Controls as plain texts keyed by the dialog's control ids, for an exchange without a window:
// the batch program's fields, whose texts the command line types over, and the tests'.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/core/data_exchange.h"

class TextControls : public CDataExchange {
  public:
    // `texts` are the controls, which the caller keeps and sees change; a control not in it
    // reads as empty. A check box's text is "1" or "0". Each failed check's message is written
    // to `failuresTo`, when given, as one line.
    TextControls(bool saveAndValidate, std::map<int, std::string>& texts,
                 std::FILE* failuresTo = nullptr)
        : CDataExchange(saveAndValidate), texts_(texts), failuresTo_(failuresTo) {}

    std::string GetControlText(int id) override { return texts_[id]; }
    void SetControlText(int id, const std::string& text) override { texts_[id] = text; }
    // A text has no typing to hold back: the limit is only kept in `limits`, and the exchange
    // checks the length itself.
    void LimitControlText(int id, int count) override { limits[id] = count; }
    int GetControlCheck(int id) override { return texts_[id] == "1"; }
    void SetControlCheck(int id, int checked) override {
        texts_[id].assign(1, checked ? '1' : '0');
    }
    void ReportFailure(int id, const std::string& message) override;

    // What the exchange did besides the texts: each control's limit, and the failed checks
    // (control id and message) in their order.
    std::map<int, int> limits;
    std::vector<std::pair<int, std::string>> failures;

  private:
    std::map<int, std::string>& texts_;
    std::FILE* failuresTo_;
};
