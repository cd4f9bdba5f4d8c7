#include "windows/calc/pribyl.h"

#include "toolkit/Fonts.h"

TfrmPribyl::TfrmPribyl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPribyl"));
    setFont(tahoma8());
    resize(600, 400);
}
