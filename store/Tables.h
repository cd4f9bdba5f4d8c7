#pragma once

#include "model/organisation.h"
#include "model/results.h"
#include "store/Schema.h"
#include "store/Values.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What each table of a database file holds: its columns in the order the
// file keeps them, with their declared types, the Russian label a message
// names a field by, and the model member each column carries. The template's
// tables, the checks of an opened file and every statement that reads or
// writes the organisation are made from these descriptions.

namespace store {

// What a column is to the rows of its table: the key (the record's id), the
// number of the owner a row belongs to (a work's lines belong to the work,
// a work to its building), a member of the record, or neither.
enum class Role { Key, Owner, Member, Unused };

// One column and how the record's member it carries is written and read. A
// column of another role has neither.
template <class Record> struct Field {
    Column column;
    Role role = Role::Unused;
    // The field's name in messages, in Russian; empty where no message
    // names the field (keys, owners, whole numbers, dates, figures).
    const char* label = "";
    // The value written, converted and checked, naming the field on failure.
    std::function<Value(const Record&)> write;
    // Sets the member from column `index` of the current row.
    std::function<void(const Row&, int index, Record&)> read;
};

template <class Record> struct TableOf {
    const char* name;
    std::vector<Field<Record>> fields;
    // Sets the members that depend on several columns, once a row is read.
    std::function<void(Record&)> settle = {};

    Table schema() const {
        Table table{name, {}};
        for (const Field<Record>& field : fields)
            table.columns.push_back(field.column);
        return table;
    }
    // The name of the column of `role`; nullptr when there is none.
    const char* column(Role role) const {
        for (const Field<Record>& field : fields)
            if (field.role == role)
                return field.column.name;
        return nullptr;
    }
};

// A line as entered beside its figures as calculated: one row of a result
// table.
template <class Line, class Figures> struct Calculated {
    const Line& line;
    const Figures& figures;
};

// A work's figures under the organisation's tax regime: the rows of its
// non-operating costs and of the taxes paid out of its profit.
struct WorkTaxes {
    const model::Taxes& taxes;
    const model::LineResults& figures;
};

// One tax of a work: its name, rate and sum.
struct TaxSum {
    QString name;
    double rate = 0;
    double sum = 0;
};

// A row of the journal.
struct JournalRow {
    QString when;
    QString text;
};

// --- the organisation's data as entered -----------------------------------------

const TableOf<model::Particulars>& particularsTable();           // sved_ob_org
const TableOf<model::Taxes>& taxesTable();                       // sved_nalog
const TableOf<model::Parameters>& parametersTable();             // tabl_parametr
const TableOf<model::Building>& buildingsTable();                // TABL_HARAKTER_DOM
const TableOf<model::Work>& periodicWorksTable();                // TABL_RABOT
const TableOf<model::Work>& repairWorksTable();                  // TABL_REMONT_DEL
const TableOf<model::WageLine>& wagesTable();                    // oplata_truda
const TableOf<model::MaterialLine>& materialsTable();            // TABL_MATERIAL
const TableOf<model::FuelLine>& fuelTable();                     // tabl_gsm
const TableOf<model::AssetLine>& assetsTable();                  // tabl_amort
const TableOf<model::RepairLine>& repairTable();                 // tabl_to
const TableOf<model::ProvisionLine>& toolsTable();               // tabl_inv
const TableOf<model::ProvisionLine>& protectionTable();          // tabl_trud
const TableOf<model::ExpenseLine>& otherTable();                 // tabl_rashody
const TableOf<model::ExpenseLine>& managementExpensesTable();    // tabl_proch
const TableOf<model::ProvisionLine>& stationeryTable();          // tabl_canc
const TableOf<model::DevelopmentFund>& organisationFundsTable(); // razv_org
const TableOf<model::DevelopmentFund>& socialFundsTable();       // razv_soc

// The rows of the `const` table the organisation keeps: each names one
// figure of the organisation, kept as text.
struct ConstantRow {
    const char* name;
    const char* label;
    double& (*member)(model::Organisation&);
    double unread; // what a missing or unreadable value counts as
};
const std::vector<ConstantRow>& constantRows();

// --- the results of a recalculation ------------------------------------------------

using WageFigures = Calculated<model::WageLine, model::WageResult>;
using MaterialFigures = Calculated<model::MaterialLine, model::MaterialResult>;
using FuelFigures = Calculated<model::FuelLine, double>;
using AssetFigures = Calculated<model::AssetLine, model::AssetResult>;
using ProvisionFigures = Calculated<model::ProvisionLine, model::ProvisionResult>;

const TableOf<WageFigures>& wageResultsTable();            // ot_oplata
const TableOf<MaterialFigures>& materialResultsTable();    // ot_mat
const TableOf<FuelFigures>& fuelResultsTable();            // ot_gsm
const TableOf<AssetFigures>& assetResultsTable();          // ot_amort
const TableOf<model::RepairLine>& repairResultsTable();    // ot_to
const TableOf<ProvisionFigures>& toolResultsTable();       // ot_inv
const TableOf<ProvisionFigures>& protectionResultsTable(); // ot_trud
const TableOf<model::ExpenseLine>& otherResultsTable();    // ot_rashody
const TableOf<WorkTaxes>& nonOperatingTable();             // ot_vneexpl
const TableOf<WorkTaxes>& deductedTable();                 // ot_prib
const TableOf<TaxSum>& taxSumsTable();                     // ot_nalogi
const TableOf<model::Items>& workTotalsTable();            // tabl_temp
const TableOf<model::Items>& buildingTotalsTable();        // tabl_temp_house

const TableOf<JournalRow>& journalTable(); // log

// The taxes of a work as its result rows name them, in order: VAT,
// transport tax, property tax, motor insurance and the profit tax (under a
// simplified regime its own tax).
std::vector<TaxSum> taxSums(const model::Taxes& taxes, const model::LineResults& figures);

} // namespace store
