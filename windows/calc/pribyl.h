#pragma once

#include "model/document.h"

#include <QWidget>

class QTabWidget;
class StringGrid;

// The organisation's profit: of every work and, when it is a service of its
// own, of the management line; and the taxes paid out of it.
class TfrmPribyl : public QWidget {
    Q_OBJECT
public:
    // Shows `document`; with none, the built-in sample.
    explicit TfrmPribyl(model::Document& document = model::sampleDocument(),
                        QWidget* parent = nullptr);

private:
    void FormCreate();
    // Reads the document again and refills both grids.
    void refresh();

    StringGrid* StringGrid2;
    QTabWidget* PageControl1;
    StringGrid* StringGrid4;

    model::Document& document_;
};
