#include "resources/db/TemplateRows.h"
#include "store/Schema.h"

#include <map>

namespace {

// The one row of a table without a key: the given columns hold the given
// values and every other column holds `others`.
Rows singleRow(const char* table, const std::map<std::string, Value>& given, const Value& others) {
    Rows rows{table, {}, {{}}};
    for (const Column& column : templateTable(table).columns) {
        rows.columns.push_back(column.name);
        const auto it = given.find(column.name);
        rows.values.front().push_back(it != given.end() ? it->second : others);
    }
    return rows;
}

// Grades 1 to 18 have the coefficient 1 + n/10, grade "0" the coefficient 0.
// (10 + n) / 10 is the double nearest to each decimal; grade 10's 2.0 is
// kept as the integer 2 by the column's NUMERIC affinity.
Rows tariffGrades() {
    Rows rows{"tarif_setka", {"id", "name", "koef"}, {}};
    for (std::int64_t n = 1; n <= 18; ++n)
        rows.values.push_back({n, std::to_string(n), (10 + n) / 10.0});
    rows.values.push_back({std::int64_t{19}, "0", std::int64_t{0}});
    return rows;
}

// Two equal payroll results of one street sweeper, for works 1 and 267.
Rows payrollResults() {
    Rows rows{"ot_oplata",
              {"id", "jid", "chislen", "prof", "razryad", "soc_month", "soc_year", "stavka",
               "tzatraty", "zp_full", "zp_month", "zp_year"},
              {}};
    for (const auto& [id, jid] : {std::pair{18, 1}, std::pair{19, 267}})
        rows.values.push_back({std::int64_t{id}, std::int64_t{jid}, 1, "Дворник", 4, 2477.79,
                               29733.48, 6300, 1981, 7245, 7245, 86940});
    return rows;
}

} // namespace

std::vector<Rows> listedRows() {
    const std::string empty;
    return {
        singleRow("sved_ob_org", {{"OGRN_date", "01.01.2011"}, {"pom_sq", "654"}}, empty),
        {"tabl_sposob_upravleny",
         {"id", "sposob_upravleny_comment", "sposob_upravleny_name"},
         {{1, "Комментарий по отдельной услуге", "Отдельная услуга"},
          {2, "Комментарий по общеэксплуатационным расходам", "Общеэкспл. расх."}}},
        {"tabl_temperatur_zona",
         {"id", "nomer_zone", "oblast_name"},
         {{1, 1, "Московская"},
          {2, 2, "Свердловская"},
          {3, 3, "Тюменская"},
          {4, 4, "Омская"},
          {5, 5, "Другая"}}},
        // sposob_upravleny_name is the text of the key of "Отдельная услуга".
        singleRow("tabl_parametr",
                  {{"numer_zona", nullptr},
                   {"period_rachet_konec", "01.01.2013"},
                   {"period_rachet_nachalo", "01.01.2012"},
                   {"rentabel_plan", empty},
                   {"sposob_upravleny_name", "1"}},
                  empty),
        // Repair works of building 11, which the template does not hold.
        {"TABL_REMONT_DEL",
         {"id", "id_house", "ed_izm", "gruppa", "name", "norma", "objem", "podryad", "primechany",
          "tip"},
         {{2, 11, "шт", "Мелкий ремонт 1", "Коммунальная ХВС", 6, 10, 0, "11111", "1"},
          {4, 11, "п.м.", "Капитальный ремонт ХВС", "Замена труб д. 100", 1.25, 250, 0,
           "Все трубы выкидываем!", "3"},
          {6, 11, "0", "0", "Коммунальная ХВС", 0, 87, 1, "Договор", "4"},
          {12, 11, "п.м.", "Капитальный ремонт ХВС", "Замена труб д. 99", 1, 25, 0, empty, "3"},
          {13, 11, "1", "Текущий ремонт ХВС", "Замена задвижки д. 100", 1, 1, 0, "1", "1"},
          {14, 11, "5", "Мелкий ремонт 222", "Левая работа", 5, 5, 0, "5", "1"},
          {15, 11, "6", "Мелкий ремонт 1", "Коммун", 6, 6, 0, "6", "2"}}},
        tariffGrades(),
        {"const",
         {"id", "name", "val"},
         {{1, "koef1", "4500"},
          {2, "s_ost_prib", "0"},
          {3, "s_razv_proizv", "0"},
          {4, "s_soc_razv", "0"},
          {5, "s_ot4_prib", "0"},
          {6, "vsego_uprav", "0"},
          {7, "raspr", "0"},
          {8, "big_cycle", "false"},
          {9, "blocked_user", "1"}}},
        singleRow("sved_nalog", {{"tip", 1}, {"trans", nullptr}}, std::int64_t{0}),
        payrollResults(),
        {"ot_amort",
         {"id", "jid", "cost", "name", "norma", "prim", "srok", "summa"},
         {{6, 1, 5000, "Газонокосилка", 20, empty, 5, 1000}}},
        // Totals of buildings 1 and 2; summa is the sum of the thirteen
        // cost items, soc_nujdy 34.2 % of oplata.
        {"tabl_temp_house",
         {"id", "hid", "summa", "obsh", "amort", "gsm", "mat", "oborud", "ohrana", "oplata",
          "prib_ost", "prib_ot4", "rashody", "remont", "soc_nujdy", "vneexpl"},
         {{1, 1, 277152.380109356, 0, 5000, 1198.3419, 0, 293.190324, 2062.39488, 123107.04,
           3358.54713494121, 1278.03315769528, 66506.01265, 500, 42102.60768, 31746.21238272},
          {2, 2, 277161.776143133, 0, 5000, 1198.3419, 0, 293.190324, 2062.39488, 123107.04,
           3367.94316871815, 1278.03315769528, 66506.01265, 500, 42102.60768, 31746.21238272}}},
        {"roles",
         {"id", "name", "permits_net", "permits_local"},
         {{2, "Default", "XXXXXX_XXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXX"},
          {4, "Директор", "XXXXXX_XXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXX"},
          {5, "Экономист", "XXXXXX_XXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXX"},
          {6, "Инженер", "XXX__X____X_XX____X___", "XXX__X____X_XX____X___"}}},
    };
}
