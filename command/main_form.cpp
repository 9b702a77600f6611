#include "command/main_form.h"

#include "platform/framework/core/data_exchange.h"
#include "resources/resource_ids.h"
#include "settings/settings_values.h"

bool ExchangeMainForm(CDataExchange* pDX, MainForm& form) {
    return DDX_Text(pDX, IDC_ICON_FILE, form.m_iconFileName) &&
           DDV_MaxChars(pDX, form.m_iconFileName, kFileNameFieldLimit) &&
           DDX_Text(pDX, IDC_FORECAST_DAYS, form.m_forecastDays) &&
           DDV_MinMaxByte(pDX, form.m_forecastDays, kMinForecastDays, kMaxForecastDays) &&
           DDX_Text(pDX, IDC_TEMPLATE_FILE, form.m_templateFileName) &&
           DDV_MaxChars(pDX, form.m_templateFileName, kFileNameFieldLimit) &&
           DDX_Text(pDX, IDC_AREA_CODE, form.m_areaCode) &&
           DDV_MaxChars(pDX, form.m_areaCode, kAreaCodeLength) &&
           DDX_Check(pDX, IDC_DISPLAY_XML, form.m_displayXml) &&
           DDX_Text(pDX, IDC_STATUS, form.m_status);
}

void LoadFormFromSettings(MainForm& form) {
    form.m_iconFileName = IconFileName;
    form.m_forecastDays = ForecastDays;
    form.m_templateFileName = TemplateFileName;
    form.m_areaCode = AreaCode;
}
