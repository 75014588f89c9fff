// Draws Korvane's picture and icon, which are committed so that a build needs neither this program
// nor the fonts it draws with: `cmake --build <dir> --target artwork` runs it again and overwrites
// them in the source tree.
//
//   resources/picture1.jpg     220 x 157 baseline JPEG: a column cross-section with its two faces
//                              of bars, its dimensions and the load, beside its stress block
//   resources/korvane.png      32 x 32 icon in the 16 colours the design fixes
//   packaging/korvane.ico      the same icon at 4 bits per pixel, for the Windows program file
//   packaging/korvane-128.png  the icon enlarged four times, pixel for pixel, for desktop menus
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtEndian>
#include <cstdio>

namespace {

// The design's 16 colours, in the order of a 4-bit icon's colour table.
const QList<QRgb> kPalette{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QLineF shaft(to, from);
    for (const qreal turn : {25.0, -25.0}) {
        QLineF barb = shaft;
        barb.setLength(5);
        barb.setAngle(shaft.angle() + turn);
        p.drawLine(barb);
    }
}

void dimension(QPainter& p, QPointF a, QPointF b) {
    arrow(p, (a + b) / 2, a);
    arrow(p, (a + b) / 2, b);
}

QImage drawPicture() {
    QImage image(220, 157, QImage::Format_RGB32);
    image.fill(QColor(238, 242, 246));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Drawing-sheet grid.
    p.setPen(QPen(QColor(222, 229, 236), 1));
    for (int x = 5; x < 220; x += 10) p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, 157));
    for (int y = 5; y < 157; y += 10) p.drawLine(QPointF(0, y + 0.5), QPointF(220, y + 0.5));

    // The section, b : h = 2 : 3, with a speckle of aggregate.
    const QRectF section(40, 20, 72, 108);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 196, 190));
    p.drawRect(section);
    QRandomGenerator speckle(1845);
    for (int i = 0; i < 260; ++i) {
        const QPointF at(section.left() + speckle.bounded(section.width()),
                         section.top() + speckle.bounded(section.height()));
        const int shade = 150 + speckle.bounded(80);
        p.setBrush(QColor(shade, shade, shade - 8));
        p.drawEllipse(at, 0.6 + speckle.bounded(1.0), 0.6 + speckle.bounded(1.0));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 30, 30), 1.6));
    p.drawRect(section);

    // Stirrup and the two faces of bars: As' at the compressed top, As at the bottom.
    p.setPen(QPen(QColor(70, 70, 80), 1.4));
    p.drawRoundedRect(section.adjusted(6, 6, -6, -6), 4, 4);
    p.setPen(QPen(QColor(60, 20, 10), 1));
    for (const qreal y : {section.top() + 12.5, section.bottom() - 12.5}) {
        for (const qreal x :
             {section.left() + 13.0, section.center().x(), section.right() - 13.0}) {
            QRadialGradient steel(QPointF(x - 1.5, y - 1.5), 5);
            steel.setColorAt(0, QColor(230, 120, 90));
            steel.setColorAt(1, QColor(140, 35, 20));
            p.setBrush(steel);
            p.drawEllipse(QPointF(x, y), 4.5, 4.5);
        }
    }

    // The load N, off the centroid by e0 towards As'.
    const QPointF centroid = section.center();
    const QPointF load(centroid.x(), centroid.y() - 24);
    p.setPen(QPen(QColor(20, 60, 160), 1, Qt::DashLine));
    p.drawLine(QPointF(section.left() - 4, centroid.y()),
               QPointF(section.right() + 4, centroid.y()));
    p.setPen(QPen(QColor(20, 60, 160), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(load, 4, 4);
    p.setBrush(QColor(20, 60, 160));
    p.drawEllipse(load, 1.4, 1.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 60, 160), 1));
    dimension(p, QPointF(centroid.x() + 16, centroid.y()), QPointF(centroid.x() + 16, load.y()));

    // Dimensions b and h.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    dimension(p, QPointF(section.left(), 140), QPointF(section.right(), 140));
    dimension(p, QPointF(26, section.top()), QPointF(26, section.bottom()));
    p.drawLine(QPointF(section.left(), section.bottom() + 3), QPointF(section.left(), 144));
    p.drawLine(QPointF(section.right(), section.bottom() + 3), QPointF(section.right(), 144));
    p.drawLine(QPointF(section.left() - 3, section.top()), QPointF(22, section.top()));
    p.drawLine(QPointF(section.left() - 3, section.bottom()), QPointF(22, section.bottom()));

    // The stress block of the compressed concrete and the two steel forces.
    const qreal axis = 140;
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawLine(QPointF(axis, section.top()), QPointF(axis, section.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 150, 90, 190));
    p.drawRect(QRectF(axis, section.top(), 26, 46));
    p.setPen(QPen(QColor(60, 20, 10), 1.4));
    p.setBrush(Qt::NoBrush);
    arrow(p, QPointF(axis + 44, section.top() + 12.5), QPointF(axis + 2, section.top() + 12.5));
    arrow(p, QPointF(axis + 2, section.bottom() - 12.5),
          QPointF(axis + 44, section.bottom() - 12.5));

    QFont symbols(QStringLiteral("DejaVu Serif"));
    symbols.setStyleHint(QFont::Serif);
    symbols.setItalic(true);
    symbols.setPixelSize(11);
    p.setFont(symbols);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRectF(section.left(), 143, section.width(), 14), Qt::AlignCenter,
               QStringLiteral("b"));
    p.drawText(QRectF(8, section.center().y() - 7, 14, 14), Qt::AlignCenter, QStringLiteral("h"));
    p.drawText(QPointF(load.x() + 6, load.y() - 4), QStringLiteral("N"));
    p.drawText(QPointF(centroid.x() + 19, centroid.y() - 8), QStringLiteral("e0"));
    p.drawText(QPointF(section.right() + 4, section.top() + 10), QStringLiteral("As'"));
    p.drawText(QPointF(section.right() + 4, section.bottom() - 4), QStringLiteral("As"));
    p.drawText(QPointF(axis + 6, section.top() + 32), QStringLiteral("fc"));
    p.drawText(QPointF(axis + 30, section.bottom() - 18), QStringLiteral("fy"));
    return image;
}

