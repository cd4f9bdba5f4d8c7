#pragma once

#include <QString>

#include <array>

class QWidget;
class TMainForm;

namespace model {
class Document;
}

// The six work windows, in the order of their menu items.
enum class WorkWindowId { Organisation, Parameters, Objects, Tariffs, Profit, Overhead };

// Everything the program knows of a work window, in one place: the menu item
// that opens it, the caption it is opened under (its identity among the child
// windows) and how a new one is made.
struct WorkWindow {
    enum Menu { Data, Calculations };

    WorkWindowId id;
    Menu menu;
    const char* item;           // object name of the menu item
    const char* itemText;       // the item's caption (UTF-8); it may differ from the window's
    const char* hint;           // the item's hint, "short|long" (UTF-8); empty for none
    const char* captionText;    // the caption the item opens the window under (UTF-8)
    const char* helpTopic;      // the page of the help that F1 opens in the window
    void (TMainForm::*click)(); // the main window's handler of the item
    QWidget* (*create)(model::Document&); // a new window showing the document, composed

    QString caption() const { return QString::fromUtf8(captionText); }
};

// The work windows in menu order, indexed by their id.
const std::array<WorkWindow, 6>& workWindows();
const WorkWindow& workWindow(WorkWindowId id);
