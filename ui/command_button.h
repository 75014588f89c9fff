// A command button as the window was designed with: a plain push button that is never the default
// one (so Enter and Escape in a text box run no command) and whose caption wraps at its blanks
// onto further centred lines when the button is too narrow for it on one line.
#pragma once

#include <QPushButton>

namespace korvane {

class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    CommandButton(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList captionLines(int width) const;
};

}  // namespace korvane
