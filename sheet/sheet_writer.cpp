// The sheet's page: its head and style, the summary, each row's section with its tables and its
// two drawings in their places, and the counts at the end.
#include "sheet.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "chain_table.h"
#include "checks_table.h"
#include "combinations_table.h"
#include "html.h"
#include "inputs_table.h"
#include "interaction_diagram.h"
#include "korvane_version.h"
#include "section_2010.h"
#include "section_sketch.h"
#include "sheet_file.h"
#include "sheet_style.h"
#include "symbols.h"

namespace korvane::sheet {

namespace {

constexpr std::string_view kTitle = "柱子计算书";
// The window's method, as every page of its sheet names it.
constexpr std::string_view kWindowMethodName = "窗口的计算方法（偏心距增大系数 η 法）";

std::string_view methodName(SheetMethod method) {
    return method == SheetMethod::Code2010 ? kCode2010Name : kWindowMethodName;
}

// The title block's rows of text, and its fields to sign, each left empty for the hand.
constexpr std::string_view kProjectName = "工程名称";
constexpr std::string_view kTitleName = "计算书名称";
constexpr std::array<std::string_view, 4> kSignatures{"设计", "校对", "审核", "日期"};

// The summary is written in parts of this many rows, each a table of its own with the same fixed
// column widths. On screen the browser lays out only the parts in view: one table of 10,000 rows
// took a second to lay out.
constexpr std::uint64_t kSummaryPartRows = 100;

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
// The browser draws the page once it has read it to its end: drawing it again and again as it
// reads costs more with every column it has read, so that 10,000 columns took 12 s, against 5 s
// drawn once. The end is an element of its own after the last section.
constexpr std::string_view kHeadEnd = R"(</style>
<link rel="expect" href="#end" blocking="render">
</head>
<body>
)";
constexpr std::string_view kPageEnd = R"(<footer id="end"></footer>
</body>
</html>
)";

// The section sketch and the N–M diagram with its points and the column's other combinations;
// `checked` when the row has checks.
void drawings(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c, bool checked,
              std::span<const SheetCombination> combinations) {
    std::optional<Interaction> interaction = interactionOf(r, c);
    std::vector<CombinationPoint> others;
    for (const SheetCombination& other : combinations)
        if (!other.governing) others.push_back({{other.M / 1e6, other.N / 1e3}, other.line});
    if (interaction) interaction->others = others;
    html << "<div class=\"two\"><figure class=\"sketch\"><h3>四、截面配筋示意</h3>";
    sectionSketch(html, r, c);
    html << "</figure><figure class=\"nm\"><h3>五、" << kN << "–" << kM << " 相关曲线</h3>";
    if (interaction)
        interactionDiagram(html, *interaction, c);
    else
        html << "<p class=\"na\">" << (checked ? kNoLayer : "未验算") << "，无相关曲线。</p>";
    html << "</figure><div>";
    if (interaction) interactionPoints(html, *interaction, c);
    html << "</div></div>";
}

// The page's title: the project and the title given, then what the sheet is.
void pageTitle(Html& html, const TitleBlock& block) {
    for (const std::optional<std::string>& given : {block.project, block.title})
        if (given && !given->empty()) html.text(*given) << " · ";
    html << kTitle;
}

// The title block, when a title or a project is given: each given text across the block, and a
// row of the fields to sign.
void titleBlock(Html& html, const TitleBlock& block) {
    if (!block.title && !block.project) return;
    constexpr std::size_t kAcross = 2 * kSignatures.size() - 1;
    html << "<table class=\"title\">";
    for (const auto& [name, given] :
         {std::pair{kProjectName, &block.project}, std::pair{kTitleName, &block.title}}) {
        html << "<tr><th>" << name << "</th><td colspan=\"";
        html.whole(kAcross) << "\">";
        html.text(given->value_or(std::string())) << "</td></tr>";
    }
    html << "<tr>";
    for (const std::string_view signature : kSignatures)
        html << "<th>" << signature << "</th><td class=\"sign\"></td>";
    html << "</tr></table>";
}

}  // namespace

SheetWriter::SheetWriter(const sys::Argument& path, TitleBlock titleBlock)
    : m_name(path.text),
      m_file(std::make_unique<sys::FileReplacement>(path)),
      m_titleBlock(std::move(titleBlock)) {
    if (m_file->fd() < 0) throw SheetError(Message(kFileFailed, {path.text, std::strerror(errno)}));
    m_sheet = std::make_unique<SheetFile>(m_file->fd(), path.text);
    const int scratch = sys::openScratchBeside(path);
    if (scratch < 0)
        throw SheetError(Message(KORVANE_TEXT("sheet", "%1 (its scratch file): %2"),
                                 {path.text, std::strerror(errno)}));
    m_sections = std::make_unique<SheetFile>(
        scratch, path.text, KORVANE_TEXT("sheet", "the scratch file beside %1: %2"));
}

