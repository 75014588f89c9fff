// The error report of every calculation fault: each kind with its number and description, at each
// quantity with the step named by its symbol. The rows walk the calculation's own enumerations, so
// a kind or quantity that these tables do not know fails here rather than going unchecked.
#include <QtTest>
#include <map>
#include <string_view>

#include "error_report.h"

using namespace Qt::Literals::StringLiterals;
using korvane::CalcFault;
using korvane::FaultKind;
using korvane::Quantity;

namespace {

// The report's start for each kind, and its end for each quantity, by the calculation's names.
const std::map<std::string_view, QString> kKindTexts{
    {"invalid operation", u"运行时错误 5：无效的浮点运算"_s},
    {"division by zero", u"运行时错误 11：除数为零"_s},
    {"overflow", u"运行时错误 6：溢出"_s},
};
const std::map<std::string_view, QString> kStepTexts{
    {"N", u"（读入 N 时）"_s},   {"M", u"（读入 M 时）"_s},      {"L", u"（读入 L 时）"_s},
    {"h0", u"（计算 h0 时）"_s}, {"e0", u"（计算 e0 时）"_s},    {"ea", u"（计算 ea 时）"_s},
    {"ei", u"（计算 ei 时）"_s}, {"zeta1", u"（计算 ζ1 时）"_s}, {"zeta2", u"（计算 ζ2 时）"_s},
    {"eta", u"（计算 η 时）"_s}, {"e", u"（计算 e 时）"_s},      {"zeta", u"（计算 ζ 时）"_s},
    {"Nb", u"（计算 Nb 时）"_s}, {"As", u"（计算 As 时）"_s},
};

// Each value of an enumeration, from the first up to the first that `name` does not know.
template <typename Enum, typename Name>
QList<Enum> allValues(Name name, std::string_view unknown) {
    QList<Enum> values;
    for (int i = 0; name(Enum(i)) != unknown; ++i) values << Enum(i);
    return values;
}

}  // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

  private slots:
    void everyKindAndQuantityIsInTheTables() {
        QCOMPARE(std::size_t(allValues<FaultKind>(korvane::kindName, "unknown fault").size()),
                 kKindTexts.size());
        QCOMPARE(std::size_t(allValues<Quantity>(korvane::quantityName, "?").size()),
                 kStepTexts.size());
    }

    void faultText_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("quantity");
        for (const FaultKind kind : allValues<FaultKind>(korvane::kindName, "unknown fault"))
            for (const Quantity quantity : allValues<Quantity>(korvane::quantityName, "?"))
                QTest::newRow(korvane::describe({kind, quantity}).c_str())
                    << int(kind) << int(quantity);
    }

    void faultText() {
        QFETCH(int, kind);
        QFETCH(int, quantity);
        const CalcFault fault{FaultKind(kind), Quantity(quantity)};
        const auto kindText = kKindTexts.find(korvane::kindName(fault.kind));
        const auto stepText = kStepTexts.find(korvane::quantityName(fault.quantity));
        QVERIFY(kindText != kKindTexts.end() && stepText != kStepTexts.end());
        QCOMPARE(korvane::errorReportText(korvane::runTimeError(fault)),
                 kindText->second + stepText->second);
    }
};

QTEST_APPLESS_MAIN(ErrorReportTest)
#include "error_report_test.moc"
