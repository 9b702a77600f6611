#include "app/about_dialog.h"

#include "resources/resource_ids.h"

CAboutDialog::CAboutDialog(QWidget* parent) : CDialog(IDD_ABOUTBOX, parent) {}

CAboutDialog::~CAboutDialog() = default;

// The box shows fixed texts only.
bool CAboutDialog::DoDataExchange(CDataExchange*) { return true; }
