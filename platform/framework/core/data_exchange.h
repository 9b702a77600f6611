// The dialog data exchange: moving values between a dialog's controls and its form values, with
// the checks and messages of the dialog framework. This half knows no window system: a dialog
// (or the batch program, which has only texts) supplies the controls through CDataExchange.
#pragma once

#include <string>

class CDataExchange {
  public:
    explicit CDataExchange(bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate) {}
    virtual ~CDataExchange() = default;

    // true: controls into form values, with checks; false: form values into controls.
    const bool m_bSaveAndValidate;
    // The control that the last DDX_ call touched; a failed check belongs to it.
    int m_idLastControl = 0;

    // What the exchange needs of the controls.
    virtual std::string GetControlText(int id) = 0;
    virtual void SetControlText(int id, const std::string& text) = 0;
    virtual void LimitControlText(int id, int count) = 0;
    virtual int GetControlCheck(int id) = 0;
    virtual void SetControlCheck(int id, int checked) = 0;
    // A check failed: show `message` as the framework's exclamation box, then move the focus to
    // control `id` and select its whole text.
    virtual void ReportFailure(int id, const std::string& message) = 0;
};

// Each returns false when its check failed (the failure already reported); an exchange stops
// at the first false.
bool DDX_Text(CDataExchange* pDX, int id, std::string& value);
bool DDX_Text(CDataExchange* pDX, int id, unsigned char& value);
bool DDX_Check(CDataExchange* pDX, int id, int& value);
bool DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count);
bool DDV_MinMaxByte(CDataExchange* pDX, unsigned char value, unsigned char min, unsigned char max);

// Reads a control's text as an unsigned byte the way the framework does: of its first 31
// characters, an unsigned decimal number that blanks and tabs may surround. False when the text
// is no such number or the number is above 255.
bool ParseUnsignedByte(const std::string& text, unsigned char* value);

// Puts `first` and `second` in place of %1 and %2 of string `id` of the string table.
std::string FormatResourceString(int id, const std::string& first, const std::string& second = {});
