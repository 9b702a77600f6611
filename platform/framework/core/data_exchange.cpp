#include "platform/framework/core/data_exchange.h"

#include "platform/framework/core/resources.h"
#include "platform/text/text.h"

namespace {

constexpr std::size_t kByteTextLimit = 31;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool Fail(CDataExchange* pDX, const std::string& message) {
    pDX->ReportFailure(pDX->m_idLastControl, message);
    return false;
}

}  // namespace

bool ParseUnsignedByte(const std::string& full, unsigned char* value) {
    std::string text = full.substr(0, kByteTextLimit);
    std::size_t p = 0;
    while (p < text.size() && IsBlank(text[p])) ++p;
    std::size_t digits = p;
    unsigned number = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        number = number * 10 + static_cast<unsigned>(text[p] - '0');
        if (number > 255) return false;
        ++p;
    }
    if (p == digits) return false;
    while (p < text.size() && IsBlank(text[p])) ++p;
    if (p != text.size()) return false;
    *value = static_cast<unsigned char>(number);
    return true;
}

std::string FormatResourceString(int id, const std::string& first, const std::string& second) {
    const char* format = LoadResourceString(id);
    std::string result;
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            result += p[1] == '1' ? first : second;
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}

bool DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    pDX->m_idLastControl = id;
    if (pDX->m_bSaveAndValidate) {
        value = pDX->GetControlText(id);
    } else {
        pDX->SetControlText(id, value);
    }
    return true;
}

bool DDX_Text(CDataExchange* pDX, int id, unsigned char& value) {
    pDX->m_idLastControl = id;
    if (!pDX->m_bSaveAndValidate) {
        pDX->SetControlText(id, std::to_string(value));
        return true;
    }
    if (!ParseUnsignedByte(pDX->GetControlText(id), &value)) {
        return Fail(pDX, LoadResourceString(AFX_IDP_PARSE_BYTE));
    }
    return true;
}

bool DDX_Check(CDataExchange* pDX, int id, int& value) {
    pDX->m_idLastControl = id;
    if (pDX->m_bSaveAndValidate) {
        value = pDX->GetControlCheck(id);
    } else {
        pDX->SetControlCheck(id, value);
    }
    return true;
}

bool DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count) {
    if (!pDX->m_bSaveAndValidate) {
        // Writing sets the limit of what the user can type from now on.
        pDX->LimitControlText(pDX->m_idLastControl, count);
        return true;
    }
    if (platform::CountCharacters(value) > static_cast<std::size_t>(count)) {
        return Fail(pDX, FormatResourceString(AFX_IDP_PARSE_STRING_SIZE, std::to_string(count)));
    }
    return true;
}

bool DDV_MinMaxByte(CDataExchange* pDX, unsigned char value, unsigned char min, unsigned char max) {
    if (pDX->m_bSaveAndValidate && (value < min || value > max)) {
        return Fail(pDX, FormatResourceString(AFX_IDP_PARSE_INT_RANGE, std::to_string(min),
                                              std::to_string(max)));
    }
    return true;
}
