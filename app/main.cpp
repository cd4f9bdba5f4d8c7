/*
 * Shows the main window maximized, then runs Qt's event loop.
 */
#include "app/MAIN.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TMainForm mainForm;
    mainForm.showMaximized();
    return app.exec();
}
