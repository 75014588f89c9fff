// Keeps a window test from hanging on a modal dialog. Every 50 ms it looks for one: a dialog the
// test announced with expect() goes to the test's handler, which must close it; any other is
// rejected at once and recorded, so that the test fails instead of waiting for a user.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <utility>

class QWidget;

class ModalWatchdog : public QObject {
  public:
    ModalWatchdog();

    void expect(std::function<void(QWidget* dialog)> handler);
    int handled() const { return m_handled; }
    // The dialogs that nobody expected since the last call.
    QStringList takeUnexpected() { return std::exchange(m_unexpected, {}); }

  private:
    void look();

    QTimer m_timer;
    std::function<void(QWidget*)> m_handler;
    int m_handled = 0;
    QStringList m_unexpected;
};
