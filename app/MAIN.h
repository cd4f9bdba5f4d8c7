#pragma once

#include "help/HelpFile.h"

#include <QMainWindow>
#include <QPointer>

class QFileDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class ReportCommands;
class Session;
class StringGrid;
enum class WorkWindowId;
class TMDIChild;

namespace engine {
struct Finding;
}
namespace model {
class Document;
}

// The program's multiple-document frame: menu, status bar and the area the
// child windows live in. It opens the work windows by caption and offers the
// toolkit's grid helpers and decimal-point key filter as operations of its own.
// Menus, items and actions carry their designer names as object names.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Shows itself maximized at once, as the start-up sequence expects.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* mdiArea() const { return mdiArea_; }
    // The open database, or none.
    Session* session() const { return session_; }
    // What the work windows show and edit.
    model::Document& document() const;
    // The "Отчеты" commands.
    ReportCommands* reportCommands() const { return reportCommands_; }

    // Openers: bring forward every child window captioned `caption`, or
    // create the window when none is open.
    void CreateSVED_OB_ORG(const QString& caption);
    void CreateSVED_O_RAS(const QString& caption);
    void CreateDOMA(const QString& caption);
    void CreateTARIFY(const QString& caption);
    void CreatePRIBYL(const QString& caption);
    void CreateUprav(const QString& caption);

    // A new plain-text window captioned `name`, showing the file of that name
    // (looked up in the working folder when it has no folder) if one exists.
    void CreateMDIChild(const QString& name);

    // The toolkit's grid helpers and key filter.
    void AutoSizeGrid(StringGrid* grid);
    void ClearGrid(StringGrid* grid);
    void KeyPress(QObject* sender, QChar& key);

    QProgressBar* ProgressBar1;
    QMenu* Window1;

    // Opens the database `path` (from the recent list or the command line),
    // saying so when the file is gone.
    void openDatabase(const QString& path);

    // The file-open dialog of Ctrl+O, made on first use.
    QFileDialog* OpenDialog();

    // Command handlers.
    void FormCreate();
    void N6Click();
    void N19Click();
    void N10Click();
    void N21Click();
    void N31Click();
    void FileExit1Execute();
    void SVEDOBORG1Click();
    void N3Click();
    void N2Click();
    void Nfhbas1Click();
    void N9Click();
    void N7Click();
    void N8Click();
    void N11Click();
    void FAQ1Click();
    void N13Click();
    void N14Click();
    void ContextHelp1Execute();
    void HelpAbout1Execute();
    void FileNew1Execute();
    void FileOpen1Execute();
    // "Расчеты" › "Проверка данных".
    void openDataCheck();
    // "Отчеты" › "Сравнение периодов...".
    void comparePeriods();

    // Where "Помощь" looks for the help file (the program's own places by default).
    void setHelpLocations(const HelpLocations& where);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openByCaption(const QString& caption, WorkWindowId window);
    // Opens the window that shows where `finding` points, on that place.
    void openFinding(const engine::Finding& finding);
    // After a recalculation: the data check, when it finds something.
    void checkAfterRecalculation();
    bool bringForward(const QString& caption);
    QMdiSubWindow* addChild(QWidget* form, const QString& caption);

    void createActions();
    void createMenus();
    void updateWindowActions();
    void updateFileActions();
    void fillRecentDatabases(QMenu* file);
    TMDIChild* journalWindow() const;
    void fillWindowList();
    void tile(int tiling);
    // Steps the windows down from the top-left corner, each at its own size.
    void cascade();
    void minimizeAll();
    void editCommand(const char* command);
    void showHoverHint();
    void openHelpTopic(const QString& page);
    void showUpdates(const QString& caption);

    QMdiArea* mdiArea_;
    QFileDialog* openDialog_ = nullptr;
    Session* session_;
    ReportCommands* reportCommands_;
    QLabel* databaseLabel_;
    QList<QAction*> windowListItems_;
    QPointer<QWidget> hovered_;
    HelpLocations helpLocations_ = defaultHelpLocations();
    bool hoverHintQueued_ = false;
};

// The single main window.
extern TMainForm* MainForm;
