// A command button as the window was designed with: a push button that is never the default one
// (so Enter and Escape in a text box run no command), that Space, Return or keypad Enter press
// while it has the focus, and whose caption wraps at its blanks onto further centred lines when
// the button is too narrow for it on one line.
#pragma once

#include <QPushButton>

namespace korvane {

class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    CommandButton(const QString& caption, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList captionLines(int width) const;
};

}  // namespace korvane
