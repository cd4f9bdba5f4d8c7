// Opens the objects window on a document of N buildings x 60 works and
// prints the time to open it, to show another building and to refill it
// after an edit, each beside a baseline measured in the same run: opening
// the window on the built-in sample (one building, one work).

#include "model/sample.h"
#include "tests/support/MemoryDocument.h"
#include "windows/input/DOMA.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Works given to every generated building.
constexpr int worksPerBuilding = 60;
constexpr int rounds = 15;

// Starts from the sample organisation only to take its first work, which every generated work
// copies. Two buildings in three get the first city, streets cycle through 40 names, and the area
// is 1000 + b.
model::Organisation generated(int buildings) {
    model::Organisation org = model::sampleOrganisation();
    const model::Work sample = org.buildings.front().works.front();
    org.buildings.clear();
    for (int b = 0; b < buildings; ++b) {
        model::Building building;
        building.id = b + 1;
        building.city = b % 3 ? QStringLiteral("Тюмень") : QStringLiteral("Ишим");
        building.street = QStringLiteral("Улица %1").arg(b % 40);
        building.number = QString::number(b + 1);
        building.characteristics.residentialArea = 1000 + b;
        for (int w = 0; w < worksPerBuilding; ++w) {
            model::Work work = sample;
            work.id = b * worksPerBuilding + w + 1;
            // Kinds take the values 0 to 4 in turn.
            work.kind = model::WorkKind(w % 5);
            work.group = QStringLiteral("Группа %1").arg(w % 6);
            work.name = QStringLiteral("Работа %1").arg(w);
            building.works.push_back(work);
        }
        org.buildings.push_back(building);
    }
    return org;
}

// Upper middle value of a sorted copy; index 7 for 15 rounds.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs step 15 times and returns the median in milliseconds.
double timed(const std::function<void()>& step) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Builds and destroys the window with no document, the baseline for every ratio.
    const double sample = timed([] { delete new TfrmDOMA; });
    std::printf("open on the sample       %8.2f ms (baseline)\n", sample);

    for (int buildings : {100, 1000}) {
        MemoryDocument document(generated(buildings));
        // Building and destroying the window on the document, timed together.
        const double open = timed([&document] { delete new TfrmDOMA(document); });

        TfrmDOMA form(document);
        int next = 0;
        // Every leaf item of the tree (one without children), gathered once before timing.
        const QList<QTreeWidgetItem*> leaves = [&form] {
            QList<QTreeWidgetItem*> found;
            for (QTreeWidgetItemIterator it(form.TreeView1, QTreeWidgetItemIterator::NoChildren);
                 *it; ++it)
                found << *it;
            return found;
        }();
        const double select =
            timed([&] { form.TreeView1->setCurrentItem(leaves[++next % leaves.size()]); });
        // Edits a copy and commits it while form stays open on the document.
        const double refill = timed([&] {
            model::Organisation edited = document.organisation();
            edited.buildings.front().works.front().volume += 1;
            document.commit(edited, {model::Change::Work, 1, 1});
        });
        // The same copy and edit with no commit, showing how much of the refill time is copying.
        const double copy = timed([&document] {
            model::Organisation edited = document.organisation();
            edited.buildings.front().works.front().volume += 1;
        });
        std::printf("%4d buildings x %d works: open %8.2f ms (%5.1f x sample), "
                    "select a building %6.2f ms (%4.1f x sample), commit and refill %7.2f ms "
                    "(of which copying the organisation %6.2f ms)\n",
                    buildings, worksPerBuilding, open, open / sample, select, select / sample,
                    refill, copy);
    }
    return 0;
}
