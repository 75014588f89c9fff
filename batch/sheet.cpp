// The sheet's HTML: page head and style, the summary, each row's section with its tables and its
// two drawings, and the two files it is written through.
#include "sheet.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>

#include "csv_writer.h"
#include "number_text.h"

namespace korvane::batch {

// A file written through a buffer; a failure throws SheetError naming the file and the reason.
class SheetWriter::Output {
  public:
    // Takes over the descriptor, which close() or the destructor later closes. Reserving kSize at
    // once means write() and append() work within this capacity and need not reallocate, since
    // neither lets m_buf grow past it.
    Output(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) { m_buf.reserve(kSize); }
    // Closes without flushing and ignores the result, so bytes still in m_buf are dropped when an
    // exception unwinds the writer. A complete file needs close(), which also sets m_fd to -1 so
    // that nothing is closed twice here.
    ~Output() {
        if (m_fd >= 0) sys::closeFile(m_fd);
    }
    // A copy would hold the same descriptor and close it a second time.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view bytes) {
        // Pending bytes go out first so the file keeps the order of the calls. With 60000 bytes
        // waiting, 10000 more would pass 65536, so the buffer is flushed and then holds the 10000.
        // A block of exactly 65536 meeting an empty buffer skips the flush, which has nothing to
        // write.
        if (m_buf.size() + bytes.size() > kSize) flush();
        // A block as large as the buffer goes straight to the file. Whatever was pending is
        // already written, because any pending byte plus such a block exceeds kSize.
        if (bytes.size() >= kSize) {
            put(bytes);
            return;
        }
        m_buf.append(bytes);
    }

    void flush() {
        // put() throws on failure before the clear, so the buffer is emptied only once all its
        // bytes have been handed over.
        put(m_buf);
        m_buf.clear();
    }

    // Everything `from` holds, from its first byte, after this file's own bytes.
    void append(Output& from) {
        // The source's buffered tail has to reach its file before the rewind, or the copy would
        // end short of its last writes.
        from.flush();
        if (!sys::rewindFile(from.m_fd)) fail(from.m_name);
        // This file's own bytes must be out before the copy for two reasons: they belong ahead of
        // it, and m_buf becomes the read buffer from here on, so its contents are overwritten.
        flush();
        m_buf.resize(kSize);
        for (;;) {
            const std::ptrdiff_t n = sys::readSome(from.m_fd, m_buf.data(), kSize);
            // An interrupted read is repeated; any other error is reported under the source's
            // name, not this file's. A result of zero is the end of the source and ends the loop.
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(from.m_name);
            }
            if (n == 0) break;
            // The view points into m_buf itself, so it goes to put() directly; write() would
            // append the buffer to itself. Only the n bytes just read are written, since a read
            // may return fewer than kSize.
            put({m_buf.data(), static_cast<std::size_t>(n)});
        }
        // After the resize m_buf still counts kSize bytes of stale read data, which the next flush
        // would write into the file if they were not cleared.
        m_buf.clear();
    }

    void close() {
        flush();
        // The descriptor is given up before the system call, so that when closing fails and fail()
        // throws, the destructor does not close the same number again. If flush() throws instead,
        // m_fd is still set and the destructor closes it.
        const int fd = m_fd;
        m_fd = -1;
        if (!sys::closeFile(fd)) fail(m_name);
    }

  private:
    // 65536 bytes: the buffer's capacity, the limit above which a write bypasses it, and the size
    // of each read in append().
    static constexpr std::size_t kSize = std::size_t{1} << 16;

    // Reads errno, so it must be called right after the failing call, before anything else can
    // change it. It is static and takes the name because append() also reports errors of the other
    // file.
    [[noreturn]] static void fail(const std::string& name) {
        throw SheetError(name + ": " + std::strerror(errno));
    }

    // Writes all the bytes or throws. One call may take only part of them, so the view is advanced
    // by what was accepted and the rest is offered again; an interrupted call is repeated with the
    // same bytes.
    void put(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::ptrdiff_t n = sys::writeSome(m_fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(m_name);
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // The owned descriptor, or -1 once close() has run. No write may follow close().
    int m_fd;
    std::string m_name;
    // Bytes accepted but not yet in the file, at most kSize of them; append() borrows it as its
    // read buffer.
    std::string m_buf;
};

namespace {

// ---- text ----------------------------------------------------------------------------------

// The bytes of a field as HTML text: markup characters escaped, and what is not UTF-8 (a label
// saved in GBK, say) or is a control character shown as U+FFFD, so that the file stays valid
// UTF-8 whatever the schedule held.
void appendEscaped(std::string& out, std::string_view text) {
    // U+FFFD spelled as its three UTF-8 bytes.
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    // Tab, newline and carriage return are the only characters below 0x20 let
                    // through; a NUL or an escape, for example, becomes the replacement character.
                    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                        out += kReplacement;
                    else
                        out += static_cast<char>(c);
            }
            ++p;
            continue;
        }
        // The length of the sequence and the range of its second byte, which rules out overlong
        // forms, surrogates and values beyond U+10FFFF.
        std::size_t length = 0;
        // The usual range of a continuation byte. The leads E0, ED, F0 and F4 narrow it below for
        // the second byte only; later bytes are checked against the full range.
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms. They, a stray
        // continuation byte 80 to BF, and F5 to FF match no branch, so length stays 0 and the byte
        // is judged invalid.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would encode a value under U+0800, which has a
            // shorter form; after ED one above 9F would give a surrogate, U+D800 or higher.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // After F0 a second byte below 90 would encode a value under U+10000; after F4 one
            // above 8F would pass U+10FFFF.
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        // The order of the tests matters: the remaining length is compared before p[1] is read, so
        // a sequence cut off at the end of the field is rejected without reading past it. The loop
        // after it relies on the same check.
        bool valid = length > 0 && static_cast<std::size_t>(end - p) >= length && p[1] >= low &&
                     p[1] <= high;
        for (std::size_t i = 2; valid && i < length; ++i) valid = p[i] >= 0x80 && p[i] <= 0xBF;
        // Only one byte is skipped, so decoding resumes at the next one and valid text after a bad
        // byte survives. For E4 B8 41 the third byte fails, E4 is replaced, B8 alone is replaced
        // too, and the 41 comes out as A.
        if (!valid) {
            out += kReplacement;
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), length);
        p += length;
    }
}

// Writing HTML: raw markup with <<, escaped text with text(), and quantities with num(), which
// prints a single with the project's number text (a double is rounded to single first, once).
class Html {
  public:
    // Holds a reference and appends to the caller's string, which must outlive it. The string may
    // be cleared in between, as chainTable does for each row, and the same object goes on writing
    // to it.
    explicit Html(std::string& out) : m_out(out) {}
    // Nothing is escaped here, so only the sheet's own markup and text known to hold no markup
    // belong in it. Whatever comes from the schedule goes through text().
    Html& operator<<(std::string_view markup) {
        m_out += markup;
        return *this;
    }
    Html& operator<<(char c) {
        m_out += c;
        return *this;
    }
    Html& text(std::string_view text) {
        appendEscaped(m_out, text);
        return *this;
    }
    Html& num(float value) {
        char digits[kNumberTextMax];
        m_out.append(digits, writeNumberText(digits, value));
        return *this;
    }
    Html& num(double value) { return num(static_cast<float>(value)); }
    // A ratio as a percentage to two places, for reading beside its figure.
    Html& percent(double ratio) {
        // A ratio of 0.0234 prints as 2.34%. A value too long for the buffer makes to_chars report
        // an error, and then no digits are added, only the percent sign.
        char digits[64];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, ratio * 100, std::chars_format::fixed, 2);
        m_out.append(digits, written.ec == std::errc{} ? written.ptr : digits);
        m_out += '%';
        return *this;
    }
    Html& whole(std::uint64_t value) {
        m_out += std::to_string(value);
        return *this;
    }
    // A drawing coordinate, to a tenth of a unit.
    Html& at(double value) {
        // Rounding to a tenth keeps the SVG short: 71.78 is written as 71.8. A value that does not
        // fit in 32 characters is left out altogether, so callers check that the sizes they draw
        // are finite and within reason.
        char digits[32];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
        m_out.append(digits, written.ec == std::errc{} ? written.ptr : digits);
        return *this;
    }

  private:
    // The string written to, owned by the caller.
    std::string& m_out;
};

// ---- symbols and units -----------------------------------------------------------------------

