#pragma once

// A filled report drawn on paper by the program itself, without an office
// suite: the sheet's cells, merges, borders, fonts and wrapping at its print
// scale, split into pages down and then across, forced page breaks kept and
// the print titles repeated on every page.

#include "resources/xls/Sheet.h"

#include <QString>

#include <filesystem>

class QPagedPaintDevice;

namespace reports {

// Draws the sheet on the device (a printer or a PDF writer), A4 in the
// sheet's orientation and margins. Returns the number of pages drawn.
int print(const xls::Sheet& sheet, QPagedPaintDevice& device);

// Writes the sheet as a PDF file through a temporary file beside it.
// Returns an empty string, or the reason in Russian for the user.
QString savePdf(const xls::Sheet& sheet, const std::filesystem::path& file);

} // namespace reports
