#include "windows/input/DOMA.h"

#include "toolkit/Fonts.h"

TfrmDOMA::TfrmDOMA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDOMA"));
    setFont(tahoma8());
    resize(621, 388);
}
