#pragma once

#include <QWidget>

// The tariffs of a building's works, broken down by cost item.
class TfrmTarify : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTarify(QWidget* parent = nullptr);
};