SheetWriter::~SheetWriter() = default;

void SheetWriter::begin(std::string_view source, const std::vector<std::string_view>& header,
                        const std::vector<std::size_t>& carried, std::size_t gradeField,
                        const std::vector<double>& barDiameters, SheetMethod method) {
    m_begun = true;
    m_method = method;
    for (std::size_t f : carried)
        if (f != gradeField) {
            m_carried.push_back(f);
            m_carriedNames.emplace_back(header[f]);
        }
    m_gradeField = gradeField;

    m_text.clear();
    Html html(m_text);
    // The method is named in the bottom margin of every printed page, whichever section it shows.
    html << kHeadStart << kVersion << kHeadTitle;
    pageTitle(html, m_titleBlock);
    html << kHeadStyle << kStyle << "@page{@bottom-right{content:\"计算方法："
         << methodName(m_method) << "\";font-size:7pt;color:#666}}\n"
         << kHeadEnd;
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
         << "）；条文号为《混凝土结构设计规范》GB 50010 的条文。</p><p>计算方法："
         << methodName(m_method) << "</p>";
    titleBlock(html, m_titleBlock);
    html << "</header>";
    html << "<h3>汇总</h3>";
    summaryPart(html);
    html << "<tr><th>序号</th>";
    // At most two carried columns name a row in the summary; its section shows them all.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, m_carriedNames.size()); ++i) {
        html << "<th>";
        html.text(m_carriedNames[i]) << "</th>";
    }
    html << "<th>" << kN << " (kN)</th><th>" << kM << " (kN·m)</th><th>" << kAs
         << " (mm²)</th><th>每侧配筋</th><th>验算结果</th></tr>\n";
    m_sheet->write(m_text);
}

// A calculation's fault in Chinese; a refused row's reason as the results file gives it, and a
// column's fault (--governing) in place of its row's own.
std::string SheetRow::faultText() const {
    return refused.empty() ? describeInChinese(*outcome.fault) : std::string(refused);
}

void SheetWriter::count(bool faulted, const checks::ColumnChecks* checks) {
    ++m_rows;
    if (faulted)
        ++m_faulted;
    else if (checks && checks->ok())
        ++m_passed;
    else
        ++m_failed;
}

void SheetWriter::row(const SheetRow& row) {
    count(row.faulted(), row.checks);
    summaryRow(row);
    section(row);
}

void SheetWriter::summaryPart(Html& html) const {
    html << "<div class=\"part\"><table class=\"summary\"><colgroup><col class=\"no\">";
    for (std::size_t i = 0; i < std::min<std::size_t>(2, m_carried.size()); ++i)
        html << "<col class=\"label\">";
    html << "<col class=\"load\"><col class=\"load\"><col class=\"as\"><col class=\"bars\"><col>"
            "</colgroup>";
}

void SheetWriter::summaryLabels(Html& html, std::uint64_t number,
                                const std::vector<std::string_view>& fields) const {
    if (m_rows > 1 && (m_rows - 1) % kSummaryPartRows == 0) {
        html << "</table></div>";
        summaryPart(html);
    }
    const std::string anchor = "#r" + std::to_string(number);
    html << "<tr><td class=\"n\"><a href=\"" << anchor << "\">";
    html.whole(number) << "</a></td>";
    for (std::size_t i = 0; i < std::min<std::size_t>(2, m_carried.size()); ++i) {
        html << "<td>";
        html.text(fields[m_carried[i]]) << "</td>";
    }
}

void SheetWriter::summaryVerdict(Html& html, double As, const checks::ColumnChecks* checks,
                                 std::optional<checks::WrongLabel> wrongLabel) const {
    html << "<td class=\"n\">";
    html.num(As) << "</td><td>";
    if (checks && checks->bars) html << barsText(*checks->bars);
    html << "</td>";
    html << "<td class=\"" << (checks && checks->ok() ? "ok" : "ng") << "\">";
    html.text(verdictInChinese(checks, wrongLabel)) << "</td></tr>\n";
}

void SheetWriter::summaryRow(const SheetRow& row) {
    m_text.clear();
    Html html(m_text);
    summaryLabels(html, row.number, row.fields);
    html << "<td class=\"n\">";
    html.text(row.texts[indexOf(Input::N)]) << "</td><td class=\"n\">";
    html.text(row.texts[indexOf(Input::M)]) << "</td>";
    if (row.faulted()) {
        html << "<td></td><td></td><td class=\"ng\">";
        html.text(verdictInChinese(nullptr, std::nullopt, row.faultText())) << "</td></tr>\n";
    } else {
        summaryVerdict(html, row.record.As, row.checks, row.wrongLabel);
    }
    m_sheet->write(m_text);
}

