#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a baseline or progressive JPEG into an RGB32 image with libjpeg.
// A damaged or truncated picture gives a null image instead of ending the
// program.
QImage decodeJpeg(const QByteArray& data);

// Reads a JPEG file or resource (":/pictures/...") and decodes it.
QImage loadJpeg(const QString& path);
