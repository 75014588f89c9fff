// The sheet's page: its head and style, the summary, each row's section with its tables and its
// two drawings in their places, and the counts at the end.
#include "sheet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "chain_table.h"
#include "checks_table.h"
#include "html.h"
#include "inputs_table.h"
#include "interaction_diagram.h"
#include "korvane_version.h"
#include "section_sketch.h"
#include "sheet_file.h"
#include "sheet_style.h"
#include "symbols.h"

namespace korvane::sheet {

namespace {

constexpr std::string_view kTitle = "柱子计算书";

// The page's head, whose title, version and style sheet go between these.
constexpr std::string_view kHeadStart = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="generator" content="korvane-batch )";
constexpr std::string_view kHeadTitle = R"(">
<title>)";
constexpr std::string_view kHeadStyle = R"(</title>
<style>
)";
constexpr std::string_view kHeadEnd = R"(</style>
</head>
<body>
)";

// The section sketch and the N–M diagram with its points; `checked` when the row has checks.
void drawings(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c, bool checked) {
    const std::optional<Interaction> interaction = interactionOf(r, c);
    html << "<div class=\"two\"><div class=\"sketch\"><h3>四、截面配筋示意</h3>";
    sectionSketch(html, r, c);
    html << "</div><div class=\"nm\"><h3>五、" << kN << "–" << kM << " 相关曲线</h3>";
    if (interaction)
        interactionDiagram(html, *interaction, c);
    else
        html << "<p class=\"na\">" << (checked ? kNoLayer : "未验算") << "，无相关曲线。</p>";
    html << "</div><div>";
    if (interaction) interactionPoints(html, *interaction, c);
    html << "</div></div>";
}

}  // namespace

SheetWriter::SheetWriter(const sys::Argument& path) {
    const int fd = sys::openForWriting(path);
    if (fd < 0) throw SheetError(path.text + ": " + std::strerror(errno));
    m_sheet = std::make_unique<SheetFile>(fd, path.text);
    const int scratch = sys::openScratchBeside(path);
    if (scratch < 0) throw SheetError(path.text + " (its scratch file): " + std::strerror(errno));
    m_sections = std::make_unique<SheetFile>(scratch, "the scratch file beside " + path.text);
}

SheetWriter::~SheetWriter() = default;

void SheetWriter::begin(std::string_view source, const std::vector<std::string_view>& header,
                        const std::vector<std::size_t>& carried, std::size_t gradeField,
                        const std::vector<double>& barDiameters) {
    for (std::size_t f : carried)
        if (f != gradeField) {
            m_carried.push_back(f);
            m_carriedNames.emplace_back(header[f]);
        }
    m_gradeField = gradeField;

    m_text.clear();
    Html html(m_text);
    html << kHeadStart << kVersion << kHeadTitle << kTitle << kHeadStyle << kStyle << kHeadEnd;
    html << "<header><h1>" << kTitle
         << "</h1><p class=\"sub\">对称配筋矩形截面偏心受压柱的纵向钢筋计算与验算 · Korvane "
            "柱子配筋计算 版本 "
         << kVersion << "</p><p>柱表：";
    html.text(source) << "；钢筋直径（mm）：";
    for (std::size_t i = 0; i < barDiameters.size(); ++i) {
        if (i) html << "、";
        html.num(barDiameters[i]);
    }
    html << "。除注明者外，力以 N、长度以 mm、应力以 N/mm² 计；" << kAs << " 为每侧纵筋面积（"
         << kAs << " = " << kAsPrime
         << "）；条文号为《混凝土结构设计规范》GB 50010 的条文。</p>"
            "</header>";
    html << "<h3>汇总</h3><table class=\"summary\"><tr><th>序号</th>";
    // At most two carried columns name a row in the summary; its section shows them all.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, m_carriedNames.size()); ++i) {
        html << "<th>";
        html.text(m_carriedNames[i]) << "</th>";
    }
    html << "<th>" << kN << " (kN)</th><th>" << kM << " (kN·m)</th><th>" << kAs
         << " (mm²)</th><th>每侧配筋</th><th>验算结果</th></tr>\n";
    m_sheet->write(m_text);
}

std::string SheetRow::faultText() const {
    return outcome.fault ? describe(*outcome.fault) : std::string(refused);
}

