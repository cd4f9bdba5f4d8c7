#pragma once

#include <QWidget>

class QTabWidget;
class StringGrid;

// The profit, and the taxes paid out of it.
class TfrmPribyl : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPribyl(QWidget* parent = nullptr);

private:
    void FormCreate();

    StringGrid* StringGrid2;
    QTabWidget* PageControl1;
    StringGrid* StringGrid4;
};