constexpr std::string_view kN = "<i>N</i>";
constexpr std::string_view kM = "<i>M</i>";
constexpr std::string_view kL = "<i>L</i>";
constexpr std::string_view kB = "<i>b</i>";
constexpr std::string_view kH = "<i>h</i>";
constexpr std::string_view kH0 = "<i>h</i><sub>0</sub>";
constexpr std::string_view kFc = "<i>f</i><sub>c</sub>";
constexpr std::string_view kFy = "<i>f</i><sub>y</sub>";
constexpr std::string_view kAlphaS = "<i>α</i><sub>s</sub>";
constexpr std::string_view kZetaB = "<i>ζ</i><sub>b</sub>";
constexpr std::string_view kZeta = "<i>ζ</i>";
constexpr std::string_view kE0 = "<i>e</i><sub>0</sub>";
constexpr std::string_view kEa = "<i>e</i><sub>a</sub>";
constexpr std::string_view kEi = "<i>e</i><sub>i</sub>";
constexpr std::string_view kE = "<i>e</i>";
constexpr std::string_view kEta = "<i>η</i>";
constexpr std::string_view kZeta1 = "<i>ζ</i><sub>1</sub>";
constexpr std::string_view kZeta2 = "<i>ζ</i><sub>2</sub>";
constexpr std::string_view kAs = "<i>A</i><sub>s</sub>";
constexpr std::string_view kAsPrime = "<i>A</i>′<sub>s</sub>";
constexpr std::string_view kA = "<i>A</i>";
constexpr std::string_view kNb = "<i>N</i><sub>b</sub>";
constexpr std::string_view kNu = "<i>N</i><sub>u</sub>";
constexpr std::string_view kPhi = "<i>φ</i>";
constexpr std::string_view kRho = "<i>ρ</i>";
constexpr std::string_view kMuN = "<i>μ</i><sub>N</sub>";
constexpr std::string_view kXi = "<i>ξ</i>";
constexpr std::string_view kX = "<i>x</i>";
constexpr std::string_view kAsMin = "<i>A</i><sub>s,min</sub>";
constexpr std::string_view kAsReq = "<i>A</i><sub>s,req</sub>";
constexpr std::string_view kAsProv = "<i>A</i><sub>s,prov</sub>";

// The same symbols inside a drawing, where HTML markup would end the SVG.
constexpr std::string_view kSvgAs =
    "<tspan font-style=\"italic\">A</tspan><tspan baseline-shift=\"sub\" "
    "font-size=\"70%\">s</tspan>";
constexpr std::string_view kSvgAsPrime =
    "<tspan font-style=\"italic\">A</tspan>′<tspan baseline-shift=\"sub\" "
    "font-size=\"70%\">s</tspan>";
constexpr std::string_view kSvgNu =
    "<tspan font-style=\"italic\">N</tspan><tspan baseline-shift=\"sub\" "
    "font-size=\"70%\">u</tspan>";
constexpr std::string_view kSvgN = "<tspan font-style=\"italic\">N</tspan>";
constexpr std::string_view kSvgM = "<tspan font-style=\"italic\">M</tspan>";

// How the sheet shows each input, in the order of kInputs.
struct InputShown {
    // The record member the row stands for. inputsTable reads the working value through it, and
    // inInputOrder compares it with the calculation's own list.
    Field field;
    std::string_view symbol;
    std::string_view name;
    // The unit the schedule's text is in, printed after that text as typed; workingUnit goes with
    // the converted value in the record. An axial force is thus shown in kN and again in N.
    std::string_view typedUnit;
    std::string_view workingUnit;
};

// Empty unit strings mark the dimensionless inputs. The index of an entry is also the index of its
// text in SheetRow::texts, so a change of order here must follow kInputs.
constexpr std::array<InputShown, kInputCount> kInputShown{{
    {&ColumnDesign::N, kN, "轴向压力设计值", "kN", "N"},
    {&ColumnDesign::M, kM, "弯矩设计值", "kN·m", "N·mm"},
    {&ColumnDesign::L, kL, "计算长度", "m", "mm"},
    {&ColumnDesign::b, kB, "截面宽度", "mm", "mm"},
    {&ColumnDesign::h, kH, "截面高度", "mm", "mm"},
    {&ColumnDesign::fc, kFc, "混凝土抗压强度设计值", "N/mm²", "N/mm²"},
    {&ColumnDesign::fy, kFy, "钢筋抗拉压强度设计值", "N/mm²", "N/mm²"},
    {&ColumnDesign::a_s, kAlphaS, "纵筋合力点至近边距离", "mm", "mm"},
    {&ColumnDesign::eps_u, "<i>ε</i><sub>u</sub>", "混凝土极限压应变", "", ""},
    {&ColumnDesign::Es, "<i>E</i><sub>s</sub>", "钢筋弹性模量", "N/mm²", "N/mm²"},
    {&ColumnDesign::zeta_b, kZetaB, "界限相对受压区高度", "", ""},
}};

// Evaluated at compile time. inputsTable takes the typed text by index and the working value by
// member pointer, so if the two lists differed in order, a row would show one input's text beside
// another input's value.
constexpr bool inInputOrder() {
    for (std::size_t i = 0; i < kInputCount; ++i)
        if (kInputShown[i].field != kInputs[i].field) return false;
    return true;
}
static_assert(inInputOrder(), "the sheet lists the inputs in the calculation's reading order");

// The grade must be 1 to 4, since it indexes the table after subtracting one and is not checked
// here. Callers pass it only when the checks hold a grade.
const char* gradeName(int grade) {
    static constexpr const char* kNames[] = {"一级", "二级", "三级", "四级"};
    return kNames[grade - 1];
}

// ---- page -----------------------------------------------------------------------------------

constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="generator" content="korvane-batch 1.00">
<title>柱子计算书</title>
<style>
@page{size:A4;margin:12mm 12mm 14mm}
html{background:#eee}
body{font-family:"Noto Sans CJK SC","Source Han Sans SC","WenQuanYi Micro Hei","Microsoft YaHei","SimHei","PingFang SC",sans-serif;font-size:8.5pt;line-height:1.25;color:#111;background:#fff;max-width:186mm;margin:0 auto;padding:8mm 12mm}
h1{font-size:17pt;margin:0 0 1mm;letter-spacing:.2em}
h2{font-size:12pt;margin:0 0 1mm;padding-bottom:.6mm;border-bottom:1.5px solid #111}
h2 .no{display:inline-block;min-width:9mm}
h2 small{font-size:9pt;font-weight:normal;color:#444;margin-left:3mm}
h3{font-size:9pt;margin:1.8mm 0 .7mm}
p{margin:1mm 0}
.sub{color:#444}
table{border-collapse:collapse;width:100%}
th,td{border:.6px solid #888;padding:.2mm 1mm;vertical-align:top;font-size:7.5pt}
th{background:#f1f1f1;font-weight:600;text-align:left}
td.n{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
td.f{white-space:nowrap}
td.s{color:#333}
.ok{color:#137333;font-weight:600}
.ng{color:#c5221f;font-weight:600}
.na{color:#666}
.fault{border:1px solid #c5221f;color:#c5221f;padding:2mm;margin:2mm 0}
.two{display:flex;gap:3mm;align-items:flex-start}
.two>*{flex:1 1 0;min-width:0}
.two>.sketch{flex:0 0 49mm}
.two>.nm{flex:0 0 81mm}
table.inputs td:nth-child(4n+2){width:19%}
table.points{margin-top:1mm}
table.points td,table.points th{font-size:7pt;white-space:nowrap}
table.chain td:nth-child(2){width:19%}
table.chain td:nth-child(4){width:10%}
table.checks td:first-child{width:19%}
table.checks td.c{width:7%;color:#444;white-space:nowrap}
table.checks td:nth-child(3){width:32%}
table.checks td:last-child{width:6%;text-align:center}
figure{margin:1mm 0;text-align:center}
figcaption{font-size:7.5pt;line-height:1.2;color:#333;text-align:left}
svg text{font-family:inherit}
.summary td,.summary th{padding:.3mm 1.2mm}
.summary a{color:inherit}
section.col{break-before:page;page-break-before:always}
@media screen{section.col{border-top:3px double #999;margin-top:10mm;padding-top:6mm;content-visibility:auto;contain-intrinsic-size:auto 270mm}}
@media print{html{background:none}body{max-width:none;padding:0}a{text-decoration:none}}
</style>
</head>
<body>
)";

// The sheet's own colours, used by the drawings.
constexpr std::string_view kCurveColour = "#1f5fbf";
constexpr std::string_view kDesignColour = "#c5221f";

// ---- drawings -------------------------------------------------------------------------------

// A step of 1, 2 or 5 times a power of ten for about `divisions` intervals over `span`.
double niceStep(double span, double divisions) {
    // The span must be positive for the logarithm. A span of 365 over 5 divisions gives 73, whose
    // power of ten is 10; 10, 20 and 50 are too small, so the step is 100 and the axis gets fewer
    // intervals than asked for.
    const double raw = span / divisions;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The small tolerance keeps a quotient that rounding has pushed just above a nice value, such
    // as 2, from jumping to the next one, 5.
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

// The engineering scale 1:S at which a section of `size` mm fits `room` mm of paper.
double drawingScale(double size, double room) {
    // The series is tried in rising order, so the first value that is large enough is the smallest
    // one that fits. 400 mm in 29.07 mm needs 13.76 and gets 15; 600 mm in 35.61 mm needs 16.85
    // and gets 20. Beyond the series the exact ratio is returned unrounded.
    const double least = size / room;
    for (double power = 1; power < 1e12; power *= 10)
        for (const double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 7.5})
            if (m * power >= least) return m * power;
    return least;
}

// The sketch, the diagram's caption, the checks table and the summary all take their text from
// here, so the chosen bars read the same in each of them.
std::string barsText(const checks::BarChoice& bars) {
    std::string text;
    Html html(text);
    html.num(bars.count) << "Φ";
    html.num(bars.diameter);
    return text;
}

// The section b × h to scale, the bars of both faces at their places, the centroid, the point
// of the axial force at ηei from it, and the dimensions.
void sectionSketch(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c) {
    const double b = r.b, h = r.h, a_s = r.a_s;
    // Written as !(b > 0) so that NaN is refused along with zero and negative sizes; infinity is
    // caught by isfinite. The scale and every coordinate below divide by or multiply with these
    // two.
    if (!(b > 0) || !(h > 0) || !std::isfinite(b) || !std::isfinite(h)) {
        html << "<p class=\"na\">截面尺寸无法按比例绘制。</p>";
        return;
    }
    // 300 × 300 units on 49 × 49 mm of paper.
    constexpr double kUnit = 49.0 / 300;
    // The margins hold what is drawn around the section: the h dimension on the left, the bar
    // labels on the right, the compression-side note above, and the b dimension with the
    // tension-side note below. They leave 178 × 218 units for the section itself.
    constexpr double kLeft = 44, kRight = 78, kTop = 28, kBottom = 54;
    constexpr double kRoomW = 300 - kLeft - kRight, kRoomH = 300 - kTop - kBottom;
    // The larger of the two scales is used for both directions, so the section fits and keeps its
    // proportions. For 400 × 600 mm these are 15 and 20, so 1:20, which gives k = 0.306 units per
    // mm and a rectangle of about 122 × 184 units.
    const double scale = std::max(drawingScale(b, kRoomW * kUnit), drawingScale(h, kRoomH * kUnit));
    const double k = 1 / (scale * kUnit);  // units per mm of the section
    const double w = b * k, d = h * k;
    // Centres the rectangle in its room; in the 400 × 600 example its corner comes to about (71.8,
    // 45.2).
    const double ox = kLeft + (kRoomW - w) / 2, oy = kTop + (kRoomH - d) / 2;

    html << "<figure><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 300\" "
            "width=\"49mm\" height=\"49mm\" font-size=\"13\">";
    html << "<rect x=\"";
    html.at(ox) << "\" y=\"";
    html.at(oy) << "\" width=\"";
    html.at(w) << "\" height=\"";
    html.at(d) << "\" fill=\"#e6e6e6\" stroke=\"#111\" stroke-width=\"1.4\"/>";

    // The centroid axis and the axial force, on the side of the compression face (top).
    const double cy = oy + d / 2;
    html << "<line x1=\"";
    html.at(ox - 8) << "\" y1=\"";
    html.at(cy) << "\" x2=\"";
    html.at(ox + w + 8) << "\" y2=\"";
    html.at(cy) << "\" stroke=\"#777\" stroke-width=\".7\" stroke-dasharray=\"8 3 2 3\"/>";

    if (c.bars) {
        const double n = c.bars->count;
        const double dia = c.bars->diameter;
        // Drawn to scale, but with a radius of at least 1.2 units, so that thin bars in a large
        // section remain visible.
        const double radius = std::max(dia * k / 2, 1.2);
        // The outer bars have their centres a_s from the side faces and the rest divide the
        // distance between them: with b = 400, a_s = 40 and 4 bars, 320 / 3 = 106.7 mm. A single
        // bar has no pitch, and the test avoids a division by zero.
        const double pitch = n > 1 ? (b - 2 * a_s) / (n - 1) : 0;
        // Caps the number of circles in each face so that an extreme count cannot swell the page.
        // The pitch still comes from the full count.
        const int drawn = static_cast<int>(std::min(n, 200.0));
        for (const double y : {a_s, h - a_s})
            for (int i = 0; i < drawn; ++i) {
                html << "<circle cx=\"";
                html.at(ox + (a_s + pitch * i) * k) << "\" cy=\"";
                html.at(oy + y * k) << "\" r=\"";
                html.at(radius) << "\" fill=\"#222\"/>";
            }
        const std::string bars = barsText(*c.bars);
        for (const auto& [y, symbol] : {std::pair{a_s, kSvgAsPrime}, std::pair{h - a_s, kSvgAs}}) {
            html << "<text x=\"";
            html.at(ox + w + 8) << "\" y=\"";
            html.at(oy + y * k + 4.5) << "\">" << symbol << " " << bars << "</text>";
        }
    }

    // The moment arm from the centroid in mm, multiplied in double. When it is not finite the mark
    // is left out, while the caption below still prints the figure.
    const double shift = static_cast<double>(r.eta) * static_cast<double>(r.ei);
    if (std::isfinite(shift)) {
        // SVG y grows downwards, so moving towards the compression face at the top means
        // subtracting. In the 400 × 600 example the centroid is at y = 137, and an arm of 500 mm
        // would land at about -16; the mark is then held at 8 and labelled as lying outside the
        // figure.
        double ny = cy - shift * k;
        const bool outside = ny < 8 || ny > 292;
        ny = std::clamp(ny, 8.0, 292.0);
        const double nx = ox + w / 2;
        html << "<g stroke=\"" << kDesignColour << "\" stroke-width=\"1.3\" fill=\"none\">";
        html << "<circle cx=\"";
        html.at(nx) << "\" cy=\"";
        // The path draws a horizontal and a vertical stroke of 8 units through the circle's
        // centre, which makes the ⊕ the caption refers to.
        html.at(ny) << "\" r=\"4\"/><path d=\"M";
        html.at(nx - 4) << ' ';
        html.at(ny) << "h8M";
        html.at(nx) << ' ';
        html.at(ny - 4) << "v8\"/></g>";
        html << "<text x=\"";
        html.at(nx + 7) << "\" y=\"";
        html.at(ny + 3.5) << "\" fill=\"" << kDesignColour << "\">" << kSvgN
                          << (outside ? "（在图外）" : "") << "</text>";
    }

    // Dimension lines: b below, h to the left, with extension lines and slashes at the ends.
    const auto slash = [&](double x, double y) {
        // The stroke runs 6 units right and 6 up from this start, so its middle falls on (x, y),
        // the corner where the dimension and extension lines meet.
        html << "<path d=\"M";
        html.at(x - 3) << ' ';
        html.at(y + 3) << "l6 -6\" stroke=\"#111\" stroke-width=\"1\"/>";
    };
    // All offsets below the section count from here. The lowest text sits 31 units further down,
    // 47 below the section, which is inside the bottom margin of 54; moving either needs that
    // margin checked.
    const double by = oy + d + 16;
    html << "<path d=\"M";
    html.at(ox) << ' ';
    html.at(oy + d + 3) << "V";
    html.at(by + 4) << "M";
    html.at(ox + w) << ' ';
    html.at(oy + d + 3) << "V";
    html.at(by + 4) << "M";
    html.at(ox - 3) << ' ';
    html.at(by) << "H";
    html.at(ox + w + 3) << "\" stroke=\"#111\" stroke-width=\".6\" fill=\"none\"/>";
    slash(ox, by);
    slash(ox + w, by);
    html << "<text x=\"";
    html.at(ox + w / 2) << "\" y=\"";
    html.at(by + 15) << "\" text-anchor=\"middle\"><tspan font-style=\"italic\">b</tspan> = ";
    html.num(r.b) << "</text>";
    const double hx = ox - 16;
    html << "<path d=\"M";
    html.at(ox - 3) << ' ';
    html.at(oy) << "H";
    html.at(hx - 4) << "M";
    html.at(ox - 3) << ' ';
    html.at(oy + d) << "H";
    html.at(hx - 4) << "M";
    html.at(hx) << ' ';
    html.at(oy - 3) << "V";
    html.at(oy + d + 3) << "\" stroke=\"#111\" stroke-width=\".6\" fill=\"none\"/>";
    slash(hx, oy);
    slash(hx, oy + d);
    html << "<text transform=\"translate(";
    html.at(hx - 6) << ' ';
    html.at(oy + d / 2) << ") rotate(-90)\" text-anchor=\"middle\">"
                           "<tspan font-style=\"italic\">h</tspan> = ";
    html.num(r.h) << "</text>";
    html << "<text x=\"";
    html.at(ox) << "\" y=\"";
    html.at(oy - 5) << "\" fill=\"#444\">受压侧</text>";
    html << "<text x=\"150\" y=\"";
    // The printed scale is true on paper only because the SVG is given a width of 49 mm for its
    // 300 units, the ratio kUnit is built from. Changing one means changing the other.
    html.at(by + 31) << "\" text-anchor=\"middle\" fill=\"#444\">受拉侧（比例 1:";
    html.num(scale) << "）</text>";
    html << "</svg><figcaption>⊕ 轴向力作用点，距形心 " << kEta << kEi << " = ";
    html.num(shift) << " mm</figcaption></figure>";
}

struct PlotPoint {
    double m;  // kN·m
    double n;  // kN
};

// The interaction curve of the chosen bars and its marked points, in kN·m and kN.
struct Interaction {
    // The number of equal intervals of x from 0 to h. That makes 73 depths, and the two possible
    // bends of the steel law bring the arrays to kSteps + 3 = 75 places.
    static constexpr int kSteps = 72;
    std::array<PlotPoint, kSteps + 3> curve{};
    // How many entries of curve are in use; the rest stay zero and must not be drawn.
    // interactionOf always fills at least the 73 evenly spaced ones.
    std::size_t count = 0;
    PlotPoint design{};
    bool hasBalanced = false;
    PlotPoint balanced{};
    // Tells whether capacity holds a point. Without an in-plane solution it stays at the origin
    // and is neither drawn nor listed.
    bool hasCapacity = false;
    PlotPoint capacity{};
};

// The curve from pure bending (x → 0) to the fully compressed section (x = h), with a point at
// each bend of the steel law.
std::optional<Interaction> interactionOf(const ColumnDesign& r, const checks::ColumnChecks& c) {
    // No bars were chosen, or a depth is zero, negative or NaN: there is no curve, and section()
    // prints a remark instead. An Interaction in hand therefore implies that c.bars is set, which
    // the diagram's caption relies on.
    if (!c.bars || !(r.h > 0) || !(r.h0 > 0)) return std::nullopt;
    const checks::Section s = checks::sectionOf(r, c.bars->area);
    // Converts the resistance at a depth x from N·mm and N to kN·m and kN. The curve, the balanced
    // point and the capacity all pass through it, so the marks lie on the curve they belong to.
    const auto point = [&](double x) {
        const checks::Resistance res = checks::resistanceAt(s, x);
        return PlotPoint{res.M / 1e6, res.N / 1e3};
    };
    Interaction d;
    std::array<double, Interaction::kSteps + 3> depths{};
    for (int i = 0; i <= Interaction::kSteps; ++i)
        depths[d.count++] = s.h * i / Interaction::kSteps;
    // The two bends lie symmetrically about 0.8. With zeta_b = 0.55 and h0 = 560 they fall at x =
    // 308 and 588, both inside a depth of 600. One outside the section, or exactly at its edge, is
    // not added; one that meets an evenly spaced depth only repeats a point.
    for (const double xi : {s.zeta_b, 1.6 - s.zeta_b})
        if (xi * s.h0 > 0 && xi * s.h0 < s.h) depths[d.count++] = xi * s.h0;
    // The bends were added at the end, and the polyline joins points in array order, so without
    // sorting it would run back across the diagram. Sorting also guarantees that the first entry
    // is x = 0 and the last is x = h, which interactionPoints depends on.
    std::sort(depths.begin(), depths.begin() + static_cast<std::ptrdiff_t>(d.count));
    for (std::size_t i = 0; i < d.count; ++i) d.curve[i] = point(depths[i]);
    d.design = {static_cast<double>(r.N) * r.eta * r.ei / 1e6, r.N / 1e3};
    d.hasBalanced = s.zeta_b > 0 && s.zeta_b * s.h0 <= s.h;
    if (d.hasBalanced) d.balanced = point(s.zeta_b * s.h0);
    d.hasCapacity = c.capacity.has_value();
    // The point is computed afresh from the depth x that the check found, so that its moment is on
    // the same basis as the curve's.
    if (d.hasCapacity) d.capacity = point(c.capacity->x);
    return d;
}

// The N–M interaction diagram of the chosen bars: the capacity curve, its balanced point, the
// design point (N·η·ei, N), the line of the design eccentricity to the capacity on it, and the
// out-of-plane axial capacity.
void interactionDiagram(Html& html, const Interaction& d, const checks::ColumnChecks& c) {
    const auto& curve = d.curve;
    const std::size_t count = d.count;
    const double designM = d.design.m, designN = d.design.n;
    // Both ranges start from zero and the design point, so the axes through zero and the design
    // mark are inside the plot even when the point lies far beyond the curve.
    double m0 = std::min(0.0, designM), m1 = std::max(0.0, designM);
    double n0 = std::min(0.0, designN), n1 = std::max(0.0, designN);
    for (std::size_t i = 0; i < count; ++i) {
        m0 = std::min(m0, curve[i].m);
        m1 = std::max(m1, curve[i].m);
        n0 = std::min(n0, curve[i].n);
        n1 = std::max(n1, curve[i].n);
    }
    if (c.Nu) n1 = std::max(n1, *c.Nu / 1e3);
    // An infinite limit makes the sum infinite or NaN, so one test covers all four. An empty range
    // would leave niceStep without a usable span and the axis mapping with a zero divisor.
    if (!std::isfinite(m0 + m1 + n0 + n1) || !(m1 > m0) || !(n1 > n0)) {
        html << "<p class=\"na\">相关曲线无法绘制。</p>";
        return;
    }
    // The limits are moved outwards to whole steps after a small margin at the top. A largest
    // moment of 396 gives a step of 100, and 396 × 1.04 = 411.8 rounds up to 500; without the
    // margin the curve would all but touch the frame at 400.
    const double mStep = niceStep(m1 - m0, 5), nStep = niceStep(n1 - n0, 6);
    m0 = std::floor(m0 / mStep) * mStep;
    m1 = std::ceil(m1 * 1.04 / mStep) * mStep;
    n0 = std::floor(n0 / nStep) * nStep;
    n1 = std::ceil(n1 * 1.03 / nStep) * nStep;

    // The ticks by count, so that a step too small to move a large value cannot stall them.
    const int mTicks = static_cast<int>(std::lround((m1 - m0) / mStep));
    const int nTicks = static_cast<int>(std::lround((n1 - n0) / nStep));
    // Each axis needs at least one interval, and more than 40 means the step and the range no
    // longer agree. Refusing here also bounds the loops that draw grid and labels.
    if (mTicks < 1 || mTicks > 40 || nTicks < 1 || nTicks > 40) {
        html << "<p class=\"na\">相关曲线无法绘制。</p>";
        return;
    }
    const auto mTick = [&](int i) { return m0 + mStep * i; };
    const auto nTick = [&](int i) { return n0 + nStep * i; };

    // The plot area is 320 × 280 units. The space to its left and below holds tick labels and axis
    // titles, whose fixed positions such as 57, 306 and 326 have to move with these edges.
    constexpr double kL0 = 62, kR0 = 382, kT0 = 12, kB0 = 292;
    const auto px = [&](double m) { return kL0 + (m - m0) / (m1 - m0) * (kR0 - kL0); };
    // Turned over against px because SVG y grows downwards: n0 falls on the bottom edge 292 and n1
    // on the top edge 12.
    const auto py = [&](double n) { return kB0 - (n - n0) / (n1 - n0) * (kB0 - kT0); };

    html << "<figure class=\"nm\"><svg xmlns=\"http://www.w3.org/2000/svg\" "
            "viewBox=\"0 0 400 332\" width=\"81mm\" height=\"67.2mm\" font-size=\"12\">";
    // The grid and its tick labels.
    html << "<g stroke=\"#ddd\" stroke-width=\".6\">";
    // SVG paints in document order, so the grid comes first and the filled region, the curve and
    // the marks cover it.
    for (int i = 0; i <= mTicks; ++i) {
        const double m = mTick(i);
        html << "<line x1=\"";
        html.at(px(m)) << "\" y1=\"";
        html.at(kT0) << "\" x2=\"";
        html.at(px(m)) << "\" y2=\"";
        html.at(kB0) << "\"/>";
    }
    for (int i = 0; i <= nTicks; ++i) {
        const double n = nTick(i);
        html << "<line x1=\"";
        html.at(kL0) << "\" y1=\"";
        html.at(py(n)) << "\" x2=\"";
        html.at(kR0) << "\" y2=\"";
        html.at(py(n)) << "\"/>";
    }
    html << "</g><g fill=\"#333\" font-size=\"11\">";
    for (int i = 0; i <= mTicks; ++i) {
        const double m = mTick(i);
        html << "<text x=\"";
        html.at(px(m)) << "\" y=\"306\" text-anchor=\"middle\">";
        // The limits are whole multiples of the step, so a tick falls on zero, but rounding can
        // leave a tiny remainder or a negative zero. Anything nearer to zero than half a step is
        // printed as plain 0.
        html.num(std::abs(m) < mStep / 2 ? 0.0 : m) << "</text>";
    }
    for (int i = 0; i <= nTicks; ++i) {
        const double n = nTick(i);
        html << "<text x=\"57\" y=\"";
        html.at(py(n) + 4) << "\" text-anchor=\"end\">";
        html.num(std::abs(n) < nStep / 2 ? 0.0 : n) << "</text>";
    }
    html << "</g>";
    // Axes through zero, and the frame.
    html << "<rect x=\"";
    html.at(kL0) << "\" y=\"";
    html.at(kT0) << "\" width=\"";
    html.at(kR0 - kL0) << "\" height=\"";
    html.at(kB0 - kT0) << "\" fill=\"none\" stroke=\"#999\" stroke-width=\".6\"/><path d=\"M";
    html.at(px(0)) << ' ';
    html.at(kT0) << 'V';
    html.at(kB0) << 'M';
    html.at(kL0) << ' ';
    html.at(py(0)) << 'H';
    html.at(kR0) << "\" stroke=\"#111\" stroke-width=\"1\"/>";
    html << "<text x=\"";
    html.at((kL0 + kR0) / 2) << "\" y=\"326\" text-anchor=\"middle\">" << kSvgM
                             << " (kN·m)</text><text transform=\"translate(14 152) rotate(-90)\" "
                                "text-anchor=\"middle\">"
                             << kSvgN << " (kN)</text>";

    // The region the section carries, then its boundary.
    html << "<path d=\"M";
    // The fill starts at the origin, follows the curve and returns to the N axis at the level of
    // its last point before closing. The outline is a separate polyline, so that the closing sides
    // along the axis get no stroke.
    html.at(px(0)) << ' ';
    html.at(py(0));
    for (std::size_t i = 0; i < count; ++i) {
        html << 'L';
        html.at(px(curve[i].m)) << ' ';
        html.at(py(curve[i].n));
    }
    html << "L";
    html.at(px(0)) << ' ';
    html.at(py(curve[count - 1].n)) << "Z\" fill=\"#e8f0fb\" stroke=\"none\"/>";
    html << "<polyline fill=\"none\" stroke=\"" << kCurveColour
         << "\" stroke-width=\"1.8\" points=\"";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) html << ' ';
        html.at(px(curve[i].m)) << ',';
        html.at(py(curve[i].n));
    }
    html << "\"/>";

    // A label beside a point, kept inside the plot.
    const auto label = [&](double x, double y, std::string_view colour, auto&& body) {
        // Points in the right part of the plot get their label on the left, ending at the point,
        // so that the text does not run over the frame at 382. The height is clamped too, so a
        // label near an edge may sit a little away from its point.
        const bool left = x > 290;
        html << "<text x=\"";
        html.at(left ? x - 7 : x + 7) << "\" y=\"";
        html.at(std::clamp(y, 24.0, 286.0))
            << "\" fill=\"" << colour << "\"" << (left ? " text-anchor=\"end\"" : "") << ">";
        body();
        html << "</text>";
    };

    // The limits above already took this value in, so the line falls inside the frame.
    if (c.Nu && *c.Nu / 1e3 <= n1) {
        const double y = py(*c.Nu / 1e3);
        html << "<line x1=\"";
        html.at(kL0) << "\" y1=\"";
        html.at(y) << "\" x2=\"";
        html.at(kR0) << "\" y2=\"";
        html.at(y) << "\" stroke=\"#555\" stroke-width=\"1\" stroke-dasharray=\"6 3\"/>";
        html << "<text x=\"";
        html.at(kR0 - 4) << "\" y=\"";
        html.at(y - 3) << "\" text-anchor=\"end\" fill=\"#555\" font-size=\"11\">平面外 " << kSvgNu
                       << "</text>";
    }

    // The line of the design eccentricity, from the origin through the design point to the
    // capacity on it.
    const PlotPoint reach = d.hasCapacity && d.capacity.n > designN ? d.capacity : d.design;
    html << "<line x1=\"";
    html.at(px(0)) << "\" y1=\"";
    html.at(py(0)) << "\" x2=\"";
    html.at(px(reach.m)) << "\" y2=\"";
    html.at(py(reach.n)) << "\" stroke=\"#777\" stroke-width=\".9\" stroke-dasharray=\"3 3\"/>";

    if (d.hasBalanced) {
        const double x = px(d.balanced.m), y = py(d.balanced.n);
        html << "<circle cx=\"";
        html.at(x) << "\" cy=\"";
        html.at(y) << "\" r=\"3.4\" fill=\"" << kCurveColour << "\"/>";
        label(x, y + 4, kCurveColour, [&] { html << "界限点"; });
    }
    // The capacity and the design point lie on one line from the origin; the capacity's label
    // goes above it, the design point's below.
    if (d.hasCapacity) {
        const double x = px(d.capacity.m), y = py(d.capacity.n);
        html << "<circle cx=\"";
        html.at(x) << "\" cy=\"";
        html.at(y) << "\" r=\"3.6\" fill=\"#fff\" stroke=\"" << kCurveColour
                   << "\" stroke-width=\"1.5\"/>";
        // The label's content is passed as a function because it mixes markup and numbers, and is
        // written between the opening and closing tags that label() puts out.
        label(x, y - 6, kCurveColour, [&] {
            html << kSvgNu << " = ";
            html.num(d.capacity.n) << " kN";
        });
    }
    {
        // Drawn last, so the design mark stays visible where it falls on the capacity circle or
        // the curve.
        const double x = px(designM), y = py(designN);
        html << "<rect x=\"";
        html.at(x - 3.2) << "\" y=\"";
        html.at(y - 3.2) << "\" width=\"6.4\" height=\"6.4\" fill=\"" << kDesignColour << "\"/>";
        label(x, y + 13, kDesignColour, [&] { html << "设计点"; });
    }
    html << "</svg><figcaption><span style=\"color:" << kCurveColour << "\">——</span> 每侧 "
         << barsText(*c.bars) << " 的承载力（弯矩对形心）；● 界限点 " << kXi << " = " << kZetaB
         << "；<span style=\"color:" << kDesignColour << "\">■</span> 设计点 (" << kN << kEta << kEi
         << ", " << kN << ")；○ 沿设计偏心距的承载力；- - 平面外 " << kNu
         << "</figcaption></figure>";
}

// The curve's points an engineer reads off, as figures.
void interactionPoints(Html& html, const Interaction& d, const checks::ColumnChecks& c) {
    struct Column {
        // Held as a string because the last name is put together from text and a symbol. The names
        // are markup and are written unescaped.
        std::string name;
        PlotPoint p;
    };
    std::vector<Column> columns;
    // Depends on the order of curve: the first point is x = 0 and the last used one is x = h. The
    // balanced and capacity points appear only when they exist.
    columns.push_back({"纯弯", d.curve[0]});
    if (d.hasBalanced) columns.push_back({"界限点", d.balanced});
    columns.push_back({"全截面受压", d.curve[d.count - 1]});
    columns.push_back({"设计点", d.design});
    if (d.hasCapacity) columns.push_back({"承载力点", d.capacity});
    // The out-of-plane capacity is purely axial, so it is listed with zero moment.
    if (c.Nu) columns.push_back({"平面外 " + std::string(kNu), PlotPoint{0, *c.Nu / 1e3}});
    html << "<h3>曲线上的点</h3><table class=\"points\"><tr><th></th><th>" << kM
         << "<br>kN·m</th><th>" << kN << "<br>kN</th></tr>";
    for (const Column& column : columns) {
        html << "<tr><td class=\"s\">" << column.name << "</td><td class=\"n\">";
        html.num(column.p.m) << "</td><td class=\"n\">";
        html.num(column.p.n) << "</td></tr>";
    }
    html << "</table>";
}

// ---- tables ---------------------------------------------------------------------------------

// The eleven inputs in two halves side by side: each as typed with its unit, and in working units.
// The seismic grade, when the schedule gives one, fills the place after the last input.
void inputsTable(Html& html, const SheetRow& row, bool working, const std::string_view* grade) {
    // Eleven inputs give 6 rows, with input i on the left and i + 6 on the right. The last row
    // pairs index 5 with index 11, which is no input: that is the place taken by the grade, or by
    // four empty cells when the schedule has no such column.
    constexpr std::size_t kHalf = (kInputCount + 1) / 2;
    const auto cells = [&](std::size_t i) {
        if (i >= kInputCount && grade) {
            html << "<td></td><td class=\"s\">抗震等级</td><td class=\"n\">";
            if (grade->empty())
                html << "<span class=\"na\">（空）</span>";
            else
                html.text(*grade);
            html << "</td><td class=\"n\">";
            // Three outcomes: with checks, the grade's name or the remark that the axial ratio is
            // not limited; with a wrong grade, the message; and with neither, as after an
            // interrupted calculation, the cell stays empty.
            if (row.checks)
                html << (row.checks->seismicGrade ? gradeName(*row.checks->seismicGrade)
                                                  : "不限轴压比");
            else if (row.gradeWrong)
                html << "<span class=\"ng\">应为 1 至 4 或空</span>";
            html << "</td>";
            return;
        }
        if (i >= kInputCount) {
            html << "<td></td><td></td><td></td><td></td>";
            return;
        }
        const InputShown& in = kInputShown[i];
        html << "<td>" << in.symbol << "</td><td class=\"s\">" << in.name
             << "</td><td class=\"n\">";
        if (row.texts[i].empty())
            html << "<span class=\"na\">（空）</span>";
        else
            html.text(row.texts[i]) << ' ' << in.typedUnit;
        html << "</td><td class=\"n\">";
        // False for a row whose calculation was interrupted, when the record's values are not
        // shown. The column stays, so the table keeps its shape.
        if (working) html.num(row.record.*in.field) << ' ' << in.workingUnit;
        html << "</td>";
    };
    html << "<table class=\"inputs\"><tr><th>符号</th><th>名称</th><th>输入值</th><th>计算值</th>"
            "<th>符号</th><th>名称</th><th>输入值</th><th>计算值</th></tr>";
    for (std::size_t i = 0; i < kHalf; ++i) {
        html << "<tr>";
        cells(i);
        cells(i + kHalf);
        html << "</tr>";
    }
    html << "</table>";
}

// One step of the chain: its symbol and name, the formula, the figures put into it, the value and
// its unit. The formula and the figures are markup.
void chainRow(Html& html, std::string_view symbol, std::string_view name,
              const std::string& formula, const std::string& figures, std::optional<float> value,
              std::string_view unit) {
    // Figures that put numbers into the formula follow it; a remark on a branch follows a
    // comma.
    const bool substituted = figures.starts_with("=");
    html << "<tr><td class=\"f\">" << symbol << "</td><td class=\"s\">" << name << "</td><td>"
         << formula << (substituted ? " " : "，") << figures << "</td><td class=\"n\">";
    // Without a value the result cell is left empty.
    if (value) html.num(*value);
    html << "</td><td>" << unit << "</td></tr>";
}

// Shows the calculation from the record it left behind: results come from r, and only quantities
// the record does not keep, such as h0/30 or the first ζ, are formed again here. Each step fills
// the two strings through f and g and hands them to chainRow.
void chainTable(Html& html, const ColumnDesign& r, DesignCase designCase) {
    std::string formula, figures;
    Html f(formula), g(figures);
    // Must come before each step, since f and g append to these same two strings; without it a row
    // would begin with the text of the row before.
    const auto reset = [&] {
        formula.clear();
        figures.clear();
    };
    html << "<table class=\"chain\"><tr><th>符号</th><th>名称</th><th>公式与代入数值</th>"
            "<th>结果</th><th>单位</th></tr>";

    reset();
    f << kH0 << " = " << kH << " − " << kAlphaS;
    g << "= ";
    g.num(r.h) << " − ";
    g.num(r.a_s);
    chainRow(html, kH0, "截面有效高度", formula, figures, r.h0, "mm");

    reset();
    f << kE0 << " = " << kM << " / " << kN;
    g << "= ";
    g.num(r.M) << " / ";
    g.num(r.N);
    chainRow(html, kE0, "荷载偏心距", formula, figures, r.e0, "mm");

    reset();
    // Rounded to single before it is both compared and printed, so the figure and the remark
    // agree. For h0 = 560 it is 18.67 and the note says 20 is taken; for h0 = 760 it is 25.33.
    const float q = static_cast<float>(static_cast<double>(r.h0) / 30);
    f << kEa << " = max(20, " << kH0 << "/30)";
    g << kH0 << "/30 = ";
    g.num(q) << (q > 20 ? " &gt; 20" : " ≤ 20，取 20");
    chainRow(html, kEa, "附加偏心距", formula, figures, r.ea, "mm");

    reset();
    f << kEi << " = " << kE0 << " + " << kEa;
    g << "= ";
    g.num(r.e0) << " + ";
    g.num(r.ea);
    chainRow(html, kEi, "初始偏心距", formula, figures, r.ei, "mm");

    reset();
    // Formed before the limit of 1 is applied, only to decide whether to mention it. With ei = 200
    // and h0 = 560 it is 0.964 + 0.2 = 1.164, so the remark is added; with ei = 100 it is 0.682
    // and the formula stands alone.
    const double t = static_cast<double>(r.ei) * 2.7 / r.h0 + 0.2;
    f << kZeta1 << " = 0.2 + 2.7 " << kEi << "/" << kH0 << " ≤ 1";
    g << "= 0.2 + 2.7 × ";
    g.num(r.ei) << " / ";
    g.num(r.h0) << (t > 1 ? " &gt; 1，取 1" : "");
    chainRow(html, kZeta1, "曲率修正系数", formula, figures, r.zeta1, "");

    const double p = static_cast<double>(r.L) / r.h;
    // The same single-precision ratio is printed and compared with both 15 and 8. L = 6000 and h =
    // 500 give 12: the slenderness factor is then shown as taken as 1, while the magnification
    // factor below is shown worked out. At 7.5 both are shown as 1.
    const float ratio = static_cast<float>(p);
    reset();
    f << kL << "/" << kH << " ≥ 15 时 " << kZeta2 << " = 1.15 − 0.01 " << kL << "/" << kH;
    g << kL << "/" << kH << " = ";
    g.num(ratio);
    if (ratio < 15) {
        g << " &lt; 15，取 1";
    } else {
        g << "，= 1.15 − 0.01 × ";
        g.num(r.L) << " / ";
        g.num(r.h);
    }
    chainRow(html, kZeta2, "长细比修正系数", formula, figures, r.zeta2, "");

    reset();
    f << kL << "/" << kH << " ≥ 8 时 " << kEta << " = 1 + (" << kL << "/" << kH << ")² " << kZeta1
      << kZeta2 << kH0 << " / (1400 " << kEi << ")";
    if (ratio < 8) {
        g << kL << "/" << kH << " = ";
        g.num(ratio) << " &lt; 8，取 1";
    } else {
        g << "= 1 + (";
        g.num(r.L) << "/";
        g.num(r.h) << ")² × ";
        g.num(r.zeta1) << " × ";
        g.num(r.zeta2) << " × ";
        g.num(r.h0) << " / (1400 × ";
        g.num(r.ei) << ")";
    }
    chainRow(html, kEta, "偏心距增大系数", formula, figures, r.eta, "");

    reset();
    f << kE << " = " << kEta << kEi << " + " << kH << "/2 − " << kAlphaS;
    g << "= ";
    g.num(r.eta) << " × ";
    g.num(r.ei) << " + ";
    g.num(r.h) << "/2 − ";
    g.num(r.a_s);
    chainRow(html, kE, "轴力至受拉筋合力点距离", formula, figures, r.e, "mm");

    // The first ζ, which the small-eccentricity case replaces in the record, formed as the
    // calculation forms it.
    const float zeta0 =
        static_cast<float>(static_cast<double>(r.N) / ((static_cast<double>(r.b) * r.fc) * r.h0));
    reset();
    f << kZeta << " = " << kN << " / (" << kFc << kB << kH0 << ")";
    g << "= ";
    g.num(r.N) << " / (";
    g.num(r.fc) << " × ";
    g.num(r.b) << " × ";
    g.num(r.h0) << ")";
    chainRow(html, kZeta, "相对受压区高度", formula, figures, zeta0, "");

    reset();
    // The figures follow the case the calculation reports and do not decide it again. In the other
    // two cases ζ reached its limit and N is compared with Nb: the small-eccentricity case shows
    // Nb ≤ N, the remaining one Nb > N, treated as large eccentricity.
    if (designCase == DesignCase::Large) {
        f << kZeta << " &lt; " << kZetaB;
        g.num(zeta0) << " &lt; ";
        g.num(r.zeta_b) << "：大偏心受压";
    } else {
        f << kZeta << " ≥ " << kZetaB << " 时比较 " << kN << " 与 " << kNb << " = " << kFc << kB
          << kH0 << kZetaB;
        g.num(zeta0) << " ≥ ";
        g.num(r.zeta_b) << "，" << kNb << " = ";
        g.num(r.Nb) << (designCase == DesignCase::Small ? " ≤ " : " &gt; ");
        g.num(r.N) << (designCase == DesignCase::Small ? "：小偏心受压" : "：按大偏心受压");
    }
    // Written without chainRow because this step has a conclusion and no value, so the text spans
    // the last three columns.
    html << "<tr><td class=\"f\">判别</td><td class=\"s\">偏心受压类型</td><td colspan=\"3\">"
         << formula << "：" << figures << "</td></tr>";

    // Only here does r.zeta hold a second value, worked out by this longer formula. The steel area
    // below substitutes r.zeta in every case, so it shows the value that was really used.
    if (designCase == DesignCase::Small) {
        reset();
        f << kZeta << " = " << kZetaB << " + (" << kN << " − " << kFc << kB << kH0 << kZetaB
          << ") / ((" << kN << kE << " − 0.45 " << kFc << kB << kH0 << "²) / ((0.8 − " << kZetaB
          << ")(" << kH0 << " − " << kAlphaS << ")) + " << kFc << kB << kH0 << ")";
        g << "= ";
        g.num(r.zeta_b) << " + (";
        g.num(r.N) << " − ";
        g.num(r.fc) << " × ";
        g.num(r.b) << " × ";
        g.num(r.h0) << " × ";
        g.num(r.zeta_b) << ") / ((";
        g.num(r.N) << " × ";
        g.num(r.e) << " − 0.45 × ";
        g.num(r.fc) << " × ";
        g.num(r.b) << " × ";
        g.num(r.h0) << "²) / ((0.8 − ";
        g.num(r.zeta_b) << ") × (";
        g.num(r.h0) << " − ";
        g.num(r.a_s) << ")) + ";
        g.num(r.fc) << " × ";
        g.num(r.b) << " × ";
        g.num(r.h0) << ")";
        chainRow(html, kZeta, "小偏心相对受压区高度", formula, figures, r.zeta, "");
    }

    reset();
    f << kAs << " = " << kAsPrime << " = (" << kN << kE << " − " << kFc << kB << kH0 << "² "
      << kZeta << "(1 − 0.5" << kZeta << ")) / (" << kFy << "(" << kH0 << " − " << kAlphaS << "))";
    g << "= (";
    g.num(r.N) << " × ";
    g.num(r.e) << " − ";
    g.num(r.fc) << " × ";
    g.num(r.b) << " × ";
    g.num(r.h0) << "² × ";
    g.num(r.zeta) << " × (1 − 0.5 × ";
    g.num(r.zeta) << ")) / (";
    g.num(r.fy) << " × (";
    g.num(r.h0) << " − ";
    g.num(r.a_s) << "))";
    chainRow(html, kAs, "每侧所需纵筋面积", formula, figures, r.As, "mm²");
    html << "</table>";
}

// The empty state is a third answer: the rule does not apply or could not be worked out, and a
// dash is shown in place of a pass or a failure.
void verdict(Html& html, std::optional<bool> passes) {
    if (!passes)
        html << "<td class=\"na\">—</td>";
    else if (*passes)
        html << "<td class=\"ok\">满足</td>";
    else
        html << "<td class=\"ng\">不满足</td>";
}

void checksTable(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c) {
    using checks::Failure;
    // The figures printed in the table. The verdicts do not compare them but ask c.fails(), so
    // rounding in the display cannot turn a conclusion round.
    const checks::CheckFigures f = checks::figures(c);
    html << "<table class=\"checks\"><tr><th>验算项目</th><th>条文</th><th>规定</th><th>计算</th>"
            "<th>结论</th></tr>";

    html << "<tr><td>最小配筋</td><td class=\"c\">8.5.1</td><td>" << kAsMin << " = max(0.2% " << kA
         << ", " << kRho << "<sub>min</sub>" << kA << "/2)，" << kRho << "<sub>min</sub> = ";
    html.num(c.rhoMin * 100) << "%</td><td>" << kA << " = ";
    html.num(c.area) << " mm²，" << kAsMin << " = ";
    html.num(f.As_min) << " mm²；" << kAsReq << " = max(" << kAs << ", " << kAsMin << ") = ";
    html.num(f.As_req) << " mm²（"
                       << (c.governs == checks::Governs::As ? "计算控制" : "最小配筋控制")
                       << "）</td>";
    // The minimum only sets the area required, which the bar choice in the next row has to meet,
    // so there is nothing to pass or fail here.
    verdict(html, std::nullopt);
    html << "</tr>";

    html << "<tr><td>纵筋选择（每侧一排）</td><td class=\"c\">9.3.1</td><td>"
            "沿 "
         << kB << " 边 " << kAlphaS << " 至 " << kB << " − " << kAlphaS
         << " 均布，净距 50 ≤ <i>s</i> − <i>d</i> ≤ 300 mm，面积最小者</td><td>";
    // The provided area is read without a test of its own, so it must be present whenever bars
    // are. The same holds for the ratio in the next row, where the single-precision figure and the
    // percentage come from f and c.
    if (c.bars) {
        html << barsText(*c.bars) << "，" << kAsProv << " = ";
        html.num(*f.As_provided) << " mm² ≥ " << kAsReq << "，净距 ";
        html.num(c.bars->clearSpacing) << " mm";
    } else {
        html << "bars do not fit in one layer（一排内无可行配筋）";
    }
    html << "</td>";
    verdict(html, !c.fails(Failure::BarsDoNotFit));
    html << "</tr>";

    html << "<tr><td>全部纵筋配筋率</td><td class=\"c\">9.3.1</td><td>" << kRho << " = 2" << kAsProv
         << "/" << kA << " ≤ 5%</td><td>";
    if (f.rho) {
        html << kRho << " = ";
        html.num(*f.rho) << "（";
        html.percent(*c.rho) << "）";
    }
    html << "</td>";
    verdict(html, c.rho ? std::optional<bool>(!c.fails(Failure::SteelRatio)) : std::nullopt);
    html << "</tr>";

    html << "<tr><td>轴压比</td><td class=\"c\">11.4.16</td><td>" << kMuN << " = " << kN << "/("
         << kFc << kA << ")";
    // A limit exists only together with a grade, whose name is read here unchecked. Without a
    // limit the ratio is still printed, but the verdict is a dash.
    if (c.muLimit) {
        html << " ≤ ";
        html.num(*c.muLimit) << "（抗震等级" << gradeName(*c.seismicGrade) << "，框架柱）";
    } else {
        html << "，未给抗震等级，不限";
    }
    html << "</td><td>" << kMuN << " = ";
    html.num(f.mu_N) << "</td>";
    verdict(html, c.muLimit ? std::optional<bool>(!c.fails(Failure::AxialRatio)) : std::nullopt);
    html << "</tr>";

    html << "<tr><td>稳定系数</td><td class=\"c\">6.2.15</td><td>" << kL << "/" << kB
         << " 查表，线性插值；" << kL << "/" << kB << " ≤ 50</td><td>" << kL << "/" << kB << " = ";
    html.num(c.slenderness);
    if (f.phi) {
        html << "，" << kPhi << " = ";
        html.num(*f.phi);
    } else {
        html << "，超出表的范围";
    }
    html << "</td>";
    verdict(html, !c.fails(Failure::Slenderness));
    html << "</tr>";

    html << "<tr><td>平面外轴心受压承载力</td><td class=\"c\">6.2.15</td><td>" << kNu << " = 0.9"
         << kPhi << "(" << kFc << kA << "′ + " << kFy << "·2" << kAsProv << ") ≥ " << kN << "；"
         << kRho << " &gt; 3% 时 " << kA << "′ = " << kA << " − 2" << kAsProv << "</td><td>";
    if (f.Nu) {
        html << kNu << " = ";
        // The sign is taken from the same failure flag as the verdict, so the line and its
        // conclusion cannot contradict each other even when both figures print alike.
        html.num(*f.Nu) << " N " << (c.fails(Failure::OutOfPlane) ? "&lt;" : "≥") << " " << kN
                        << " = ";
        html.num(r.N) << " N";
    }
    html << "</td>";
    verdict(html, c.Nu ? std::optional<bool>(!c.fails(Failure::OutOfPlane)) : std::nullopt);
    html << "</tr>";

    html << "<tr><td>平面内偏心受压承载力</td><td class=\"c\">6.2.17<br>6.2.8</td><td>" << kAs
         << " = " << kAsPrime << " = " << kAsProv << "，" << kNu << "(" << kXi << ")·" << kE
         << " = " << kFc << kB << kX << "(" << kH0 << " − " << kX << "/2) + " << kFy << kAsPrime
         << "(" << kH0 << " − " << kAlphaS << ")，" << kNu << "/" << kN << " ≥ 1</td><td>";
    if (c.capacity) {
        html << kXi << " = ";
        html.num(c.capacity->xi) << "，" << kX << " = ";
        html.num(c.capacity->x) << " mm，" << kNu << " = ";
        html.num(c.capacity->Nu) << " N，" << kNu << "/" << kN << " = ";
        html.num(*f.capacityRatio);
    } else if (c.fails(Failure::NoBalance)) {
        html << "0 &lt; " << kX << " ≤ " << kH << " 内无平衡解";
    }
    html << "</td>";
    // A solution is judged by the in-plane check; no equilibrium within the section counts as a
    // failure; and when neither applies, the check was not carried out and the cell shows a dash.
    verdict(html, c.capacity                    ? std::optional<bool>(!c.fails(Failure::InPlane))
                  : c.fails(Failure::NoBalance) ? std::optional<bool>(false)
                                                : std::nullopt);
    html << "</tr>";

    html << "<tr><th colspan=\"2\">结论</th><td colspan=\"3\" class=\"" << (c.ok() ? "ok" : "ng")
         << "\">" << (c.ok() ? "全部满足（ok）" : "不满足：");
    if (!c.ok()) html.text(checks::checkText(c));
    html << "</td></tr></table>";
}

std::string_view caseName(DesignCase designCase) {
    switch (designCase) {
        case DesignCase::Large:
            return "大偏心受压";
        case DesignCase::LargeAfterCheck:
            return "大偏心受压（经 Nb 复核）";
        case DesignCase::Small:
            // Leaves the switch for the return below, so that the function returns a name on every
            // path.
            break;
    }
    return "小偏心受压";
}

}  // namespace

// Opens two files because the summary heads the page but is complete only after the last row.
// Summary rows go to the sheet as they come, the sections to a scratch file beside it, and
// finish() joins them, so no row has to be kept in memory.
SheetWriter::SheetWriter(const sys::Argument& path) {
    const int fd = sys::openForWriting(path);
    if (fd < 0) throw SheetError(path.text + ": " + std::strerror(errno));
    // The descriptor gets its owner before the scratch file is opened. If that fails, the
    // exception destroys m_sheet, which closes the file.
    m_sheet = std::make_unique<Output>(fd, path.text);
    const int scratch = sys::openScratchBeside(path);
    if (scratch < 0) throw SheetError(path.text + " (its scratch file): " + std::strerror(errno));
    m_sections = std::make_unique<Output>(scratch, "the scratch file beside " + path.text);
}

// Defined here because Output is a complete type only in this file, and the unique pointers need
// that to delete it. Without finish() the files are closed as they are, with buffered bytes lost.
SheetWriter::~SheetWriter() = default;

// Has to run once, before the first row(): it sets the carried columns and the grade's field that
// rows read, and writes the page head with the summary table left open for summaryRow to add to.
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
    html << kHead;
    html << "<header><h1>柱子计算书</h1><p class=\"sub\">对称配筋矩形截面偏心受压柱的纵向钢筋"
            "计算与验算 · Korvane 柱子配筋计算 版本 1.00</p><p>柱表：";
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

void SheetWriter::row(const SheetRow& row) {
    // Each row is counted once: interrupted, passed or failed. A row without checks because its
    // grade was wrong counts as failed. The three counts add up to m_rows in the closing line.
    ++m_rows;
    if (row.outcome.fault)
        ++m_faulted;
    else if (row.checks && row.checks->ok())
        ++m_passed;
    else
        ++m_failed;
    // Both calls reuse m_text, and each clears it first and writes it out before returning. They
    // go to different files, so the section does not interrupt the summary table.
    summaryRow(row);
    section(row);
}

void SheetWriter::summaryRow(const SheetRow& row) {
    m_text.clear();
    Html html(m_text);
    // Must match the id that section() gives the row's section, or the links in the summary lead
    // nowhere.
    const std::string anchor = "#r" + std::to_string(row.number);
    html << "<tr><td class=\"n\"><a href=\"" << anchor << "\">";
    html.whole(row.number) << "</a></td>";
    // The same limit of two as in the heading, so the cells stay under their column titles.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, m_carried.size()); ++i) {
        html << "<td><a href=\"" << anchor << "\">";
        html.text(row.fields[m_carried[i]]) << "</a></td>";
    }
    html << "<td class=\"n\">";
    // The first two texts are N and M, as the checked input order has them, and they are shown as
    // typed, in the kN and kN·m of the heading.
    html.text(row.texts[0]) << "</td><td class=\"n\">";
    html.text(row.texts[1]) << "</td>";
    // An interrupted row has no steel area or bars to show. Two empty cells keep its message in
    // the last column.
    if (row.outcome.fault) {
        html << "<td></td><td></td><td class=\"ng\">计算中断：";
        html.text(describe(*row.outcome.fault)) << "</td></tr>\n";
    } else {
        html << "<td class=\"n\">";
        html.num(row.record.As) << "</td><td>";
        if (row.checks && row.checks->bars) html << barsText(*row.checks->bars);
        html << "</td>";
        if (!row.checks)
            html << "<td class=\"ng\">seismic_grade must be 1 to 4 or empty</td></tr>\n";
        else if (row.checks->ok())
            html << "<td class=\"ok\">ok</td></tr>\n";
        else {
            html << "<td class=\"ng\">";
            html.text(checks::checkText(*row.checks)) << "</td></tr>\n";
        }
    }
    m_sheet->write(m_text);
}

void SheetWriter::section(const SheetRow& row) {
    m_text.clear();
    Html html(m_text);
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
    // Null when the schedule has no grade column, which the comparison with the field count
    // detects. Otherwise it points into the row's own fields, so it is good only for the duration
    // of this call.
    const std::string_view* grade =
        m_gradeField < row.fields.size() ? &row.fields[m_gradeField] : nullptr;

    if (row.outcome.fault) {
        // Only the inputs as typed are shown, since the working values and everything derived from
        // them may be unfinished. The section is closed and written here, and the rest of the
        // function is skipped.
        html << "<h3>一、输入数据</h3>";
        inputsTable(html, row, false, grade);
        html << "<div class=\"fault\">计算中断，无计算结果与验算：";
        html.text(describe(*row.outcome.fault)) << "</div></section>\n";
        m_sections->write(m_text);
        return;
    }

    const ColumnDesign& r = row.record;
    html << "<h3>一、输入数据</h3>";
    inputsTable(html, row, true, grade);
    html << "<h3>二、偏心距与配筋计算（" << caseName(row.outcome.designCase) << "）</h3>";
    chainTable(html, r, row.outcome.designCase);

    // Stands in for the checks of a row whose grade was wrong. The sketch can then still show the
    // section and the axial force, while the missing bars leave out the bar circles, the diagram
    // and the table of points.
    static const checks::ColumnChecks kNoChecks{};
    const checks::ColumnChecks& c = row.checks ? *row.checks : kNoChecks;
    if (row.checks) {
        html << "<h3>三、构造与承载力验算</h3>";
        checksTable(html, r, c);
    } else {
        html << "<h3>三、构造与承载力验算</h3><div class=\"fault\">seismic_grade must be 1 to 4 "
                "or empty（抗震等级应为 1 至 4 或空），本行未验算。</div>";
    }
    // Worked out once and shared by the diagram and the table beside it, so that both show the
    // same points.
    const std::optional<Interaction> interaction = interactionOf(r, c);
    html << "<div class=\"two\"><div class=\"sketch\"><h3>四、截面配筋示意</h3>";
    sectionSketch(html, r, c);
    html << "</div><div class=\"nm\"><h3>五、<i>N</i>–<i>M</i> 相关曲线</h3>";
    if (interaction)
        interactionDiagram(html, *interaction, c);
    else
        html << "<p class=\"na\">" << (row.checks ? "一排内无可行配筋，" : "未验算，")
             << "无相关曲线。</p>";
    html << "</div><div>";
    if (interaction) interactionPoints(html, *interaction, c);
    html << "</div></div></section>\n";
    m_sections->write(m_text);
}

// Must be the last call: it closes the summary table, adds the counts and the sections, and closes
// both files, after which no row can be written. A failure text means the schedule broke off, and
// the rows before it stay in the sheet.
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
    // Comes after the summary and before the closing tags, which gives the page its order. The
    // sections stand in the scratch file in the order in which the rows arrived.
    m_sheet->append(*m_sections);
    m_sheet->write("</body>\n</html>\n");
    // Closed explicitly so that a late write error is thrown as a SheetError; the destructor would
    // ignore it. The scratch file has been copied by now, so it can go first.
    m_sections->close();
    m_sheet->close();
}

}  // namespace korvane::batch
