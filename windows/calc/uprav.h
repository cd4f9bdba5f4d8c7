#pragma once

#include <QWidget>

// The management (general operating) overhead.
class TfrmUprav : public QWidget {
    Q_OBJECT
public:
    explicit TfrmUprav(QWidget* parent = nullptr);
};
