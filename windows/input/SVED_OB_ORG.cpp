#include "windows/input/SVED_OB_ORG.h"

#include "toolkit/Fonts.h"

TSVED_OB_ORG_CHILD::TSVED_OB_ORG_CHILD(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SVED_OB_ORG_CHILD"));
    setFont(tahoma8());
    resize(400, 300);
}
