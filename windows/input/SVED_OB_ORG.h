#pragma once

#include <QWidget>

// The organisation's particulars and tax regime.
class TSVED_OB_ORG_CHILD : public QWidget {
    Q_OBJECT
public:
    explicit TSVED_OB_ORG_CHILD(QWidget* parent = nullptr);
};
