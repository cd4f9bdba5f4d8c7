#pragma once

// A large organisation for the benchmarks: `buildings` copies of the sample
// building, each with `works` copies of the sample work in six groups of two
// kinds, every building and work with its own id, number and name.

#include "model/sample.h"

inline model::Organisation sampleCopies(int buildings, int works) {
    model::Organisation org = model::sampleOrganisation();
    const model::Building sample = org.buildings.front();
    org.buildings.clear();
    for (int b = 0; b < buildings; ++b) {
        model::Building building = sample;
        building.id = b + 1;
        building.number = QString::number(b + 1);
        building.works.clear();
        for (int w = 0; w < works; ++w) {
            model::Work work = sample.works.front();
            work.id = b * works + w + 1;
            work.kind = w % 5 == 0 ? model::WorkKind::Current : model::WorkKind::Periodic;
            work.group = QStringLiteral("Группа %1").arg(w % 6);
            work.name = QStringLiteral("Работа %1").arg(w + 1);
            building.works.push_back(work);
        }
        org.buildings.push_back(building);
    }
    return org;
}
