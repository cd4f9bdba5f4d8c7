#include "store/Schema.h"

#include "store/Tables.h"

#include <stdexcept>

namespace {

using enum ColumnType;

const char* declaredType(ColumnType type) {
    switch (type) {
    case Text:
        return "TEXT";
    case Numeric:
        return "NUMERIC";
    case Key:
        return "INTEGER PRIMARY KEY";
    case Untyped:
        break;
    }
    return "";
}

// Every table in the order the template creates it. The tables the
// organisation is kept in are described with the members their columns
// carry (store/Tables.cpp); these others the program does not read or only
// reads a row of by name. Columns stand in their declared order, which is
// not always alphabetical or meaningful: files made from this template must
// keep it.
std::vector<Table> makeTables() {
    using namespace store;
    return {
        particularsTable().schema(),
        {"tabl_sposob_upravleny",
         {{"id", Key}, {"sposob_upravleny_comment", Text}, {"sposob_upravleny_name", Text}}},
        {"tabl_temperatur_zona", {{"id", Key}, {"nomer_zone", Numeric}, {"oblast_name", Text}}},
        parametersTable().schema(),
        buildingsTable().schema(),
        {"Objects", {{"id", Key}, {"type", Numeric}}},
        {"Att_text", {{"id", Key}, {"oid", Numeric}, {"val", Text}}},
        {"Att_num", {{"id", Key}, {"oid", Text}, {"val", Numeric}}},
        materialsTable().schema(),
        repairWorksTable().schema(),
        // The pay scale's grades, named by their number.
        {"tarif_setka", {{"id", Key}, {"koef", Numeric}, {"name", Text}}},
        // Figures kept by name as text: constantRows().
        {"const", {{"id", Key}, {"name", Text}, {"val", Text}}},
        fuelTable().schema(),
        repairTable().schema(),
        protectionTable().schema(),
        toolsTable().schema(),
        otherTable().schema(),
        assetsTable().schema(),
        taxesTable().schema(),
        organisationFundsTable().schema(),
        socialFundsTable().schema(),
        wagesTable().schema(),
        managementExpensesTable().schema(),
        stationeryTable().schema(),
        wageResultsTable().schema(),
        materialResultsTable().schema(),
        fuelResultsTable().schema(),
        assetResultsTable().schema(),
        repairResultsTable().schema(),
        toolResultsTable().schema(),
        protectionResultsTable().schema(),
        otherResultsTable().schema(),
        periodicWorksTable().schema(),
        nonOperatingTable().schema(),
        deductedTable().schema(),
        taxSumsTable().schema(),
        workTotalsTable().schema(),
        buildingTotalsTable().schema(),
        journalTable().schema(),
        {"roles", {{"permits_net", Text}, {"id", Key}, {"name", Text}, {"permits_local", Text}}},
        {"users", {{"gid", Text}, {"id", Key}, {"name", Text}, {"password", Text}}},
    };
}

} // namespace

const std::vector<Table>& templateTables() {
    static const std::vector<Table> tables = makeTables();
    return tables;
}

const Table& templateTable(const std::string& name) {
    for (const Table& table : templateTables())
        if (name == table.name)
            return table;
    throw std::out_of_range("no table named " + name);
}

const std::vector<std::string>& oneRowTables() {
    static const std::vector<std::string> tables{
        store::particularsTable().name, store::parametersTable().name, store::taxesTable().name};
    return tables;
}

std::string createStatement(const Table& table) {
    std::string sql = std::string("CREATE TABLE ") + table.name + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += table.columns[i].name;
        sql += ' ';
        sql += declaredType(table.columns[i].type);
    }
    return sql + ")";
}
