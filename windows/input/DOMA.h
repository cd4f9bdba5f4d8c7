#pragma once

#include <QWidget>

// The buildings with their works and services.
class TfrmDOMA : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDOMA(QWidget* parent = nullptr);
};
