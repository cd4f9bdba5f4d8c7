#pragma once

#include <QIcon>

// The 24 x 24 pictures of the work windows' tool buttons, one per role.
enum class Glyph { Add, AddObject, Change, Delete, Copy, Refresh, Recalculate, Report };

QIcon glyph(Glyph role);
