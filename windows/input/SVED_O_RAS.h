#pragma once

#include <QWidget>

// The calculation parameters.
class TForm_SVED_O_RAS : public QWidget {
    Q_OBJECT
public:
    explicit TForm_SVED_O_RAS(QWidget* parent = nullptr);
};
