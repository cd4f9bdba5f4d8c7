#pragma once

#include <QWidget>

class QTabWidget;
class StringGrid;

// The profit, and the taxes paid out of it.
class TfrmPribyl : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPribyl(QWidget* parent = nullptr);

    // The designed client area, which the child window frames.
    QSize sizeHint() const override { return {558, 357}; }

private:
    void FormCreate();

    StringGrid* StringGrid2;
    QTabWidget* PageControl1;
    StringGrid* StringGrid4;
};
