#pragma once

#include <QFont>
#include <QStringList>

// The windows' fonts: 8 pt at 96 dpi, that is 11 pixels high.
QFont tahoma8();
QFont msSansSerif8();
