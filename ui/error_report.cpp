#include "error_report.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace korvane {

namespace {

struct KindText {
    int number;
    QString description;
};

KindText kindText(FaultKind kind) {
    switch (kind) {
        case FaultKind::InvalidOperation:
            return {5, u"无效的浮点运算"_s};
        case FaultKind::DivisionByZero:
            return {11, u"除数为零"_s};
        case FaultKind::Overflow:
            return {6, u"溢出"_s};
    }
    return {5, u"无效的浮点运算"_s};
}

// The engineering symbols, as the report and the captions write them.
QString symbol(Quantity quantity) {
    switch (quantity) {
        case Quantity::N:
            return u"N"_s;
        case Quantity::M:
            return u"M"_s;
        case Quantity::L:
            return u"L"_s;
        case Quantity::h0:
            return u"h0"_s;
        case Quantity::e0:
            return u"e0"_s;
        case Quantity::ea:
            return u"ea"_s;
        case Quantity::ei:
            return u"ei"_s;
        case Quantity::zeta1:
            return u"ζ1"_s;
        case Quantity::zeta2:
            return u"ζ2"_s;
        case Quantity::eta:
            return u"η"_s;
        case Quantity::e:
            return u"e"_s;
        case Quantity::zeta:
            return u"ζ"_s;
        case Quantity::Nb:
            return u"Nb"_s;
        case Quantity::As:
            return u"As"_s;
    }
    return {};
}

// N, M and L fault while the typed value is converted to working units; everything else while
// it is being computed.
bool isInput(Quantity quantity) {
    return quantity == Quantity::N || quantity == Quantity::M || quantity == Quantity::L;
}

}  // namespace

RunTimeError runTimeError(const CalcFault& fault) {
    const KindText kind = kindText(fault.kind);
    const QString step = isInput(fault.quantity) ? u"读入 %1 时"_s : u"计算 %1 时"_s;
    return {kind.number, kind.description + u'（' + step.arg(symbol(fault.quantity)) + u'）'};
}

RunTimeError runTimeError(const FileError& error) {
    return {error.number, error.description};
}

QString errorReportText(const RunTimeError& error) {
    return u"运行时错误 %1：%2"_s.arg(QString::number(error.number), error.description);
}

void showErrorBox(QWidget* window, const RunTimeError& error) {
    QMessageBox box(QMessageBox::Critical, u"Korvane"_s, errorReportText(error),
                    QMessageBox::NoButton, window);
    QPushButton* ok = box.addButton(u"确定"_s, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace korvane
