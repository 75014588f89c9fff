#include "command_button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace korvane {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
}

// Return and keypad Enter press the focused button at once, each time the key goes down, so that a
// user who moves along the window with Tab can run a command with either key as well as Space. A
// push button that is not the default one would pass them on to the window, where nothing takes
// them; the text boxes still pass them on, and no button takes them from there.
void CommandButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// Breaks only at blanks: "计算并生成 柱子计算书" must part between its two words, never inside
// one, which the toolkit's line breaking would do for Chinese text.
QStringList CommandButton::captionLines(int width) const {
    const QFontMetrics metrics = fontMetrics();
    QStringList lines;
    QString line;
    for (const QString& word : text().split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines;
}

void CommandButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(contents, Qt::AlignCenter, palette(), isEnabled(),
                         captionLines(contents.width()).join(u'\n'), QPalette::ButtonText);
}

}  // namespace korvane
