#pragma once

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;
class StringGrid;

// The program's multiple-document frame: menu, status bar and the area the
// child windows live in. It opens the work windows by caption and owns the
// grid helpers and the decimal-point key filter that every work window calls.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* mdiArea() const { return mdiArea_; }

    // Openers: bring forward every child window captioned `caption`, or
    // create the window when none is open.
    void CreateSVED_OB_ORG(const QString& caption);
    void CreateSVED_O_RAS(const QString& caption);
    void CreateDOMA(const QString& caption);
    void CreateTARIFY(const QString& caption);
    void CreatePRIBYL(const QString& caption);
    void CreateUprav(const QString& caption);

    // Grid helpers and the key filter of the work windows.
    void AutoSizeGrid(StringGrid* grid);
    void ClearGrid(StringGrid* grid);
    void KeyPress(QObject* sender, QChar& key);

private:
    template <class Window> void openByCaption(const QString& caption);
    bool bringForward(const QString& caption);
    QMdiSubWindow* addChild(QWidget* form, const QString& caption);

    QMdiArea* mdiArea_;
};

// The single main window; the work windows reach the grid helpers through it.
extern TMainForm* MainForm;
