#include "main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTime>
#include <algorithm>
#include <limits>
#include <string>

#include "calculation.h"
#include "caption_fit.h"
#include "command_button.h"
#include "picture_box.h"
#include "surface_text.h"
#include "time_text.h"
#include "window_layout.h"

using namespace Qt::Literals::StringLiterals;

namespace korvane {

namespace {

QString indexed(const QString& array, std::size_t index) {
    return u"%1(%2)"_s.arg(array).arg(index);
}

QString text(const char16_t* caption) {
    return QString::fromUtf16(caption);
}

// Labels are part of the window surface: opaque in the window's colour, wrapping a caption that
// is too wide, in a font fitted to the place so that no line is cut off. Inside the frame they
// show the frame's own panel instead, which some styles shade differently from the window.
QLabel* makeLabel(QWidget* container, const QString& name, layout::Place place,
                  const QString& caption) {
    auto* label = new QLabel(caption, container);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAutoFillBackground(!qobject_cast<QGroupBox*>(container));
    label->setGeometry(layout::pixels(place));
    fitCaption(label, label->font());
    return label;
}

// The results file as the note names it, the way the system's users write paths: on Unix a file in
// the home folder under "~/"; Windows has no such shorthand, so there the note gives the whole path
// with its drive, exactly as the report command opens it.
QString noteLocation(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path);
#else
    const QString home = QDir::homePath() + u'/';
    return path.startsWith(home) ? u"~/"_s + path.mid(home.size()) : path;
#endif
}

QLineEdit* makeBox(QWidget* container, const QString& name, layout::Place place,
                   std::string_view initial) {
    auto* box =
        new QLineEdit(QString::fromUtf8(initial.data(), qsizetype(initial.size())), container);
    box->setObjectName(name);
    box->setGeometry(layout::pixels(place));
    // The boxes take text of any length; the toolkit would otherwise cut a paste at 32767.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

CommandButton* makeButton(QWidget* container, const QString& name, layout::Place place,
                          const char16_t* caption) {
    auto* button = new CommandButton(text(caption), container);
    button->setObjectName(name);
    button->setGeometry(layout::pixels(place));
    return button;
}

// 华文彩云 comes with the Chinese office suites on Windows; elsewhere the first Chinese face that
// is installed stands in for it.
QFont bannerFont() {
    QFont font;
    font.setFamilies({u"华文彩云"_s, u"STCaiyun"_s, u"Noto Sans CJK SC"_s, u"Source Han Sans SC"_s,
                      u"WenQuanYi Micro Hei"_s, u"Microsoft YaHei"_s, u"SimHei"_s});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(18);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Every input has its box, and every constant beside the frame is an input.
static_assert(layout::kFrameInputs <= layout::kT.size());
static_assert(layout::kFrameInputs + layout::kText1.size() == kInputCount);

}  // namespace

MainWindow::MainWindow(QString resultsPath, ErrorReporter reportError, QWidget* parent)
    : QMainWindow(parent),
      m_resultsPath(std::move(resultsPath)),
      m_reportError(std::move(reportError)) {
    setObjectName(u"pravel"_s);
    setWindowTitle(u"Korvane"_s);
    // The desktop's face at the size the fixed places were designed for (9 points at 96 dots per
    // inch, 12 pixels), whatever size the desktop asks for.
    QFont designed = font();
    designed.setPointSize(9);
    setFont(designed);
    setWindowIcon(QIcon(u":/korvane/korvane.png"_s));
    createWidgets();
    createMenus();
    createConnections();
    createTabChain();
    resize(layout::pixels(layout::kClientArea).width(),
           layout::pixels(layout::kClientArea).height() + menuBar()->sizeHint().height());
    m_T[8]->setFocus();
}

void MainWindow::createWidgets() {
    auto* surface = new QWidget(this);
    surface->setObjectName(u"clientArea"_s);
    setCentralWidget(surface);

    // Creation order is stacking order: labels lowest, then the written text, then the rest.
    createLabels(surface);
    m_surfaceText = new SurfaceText(surface);
    // The written text covers the whole client area whatever its size, being the surface itself
    // rather than a control; the controls keep the places they were given.
    auto* fill = new QGridLayout(surface);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_surfaceText, 0, 0);

    createInputFrame(surface);
    createConstants(surface);
    createPictureAndCommands(surface);
}

void MainWindow::createLabels(QWidget* surface) {
    m_Label2 = makeLabel(surface, u"Label2"_s, layout::kLabel2, {});
    m_Label3 = makeLabel(surface, u"Label3"_s, layout::kLabel3, {});
    for (std::size_t i = 0; i < m_Lab.size(); ++i)
        m_Lab[i] = makeLabel(surface, indexed(u"Lab"_s, i), layout::kLab[i],
                             text(layout::kLabCaptions[i]));
    for (std::size_t i = 0; i < m_Label1.size(); ++i)
        m_Label1[i] = makeLabel(surface, indexed(u"Label1"_s, i), layout::kLabel1[i], {});

    // The note names the file where the report command really writes it.
    m_Label4 = makeLabel(
        surface, u"Label4"_s, layout::kLabel4,
        text(layout::kNoteBeforePath) + noteLocation(m_resultsPath) + text(layout::kNoteAfterPath));

    m_Label5 = makeLabel(surface, u"Label5"_s, layout::kLabel5,
                         QString(layout::kBannerBlanks, u' ') + text(layout::kBannerName));
    fitCaption(m_Label5, bannerFont());
    QPalette red = m_Label5->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_Label5->setPalette(red);
}

void MainWindow::createInputFrame(QWidget* surface) {
    m_Frame1 = new QGroupBox(text(layout::kFrame1Caption), surface);
    m_Frame1->setObjectName(u"Frame1"_s);
    m_Frame1->setGeometry(layout::pixels(layout::kFrame1));
    // Opaque, so that the time written on the surface never shows through the frame.
    m_Frame1->setAutoFillBackground(true);

    for (std::size_t i = 0; i < m_La.size(); ++i)
        m_La[i] =
            makeLabel(m_Frame1, indexed(u"La"_s, i), layout::kLa[i], text(layout::kLaCaptions[i]));
    for (std::size_t i = 0; i < m_T.size(); ++i)
        m_T[i] = makeBox(m_Frame1, indexed(u"T"_s, i), layout::kT[i],
                         i < layout::kFrameInputs ? kDefaultInputs[i] : std::string_view{});
    m_nodata = makeButton(m_Frame1, u"nodata"_s, layout::kNodata, layout::kNodataCaption);
}

void MainWindow::createConstants(QWidget* surface) {
    for (std::size_t i = 0; i < m_Text1.size(); ++i)
        m_Text1[i] = makeBox(surface, indexed(u"Text1"_s, i), layout::kText1[i],
                             kDefaultInputs[layout::kFrameInputs + i]);
}

void MainWindow::createPictureAndCommands(QWidget* surface) {
    m_Picture1 = new PictureBox(QPixmap(u":/korvane/picture1.jpg"_s), surface);
    m_Picture1->setObjectName(u"Picture1"_s);
    m_Picture1->setGeometry(layout::pixels(layout::kPicture1));

    m_csh = makeButton(surface, u"csh"_s, layout::kCsh, layout::kCshCaption);
    m_js = makeButton(surface, u"js"_s, layout::kJs, layout::kJsCaption);
    m_ts = makeButton(surface, u"ts"_s, layout::kTs, layout::kTsCaption);
}

void MainWindow::createMenus() {
    m_co = menuBar()->addMenu(u"说明"_s);
    m_co->setObjectName(u"co"_s);
    m_ro = m_co->addAction(u"Orlek"_s);
    m_ro->setObjectName(u"ro"_s);

    m_help = menuBar()->addMenu(u"帮助"_s);
    m_help->setObjectName(u"help"_s);
    m_gu = m_help->addAction(u"关于"_s);
    m_gu->setObjectName(u"gu"_s);

    // Keeps the items where they are on every platform, instead of moving "关于" into an
    // application menu.
    m_ro->setMenuRole(QAction::NoRole);
    m_gu->setMenuRole(QAction::NoRole);
}

// Only the three commands do anything; nodata, the menu items and the boxes have no handler.
void MainWindow::createConnections() {
    connect(m_csh, &QPushButton::clicked, this, &MainWindow::cshClick);
    connect(m_js, &QPushButton::clicked, this, &MainWindow::jsClick);
    connect(m_ts, &QPushButton::clicked, this, &MainWindow::tsClick);
}

void MainWindow::createTabChain() {
    const std::array<QWidget*, 19> chain{
        m_T[8],     m_T[7], m_T[6],     m_T[5],   m_T[4],     m_T[3],     m_T[2],
        m_T[1],     m_T[0], m_T[9],     m_nodata, m_js,       m_Text1[0], m_Text1[1],
        m_Text1[2], m_csh,  m_Text1[3], m_ts,     m_Picture1,
    };
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
    setTabOrder(chain.back(), chain.front());
}

void MainWindow::cshClick() {
    // The views that the calculation reads point into these, which live until it returns.
    std::array<std::string, kInputCount> utf8;
    for (std::size_t i = 0; i < layout::kFrameInputs; ++i) utf8[i] = m_T[i]->text().toStdString();
    for (std::size_t i = 0; i < m_Text1.size(); ++i)
        utf8[layout::kFrameInputs + i] = m_Text1[i]->text().toStdString();
    InputTexts texts;
    for (std::size_t i = 0; i < kInputCount; ++i) texts[i] = utf8[i];

    if (const CalcOutcome outcome = calculate(m_record, texts); outcome.fault)
        m_reportError(this, runTimeError(*outcome.fault));
}

void MainWindow::jsClick() {
    // One reading of the clock: the window and the report show the same instant.
    const QTime now = QTime::currentTime();
    m_surfaceText->writeLine(timeOfDayText(now, QLocale::system()));
    if (const auto error = writeReport(m_record, now, m_resultsPath)) {
        m_reportError(this, runTimeError(*error));
        return;
    }
    m_Label1[0]->setText(captionAs(m_record.As));
    m_Label1[1]->setText(captionAsPrime(m_record.As));
    for (QLabel* caption : m_Label1) fitCaption(caption, font());
}

// Ends at once: no question, nothing saved; main() destroys the window when the loop returns.
void MainWindow::tsClick() {
    QCoreApplication::exit(0);
}

}  // namespace korvane
