// Just enough of a VNC client (RFB 3.3, no authentication, raw pixels) to type on a program that
// runs on Qt's VNC platform: wait until its window is on the screen, then press keys.
#pragma once

#include <QTcpSocket>

class VncKeyboard {
  public:
    // Connects to the program's VNC server on this machine, retrying while it starts up.
    bool connectTo(quint16 port, int timeoutMs);

    // Waits until the screen shows something other than the empty black background.
    bool waitForPicture(int timeoutMs);

    // Presses and releases a key, given as an X keysym (0xff09 is Tab, 0x20 the space bar).
    void press(quint32 keysym, int times = 1);

    QString error() const { return m_error; }

  private:
    bool readExactly(char* data, qint64 size, int timeoutMs);
    bool fail(const QString& what);

    QTcpSocket m_socket;
    quint16 m_width = 0;
    quint16 m_height = 0;
    QString m_error;
};
