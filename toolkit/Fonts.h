#pragma once

#include <QFont>
#include <QStringList>

// The windows' fonts: 8 pt at 96 dpi, that is 11 pixels high. The window
// geometry was drawn for Tahoma and MS Sans Serif; their metric-compatible
// files from Wine are registered with the application on first use, so the
// program looks the same whatever fonts the desktop configures. Where the
// files are missing, DejaVu Sans stands in (wider: long labels then reach
// their fields).
QFont tahoma8();
QFont msSansSerif8();

// Registers the font files with the application (once); true when both
// families are available afterwards. The font functions above call it.
bool registerWindowFonts();
