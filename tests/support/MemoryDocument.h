#pragma once

#include "model/document.h"

#include <algorithm>
#include <map>
#include <utility>

// A document held in memory, for testing windows without a database file. It
// keeps what is committed, gives new items ids the way a database file does
// (above every id in use) and remembers the last change; it can be made
// read-only, made to refuse edits of some areas as a user's role does, or
// made to refuse the next commit.
class MemoryDocument : public model::Document {
public:
    explicit MemoryDocument(const model::Organisation& organisation)
        : organisation_(organisation) {}

    const model::Organisation& organisation() const override { return organisation_; }
    bool isSample() const override { return false; }
    QString readOnlyReason() const override { return readOnlyReason_; }
    QString refusal(model::Area area) const override {
        if (!readOnlyReason_.isEmpty())
            return readOnlyReason_;
        const auto refused = refusedAreas_.find(area);
        return refused == refusedAreas_.end() ? QString() : refused->second;
    }

    QString commit(const model::Organisation& edited, const model::Change& change) override {
        ++commits;
        lastChange = change;
        if (!readOnlyReason_.isEmpty())
            return readOnlyReason_;
        if (!commitError.isEmpty())
            return std::exchange(commitError, QString());
        organisation_ = edited;
        giveIds();
        announceChange();
        return {};
    }

    QString recalculate(const std::function<void(int, int)>& progress) override {
        ++recalculations;
        const int total = int(organisation_.buildings.size());
        for (int done = 0; done <= total; ++done)
            progress(done, total);
        announceChange();
        return {};
    }

    void setReadOnly(const QString& reason) { readOnlyReason_ = reason; }
    // Refuses edits of `area` with `sentence`, as a role that does not allow
    // them; commits are taken all the same, so a test sees a window that
    // forgot to ask.
    void refuse(model::Area area, const QString& sentence) { refusedAreas_[area] = sentence; }
    // Replaces the organisation as if another file had been opened.
    void replace(const model::Organisation& organisation) {
        organisation_ = organisation;
        announceChange();
    }

    int commits = 0;
    int recalculations = 0;
    model::Change lastChange{model::Change::Particulars};
    QString commitError; // the message the next commit fails with, when set

private:
    template <class Item> static void number(std::vector<Item>& items) {
        int top = 0;
        for (const Item& item : items)
            top = std::max(top, item.id);
        for (Item& item : items)
            if (item.id == 0)
                item.id = ++top;
    }

    static void number(model::CostLines& lines) {
        number(lines.wages);
        number(lines.materials);
        number(lines.fuel);
        number(lines.assets);
        number(lines.repair);
        number(lines.tools);
        number(lines.protection);
        number(lines.other);
    }

    void giveIds() {
        number(organisation_.buildings);
        int topWork = 0;
        for (const model::Building& b : organisation_.buildings)
            for (const model::Work& w : b.works)
                topWork = std::max(topWork, w.id);
        for (model::Building& b : organisation_.buildings)
            for (model::Work& w : b.works) {
                if (w.id == 0)
                    w.id = ++topWork;
                number(w.costs);
            }
        number(organisation_.management.costs);
        number(organisation_.management.stationery);
        for (auto& kind : organisation_.management.expenses)
            number(kind);
        number(organisation_.organisationFunds);
        number(organisation_.socialFunds);
    }

    model::Organisation organisation_;
    QString readOnlyReason_;
    std::map<model::Area, QString> refusedAreas_;
};
