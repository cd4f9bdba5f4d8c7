#pragma once

#include <QWidget>

// The profit and the taxes paid out of it.
class TfrmPribyl : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPribyl(QWidget* parent = nullptr);
};
