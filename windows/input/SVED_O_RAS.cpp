#include "windows/input/SVED_O_RAS.h"

#include "toolkit/Fonts.h"

TForm_SVED_O_RAS::TForm_SVED_O_RAS(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_SVED_O_RAS"));
    setFont(tahoma8());
    resize(400, 300);
}
