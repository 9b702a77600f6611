// A push button of the dialogs that shows a focus mark when it has the focus. Some styles give
// the default button the same outline as a focused one, so without the mark the focus on the
// default button could not be seen.
#pragma once

#include <QPushButton>

class PushButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