void SheetWriter::sectionHeading(Html& html, std::uint64_t number,
                                 const std::vector<std::string_view>& fields) const {
    html << "<section class=\"col\" id=\"r";
    html.whole(number) << "\"><h2><span class=\"no\">";
    html.whole(number) << "</span>";
    if (!m_carried.empty()) html.text(fields[m_carried[0]]);
    html << "<small>";
    for (std::size_t i = 0; i < m_carried.size(); ++i) {
        html.text(m_carriedNames[i]) << "：";
        html.text(fields[m_carried[i]]) << "　";
    }
    html << methodName(m_method) << "</small></h2>";
}

void SheetWriter::checksPart(Html& html, const checks::ColumnChecks* checks,
                             std::optional<checks::WrongLabel> wrongLabel) const {
    html << "<h3>三、构造与承载力验算</h3>";
    if (checks) {
        checksTable(html, *checks);
    } else {
        html << "<div class=\"fault\">";
        html.text(wrongLabelInChinese(*wrongLabel)) << "，本行未验算。</div>";
    }
}

void SheetWriter::section(const SheetRow& row) {
    m_text.clear();
    Html html(m_text);
    sectionHeading(html, row.number, row.fields);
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

    if (row.gammaRE) {
        html << "<p>地震组合：" << kN << "、" << kM << " 已乘 γRE = ";
        html.num(*row.gammaRE) << "（11.1.6）；轴压比按未乘 γRE 的 " << kN
                               << " 计（11.4.16）。</p>";
    }
    const ColumnDesign& r = row.record;
    html << "<h3>二、偏心距与配筋计算（" << caseName(row.outcome.designCase) << "）</h3>";
    chainTable(html, r, row.outcome.designCase);

    static const checks::ColumnChecks kNoChecks{};
    checksPart(html, row.checks, row.wrongLabel);
    if (row.checks && !row.combinations.empty()) combinationsTable(html, row.combinations);
    drawings(html, r, row.checks ? *row.checks : kNoChecks, row.checks != nullptr,
             row.combinations);
    html << "</section>\n";
    m_sections->write(m_text);
}

void SheetWriter::row2010(const SheetRow2010& row) {
    const auto* design =
        row.refused.empty() ? std::get_if<code2010::Design>(&row.outcome) : nullptr;
    const std::string fault =
        design                ? std::string()
        : row.refused.empty() ? code2010::describeInChinese(std::get<code2010::Fault>(row.outcome))
                              : std::string(row.refused);
    count(design == nullptr, row.checks);

    m_text.clear();
    Html html(m_text);
    summaryLabels(html, row.number, row.fields);
    html << "<td class=\"n\">";
    html.num(row.column.N / 1e3) << "</td><td class=\"n\">";
    html.num(row.column.M2 / 1e6) << "</td>";
    if (design) {
        summaryVerdict(html, design->As, row.checks, row.wrongLabel);
    } else {
        html << "<td></td><td></td><td class=\"ng\">";
        html.text(verdictInChinese(nullptr, std::nullopt, fault)) << "</td></tr>\n";
    }
    m_sheet->write(m_text);

    m_text.clear();
    sectionHeading(html, row.number, row.fields);
    const std::string_view* grade =
        m_gradeField < row.fields.size() ? &row.fields[m_gradeField] : nullptr;
    html << "<h3>一、输入数据</h3>";
    inputs2010Table(html, row.column, design, grade);
    if (!design) {
        html << "<div class=\"fault\">计算中断，无计算结果与验算：";
        html.text(fault) << "</div></section>\n";
        m_sections->write(m_text);
        return;
    }
    html << "<h3>二、配筋计算（" << kCode2010Name << "，"
         << (design->designCase == code2010::DesignCase::Small ? "小偏心受压" : "大偏心受压")
         << "）</h3>";
    chain2010Table(html, *design);
    checksPart(html, row.checks, row.wrongLabel);
    if (row.checks && !row.combinations.empty()) combinationsTable(html, row.combinations);
    // The drawings read the section and the axial force's place, ei from the centroid.
    ColumnDesign drawn{};
    drawn.N = static_cast<float>(design->N);
    drawn.b = static_cast<float>(design->b);
    drawn.h = static_cast<float>(design->h);
    drawn.a_s = static_cast<float>(design->a_s);
    drawn.h0 = static_cast<float>(design->h0);
    drawn.eta = 1;
    drawn.ei = static_cast<float>(design->ei);
    static const checks::ColumnChecks kNoChecks{};
    drawings(html, drawn, row.checks ? *row.checks : kNoChecks, row.checks != nullptr,
             row.combinations);
    html << "</section>\n";
    m_sections->write(m_text);
}

void SheetWriter::finish(std::string_view failure) {
    if (!m_begun) return;
    m_text.clear();
    Html html(m_text);
    html << "</table></div><p>共 ";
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
    m_sheet->write(kPageEnd);
    m_sections->close();
    m_sheet->close();
    if (!m_file->putInPlace())
        throw SheetError(Message(kFileFailed, {m_name, std::strerror(errno)}));
}

}  // namespace korvane::sheet
