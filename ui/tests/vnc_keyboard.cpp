/*
 * Speaks the client side of RFB over a single blocking socket. connectTo must succeed first: it
 * runs the handshake, saves the screen size and settles the pixel format and raw encoding, and
 * waitForPicture relies on these to know how many bytes an update holds. press then sends key
 * events over the same connection. Replies have to be read to their last byte, since leftovers
 * would be taken for the start of the next message.
 */
#include "vnc_keyboard.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// T sets the width on the wire, so callers name it: put<quint16>(out, 0) appends two bytes, while
// a deduced int would append four and shift every later field.
template <typename T>
void put(QByteArray& out, T value) {
    const T big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

template <typename T>
T get(const char* data) {
    return qFromBigEndian<T>(data);
}

}  // namespace

bool VncKeyboard::fail(const QString& what) {
    m_error = what + u": "_s + m_socket.errorString();
    return false;
}

// TCP may deliver a reply in pieces, so this loops until size bytes are in, under one deadline for
// them all. A size of 0 succeeds at once, as for an empty server name.
bool VncKeyboard::readExactly(char* data, qint64 size, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    qint64 got = 0;
    while (got < size) {
        // Waits only when nothing is buffered: waitForReadyRead waits for new data and would time
        // out on a reply that has already arrived.
        if (m_socket.bytesAvailable() == 0 &&
            !m_socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
        const qint64 n = m_socket.read(data + got, size - got);
        if (n < 0) return false;
        got += n;
    }
    return true;
}

bool VncKeyboard::connectTo(quint16 port, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (m_socket.waitForConnected(1000)) break;
        // Returns the socket to the unconnected state, which the next connectToHost needs.
        m_socket.abort();
        if (deadline.hasExpired()) return fail(u"connect"_s);
        QThread::msleep(100);
    }
    // Version, then the server names security type 1, no authentication.
    std::array<char, 12> version{};
    if (!readExactly(version.data(), 12, timeoutMs)) return fail(u"version"_s);
    m_socket.write("RFB 003.003\n", 12);
    std::array<char, 4> security{};
    if (!readExactly(security.data(), 4, timeoutMs) || get<quint32>(security.data()) != 1)
        return fail(u"security"_s);
    // Shared session; the server answers with its screen size, pixel format and name.
    m_socket.write("\x01", 1);
    std::array<char, 24> init{};
    if (!readExactly(init.data(), 24, timeoutMs)) return fail(u"server init"_s);
    m_width = get<quint16>(init.data());
    m_height = get<quint16>(init.data() + 2);
    // The name's length follows the two sizes (4 bytes) and the pixel format (16 bytes), hence
    // offset 20.
    QByteArray name(get<quint32>(init.data() + 20), '\0');
    if (!readExactly(name.data(), name.size(), timeoutMs)) return fail(u"server name"_s);

    // The server converts its pixels for the client only once told the client's format: 32 bits
    // of true colour, little-endian.
    QByteArray format;
    put<quint8>(format, 0), put<quint8>(format, 0), put<quint16>(format, 0);
    put<quint8>(format, 32), put<quint8>(format, 24), put<quint8>(format, 0),
        put<quint8>(format, 1);
    put<quint16>(format, 255), put<quint16>(format, 255), put<quint16>(format, 255);
    put<quint8>(format, 16), put<quint8>(format, 8), put<quint8>(format, 0);
    format.append(3, '\0');
    m_socket.write(format);

    QByteArray encodings;
    put<quint8>(encodings, 2), put<quint8>(encodings, 0), put<quint16>(encodings, 1);
    put<qint32>(encodings, 0);  // raw
    m_socket.write(encodings);
    // waitForBytesWritten also returns false when nothing is left to send, so an empty buffer
    // counts as success.
    return m_socket.waitForBytesWritten(timeoutMs) || m_socket.bytesToWrite() == 0;
}

bool VncKeyboard::waitForPicture(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QByteArray request;
        put<quint8>(request, 3), put<quint8>(request, 0);  // the whole screen, not just changes
        put<quint16>(request, 0), put<quint16>(request, 0);
        put<quint16>(request, m_width), put<quint16>(request, m_height);
        m_socket.write(request);

        std::array<char, 4> header{};
        if (!readExactly(header.data(), 4, timeoutMs) || header[0] != 0)
            return fail(u"framebuffer update"_s);
        bool painted = false;
        for (quint16 r = 0, rects = get<quint16>(header.data() + 2); r < rects; ++r) {
            std::array<char, 12> rect{};
            if (!readExactly(rect.data(), 12, timeoutMs)) return fail(u"rectangle"_s);
            // Raw pixels take 4 bytes each: 800 by 600 gives 1,920,000. Widening first keeps the
            // product of two 16-bit sizes from overflowing int.
            const qint64 size =
                qint64(get<quint16>(rect.data() + 4)) * get<quint16>(rect.data() + 6) * 4;
            QByteArray pixels(size, '\0');
            if (!readExactly(pixels.data(), size, timeoutMs)) return fail(u"pixels"_s);
            painted = painted || std::any_of(pixels.begin(), pixels.end(),
                                             [](char byte) { return byte != 0; });
        }
        if (painted) return true;
        QThread::msleep(100);
    }
    m_error = u"the window never appeared on the screen"_s;
    return false;
}

void VncKeyboard::press(quint32 keysym, int times) {
    for (int i = 0; i < times; ++i) {
        // Down must precede up; the server sees each as a separate 8-byte event.
        for (const bool down : {true, false}) {
            QByteArray event;
            put<quint8>(event, 4), put<quint8>(event, down ? 1 : 0), put<quint16>(event, 0);
            put<quint32>(event, keysym);
            m_socket.write(event);
        }
        m_socket.waitForBytesWritten(1000);
        // One key at a time, as a typist would: each press is handled before the next arrives.
        QThread::msleep(20);
    }
}
