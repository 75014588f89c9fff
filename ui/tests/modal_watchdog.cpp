/*
 * A timer started by the constructor polls for the active modal dialog, and look() spends the one
 * stored handler on it or turns the dialog away.
 */
#include "modal_watchdog.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

ModalWatchdog::ModalWatchdog() {
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::look);
    m_timer.start();
}

void ModalWatchdog::expect(std::function<void(QWidget*)> handler) {
    m_handler = std::move(handler);
}

void ModalWatchdog::look() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    if (m_handler) {
        // Emptied before the call, so the handler can itself call expect() for a following dialog.
        const auto handler = std::exchange(m_handler, {});
        ++m_handled;
        handler(dialog);
        return;
    }
    const auto* box = qobject_cast<QMessageBox*>(dialog);
    m_unexpected << (box ? box->text() : dialog->metaObject()->className());
    if (auto* modal = qobject_cast<QDialog*>(dialog))
        modal->reject();
    else
        dialog->close();
}