QImage drawIcon() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(kPalette[6]);
    QPainter p(&image);
    // Hard edges only, so that every pixel is one of the 16 colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(6, 1, 20, 30), kPalette[0]);  // outline
    p.fillRect(QRect(7, 2, 18, 28), kPalette[7]);  // concrete
    p.fillRect(QRect(9, 4, 14, 24), kPalette[8]);  // stirrup
    p.fillRect(QRect(10, 5, 12, 22), kPalette[7]);
    for (const int y : {5, 23}) {  // As' and As
        for (const int x : {10, 14, 18}) {
            p.fillRect(QRect(x, y, 4, 4), kPalette[1]);
            p.fillRect(QRect(x + 1, y, 2, 1), kPalette[9]);
            p.fillRect(QRect(x, y + 1, 1, 2), kPalette[9]);
        }
    }
    p.fillRect(QRect(14, 11, 4, 4), kPalette[4]);  // the load, off the centroid
    p.fillRect(QRect(15, 12, 2, 2), kPalette[15]);
    p.fillRect(QRect(8, 16, 16, 1), kPalette[12]);  // the centroid axis
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8, kPalette,
                                 Qt::ThresholdDither | Qt::AvoidDither);
}

template <typename T>
void put(QByteArray& out, T value) {
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// A one-image .ico at 4 bits per pixel: directory, bitmap header, palette, the colour rows
// bottom-up, and an all-clear transparency mask.
QByteArray iconFile(const QImage& icon) {
    constexpr quint32 kRowBytes = 16;  // 32 pixels at 4 bits
    constexpr quint32 kMaskBytes = 4;  // 32 pixels at 1 bit
    constexpr quint32 kBitsBytes = 32 * kRowBytes + 32 * kMaskBytes;
    QByteArray out;
    // Directory: reserved, type icon, one image; its entry: 32 x 32, 16 colours, 1 plane,
    // 4 bits, the size of the image and where it starts.
    put<quint16>(out, 0), put<quint16>(out, 1), put<quint16>(out, 1);
    put<quint8>(out, 32), put<quint8>(out, 32), put<quint8>(out, 16), put<quint8>(out, 0);
    put<quint16>(out, 1), put<quint16>(out, 4);
    put<quint32>(out, 40 + 16 * 4 + kBitsBytes), put<quint32>(out, 22);
    // Bitmap header: the height counts the colour rows and the mask rows.
    put<quint32>(out, 40), put<qint32>(out, 32), put<qint32>(out, 64);
    put<quint16>(out, 1), put<quint16>(out, 4), put<quint32>(out, 0), put<quint32>(out, kBitsBytes);
    put<qint32>(out, 0), put<qint32>(out, 0), put<quint32>(out, 16), put<quint32>(out, 0);
    for (const QRgb c : kPalette) {
        put<quint8>(out, quint8(qBlue(c))), put<quint8>(out, quint8(qGreen(c)));
        put<quint8>(out, quint8(qRed(c))), put<quint8>(out, 0);
    }
    for (int y = 31; y >= 0; --y)
        for (int x = 0; x < 32; x += 2)
            put<quint8>(out, quint8(icon.pixelIndex(x, y) << 4 | icon.pixelIndex(x + 1, y)));
    out.append(qsizetype(32 * kMaskBytes), '\0');
    return out;
}

bool save(const QImage& image, const QString& path, const char* format, int quality = -1) {
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    // Baseline: neither progressive nor optimised.
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "make_artwork: %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_artwork <resources dir> <packaging dir>\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const QDir packaging(QString::fromLocal8Bit(argv[2]));

    const QImage icon = drawIcon();
    QFile ico(packaging.filePath(QStringLiteral("korvane.ico")));
    const bool ok =
        save(drawPicture(), resources.filePath(QStringLiteral("picture1.jpg")), "jpeg", 92) &&
        save(icon, resources.filePath(QStringLiteral("korvane.png")), "png") &&
        save(icon.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation),
             packaging.filePath(QStringLiteral("korvane-128.png")), "png") &&
        ico.open(QIODevice::WriteOnly) && ico.write(iconFile(icon)) > 0;
    if (!ok) std::fprintf(stderr, "make_artwork: could not write the artwork\n");
    return ok ? 0 : 1;
}
