// Message boxes of the dialog framework, on Qt: modal, one OK button, texts shown as plain text.
#pragma once

#include <string>

class QWidget;

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONMASK = 0x00F0;

// Shows `text` with `caption` in a box modal to the application, over `owner` (over nothing
// when null), with the exclamation icon when `type` asks for it and no icon otherwise. Returns
// IDOK once the user has closed it.
int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned type);

// The framework's own box: the application's title as caption, over the window that is modal at
// the moment unless `owner` is given, and the exclamation icon when `type` names no icon.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, QWidget* owner = nullptr);
// The same with string `stringId` of the string table.
int AfxMessageBox(int stringId, unsigned type = MB_OK);
