#pragma once

#include "model/organisation.h"

#include <QString>

#include <optional>

class QWidget;
class Session;

// The other period of "Отчеты" › "Сравнение периодов...": a database file
// read whole, the file itself never changed.
struct ComparedFile {
    QString path;
    model::Organisation organisation;
};

// Asks for the database file of the other period and reads it. Refuses the
// open file itself; a file of another organisation or of a period that
// overlaps the open one's is named as such and read only when the user
// agrees. Nothing when cancelled or refused (the user has been told why).
std::optional<ComparedFile> chooseComparedFile(const Session& session, QWidget* parent);
