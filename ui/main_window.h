// The main window, pravel, and the one design record it owns.
//
// How the pieces fit: the window is built in code from window_layout.h, every control at a fixed
// place in its container (the input frame Frame1 holds the boxes T, their captions La and the
// inert button nodata; everything else lies on the client area), so that nothing follows the
// window's size. csh hands the texts of T(0)..T(6) and Text1(0)..Text1(3) to the calculation in
// calc/, which fills the record or leaves it untouched on a fault. js reads the clock once, writes
// the time on the window surface (SurfaceText), appends the report for the record through report/
// and, only once that has succeeded, shows As on Label1(0) and Label1(1). ts leaves the event loop,
// and main() then closes everything. A fault or a file error goes to the error reporter, which the
// program leaves at the modal message box and tests replace; once it returns the window simply
// goes on, with the record, the file and the captions as they were.
#pragma once

#include <QMainWindow>
#include <array>

#include "column_design.h"
#include "error_report.h"
#include "report.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;

namespace korvane {

class CommandButton;
class PictureBox;
class SurfaceText;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QString resultsPath = resultsFilePath(),
                        ErrorReporter reportError = showErrorBox, QWidget* parent = nullptr);

    // The record as the last complete calculation left it, for those who check the window's work.
    const ColumnDesign& record() const { return m_record; }

  private:
    void createWidgets();
    void createLabels(QWidget* surface);
    void createInputFrame(QWidget* surface);
    void createConstants(QWidget* surface);
    void createPictureAndCommands(QWidget* surface);
    void createMenus();
    void createConnections();
    void createTabChain();

    void cshClick();
    void jsClick();
    void tsClick();

    // The design and where its reports go.
    ColumnDesign m_record;
    QString m_resultsPath;
    ErrorReporter m_reportError;

    // The input frame: the loads, the length, the section and the strengths.
    QGroupBox* m_Frame1 = nullptr;
    std::array<QLineEdit*, 10> m_T{};
    std::array<QLabel*, 10> m_La{};
    CommandButton* m_nodata = nullptr;

    // The constants beside the frame.
    std::array<QLineEdit*, 4> m_Text1{};
    std::array<QLabel*, 4> m_Lab{};

    // Results, note, banner, picture and the two empty corner labels.
    std::array<QLabel*, 2> m_Label1{};
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLabel* m_Label4 = nullptr;
    QLabel* m_Label5 = nullptr;
    PictureBox* m_Picture1 = nullptr;

    // The commands.
    CommandButton* m_csh = nullptr;
    CommandButton* m_js = nullptr;
    CommandButton* m_ts = nullptr;

    // What the report command writes on the window surface.
    SurfaceText* m_surfaceText = nullptr;

    // The menus, which only open and close.
    QMenu* m_co = nullptr;
    QAction* m_ro = nullptr;
    QMenu* m_help = nullptr;
    QAction* m_gu = nullptr;
};

}  // namespace korvane
