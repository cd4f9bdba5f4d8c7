#include "windows/calc/uprav.h"

#include "toolkit/Fonts.h"

TfrmUprav::TfrmUprav(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUprav"));
    setFont(tahoma8());
    resize(600, 400);
}
