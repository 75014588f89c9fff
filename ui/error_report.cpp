#include "error_report.h"

#include "calculation.h"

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

// The engineering symbol of the quantity, as the report and the captions write it.
QString symbol(Quantity quantity) {
    const std::string_view text = quantitySymbol(quantity);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

RunTimeError runTimeError(const CalcFault& fault) {
    const KindText kind = kindText(fault.kind);
    // An input faults while the typed value is converted to working units; everything else while
    // it is being computed.
    const QString step = isInputQuantity(fault.quantity) ? u"读入 %1 时"_s : u"计算 %1 时"_s;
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
