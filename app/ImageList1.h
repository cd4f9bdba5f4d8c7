#pragma once

#include <QIcon>

// The main menu's 16 x 16 picture list. The Window menu's commands show
// pictures 15 (tile horizontally), 16 (tile vertically) and 17 (cascade);
// the list holds no others.
QIcon imageList1(int index);
