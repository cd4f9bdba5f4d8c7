#include "windows/calc/tarify.h"

#include "toolkit/Fonts.h"

TfrmTarify::TfrmTarify(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTarify"));
    setFont(tahoma8());
    resize(663, 566);
}
