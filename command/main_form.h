// The main dialog's form values and their exchange with its controls. Both the dialog and the
// batch program run this one exchange, so they check the same things in the same order.
#pragma once

#include <string>

#include "settings/settings_values.h"

class CDataExchange;

inline constexpr int kFileNameFieldLimit = 50;

struct MainForm {
    std::string m_iconFileName;
    unsigned char m_forecastDays = 0;
    std::string m_templateFileName;
    std::string m_areaCode;
    int m_displayXml = 0;
    std::string m_status;
    // Why the last run failed, in plain words, shown beside the status (a tooltip, a second
    // line); empty when there is nothing to add. Not a control's: no exchange touches it.
    std::string m_statusDetail;
};

// The dialog's data exchange, in its order. Returns false at the first failed check.
bool ExchangeMainForm(CDataExchange* pDX, MainForm& form);

// Fills the form from the settings values, as the dialog does when it opens.
void LoadFormFromSettings(MainForm& form);