void SheetWriter::row(const SheetRow& row) {
    ++m_rows;
    if (row.faulted())
        ++m_faulted;
    else if (row.checks && row.checks->ok())
        ++m_passed;
    else
        ++m_failed;
    summaryRow(row);
    section(row);
}

void SheetWriter::summaryRow(const SheetRow& row) {
    m_text.clear();
    Html html(m_text);
    const std::string anchor = "#r" + std::to_string(row.number);
    html << "<tr><td class=\"n\"><a href=\"" << anchor << "\">";
    html.whole(row.number) << "</a></td>";
    for (std::size_t i = 0; i < std::min<std::size_t>(2, m_carried.size()); ++i) {
        html << "<td><a href=\"" << anchor << "\">";
        html.text(row.fields[m_carried[i]]) << "</a></td>";
    }
    html << "<td class=\"n\">";
    html.text(row.texts[indexOf(Input::N)]) << "</td><td class=\"n\">";
    html.text(row.texts[indexOf(Input::M)]) << "</td>";
    if (row.faulted()) {
        html << "<td></td><td></td><td class=\"ng\">计算中断：";
        html.text(row.faultText()) << "</td></tr>\n";
    } else {
        html << "<td class=\"n\">";
        html.num(row.record.As) << "</td><td>";
        if (row.checks && row.checks->bars) html << barsText(*row.checks->bars);
        html << "</td>";
        if (!row.checks) {
            html << "<td class=\"ng\">" << checks::kWrongGradeText << "</td></tr>\n";
        } else {
            html << "<td class=\"" << (row.checks->ok() ? "ok" : "ng") << "\">";
            html.text(checks::checkText(*row.checks)) << "</td></tr>\n";
        }
    }
    m_sheet->write(m_text);
}

void SheetWriter::sectionHeading(Html& html, const SheetRow& row) const {
    html << "<section class=\"col\" id=\"r";
    html.whole(row.number) << "\"><h2><span class=\"no\">";
    html.whole(row.number) << "</span>";
    if (!m_carried.empty()) html.text(row.fields[m_carried[0]]);
    html << "<small>";
    for (std::size_t i = 0; i < m_carried.size(); ++i) {
        if (i) html << "　";
        html.text(m_carriedNames[i]) << "：";
        html.text(row.fields[m_carried[i]]);
    }
    html << "</small></h2>";
}

void SheetWriter::section(const SheetRow& row) {
    m_text.clear();
    Html html(m_text);
    sectionHeading(html, row);
    const std::string_view* grade =
        m_gradeField < row.fields.size() ? &row.fields[m_gradeField] : nullptr;

    html << "<h3>一、输入数据</h3>";
    inputsTable(html, row, !row.faulted(), grade);
    if (row.faulted()) {
        html << "<div class=\"fault\">计算中断，无计算结果与验算：";
        html.text(row.faultText()) << "</div></section>\n";
        m_sections->write(m_text);
        return;
    }

    const ColumnDesign& r = row.record;
    html << "<h3>二、偏心距与配筋计算（" << caseName(row.outcome.designCase) << "）</h3>";
    chainTable(html, r, row.outcome.designCase);

    static const checks::ColumnChecks kNoChecks{};
    const checks::ColumnChecks& c = row.checks ? *row.checks : kNoChecks;
    html << "<h3>三、构造与承载力验算</h3>";
    if (row.checks)
        checksTable(html, r, c);
    else
        html << "<div class=\"fault\">" << checks::kWrongGradeText << "（抗震等级" << kGradeRange
             << "），本行未验算。</div>";
    drawings(html, r, c, row.checks != nullptr);
    html << "</section>\n";
    m_sections->write(m_text);
}

void SheetWriter::finish(std::string_view failure) {
    m_text.clear();
    Html html(m_text);
    html << "</table><p>共 ";
    html.whole(m_rows) << " 根柱：验算满足 ";
    html.whole(m_passed) << "，不满足 ";
    html.whole(m_failed) << "，计算中断 ";
    html.whole(m_faulted) << "。</p>\n";
    if (!failure.empty()) {
        html << "<p class=\"fault\">柱表至此中断，以下各行未计算：";
        html.text(failure) << "</p>\n";
    }
    m_sheet->write(m_text);
    m_sheet->append(*m_sections);
    m_sheet->write("</body>\n</html>\n");
    m_sections->close();
    m_sheet->close();
}

}  // namespace korvane::sheet
