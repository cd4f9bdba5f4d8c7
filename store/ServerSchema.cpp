/*
 * Creates and recognises the server form of an organisation. inspectSchema classifies the current
 * schema as empty, foreign, an organisation or a newer one, based on its relations, its format
 * mark and the columns of its template tables; checkOrganisation and makeSchemaTables each turn
 * that result into the answer or error they need. createSchema runs makeSchemaTables and
 * finishSchema in one transaction: tables with lower-cased names, the format mark and one revision
 * row per part, then a statement trigger on each part's tables that counts changes and notifies
 * listeners, then the roles' grants. partRevisions reads those counters back.
 */
#include "store/ServerSchema.h"

#include "store/ServerConnection.h"
#include "store/ServerRoles.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Untyped falls through to text, the same as Text.
const char* serverType(ColumnType type) {
    switch (type) {
    case ColumnType::Numeric:
        // The files' numbers are doubles (SQLite's REAL) or integers that a
        // double holds exactly; PostgreSQL prints a double so that it reads
        // back to the same bits.
        return "double precision";
    case ColumnType::Key:
        return "bigint PRIMARY KEY";
    case ColumnType::Text:
    case ColumnType::Untyped:
        break;
    }
    return "text";
}

std::string currentSchema(ServerConnection& connection) {
    ServerResult schema = connection.run("SELECT current_schema() AS name", {}, "чтение схемы");
    return schema.text(0, 0);
}

bool isEmpty(ServerConnection& connection) {
    // Counts tables, partitioned tables, views, materialized views, foreign tables and sequences,
    // but not indexes, so a schema that holds only a sequence is not empty.
    ServerResult count = connection.run(
        "SELECT count(*) FROM pg_class WHERE relnamespace = current_schema()::regnamespace"
        " AND relkind IN ('r', 'p', 'v', 'm', 'f', 'S')",
        {}, "проверка базы данных");
    return count.integer(0, 0) == 0;
}

// The format mark, or -1 when there is none.
int formatMark(ServerConnection& connection) {
    // to_regclass yields null for a missing table instead of raising an error, so this check does
    // not abort an open transaction.
    ServerResult table =
        connection.run("SELECT to_regclass('zhilmer_format') IS NOT NULL", {}, "проверка формата");
    if (table.text(0, 0) != "t")
        return -1;
    ServerResult format =
        connection.run("SELECT max(format) FROM zhilmer_format", {}, "чтение формата");
    // An empty marks table gives a null max and reads as -1, the same as having no table. With
    // several rows the highest mark wins.
    return format.isNull(0, 0) ? -1 : static_cast<int>(format.integer(0, 0));
}

// Whether every template table is there with every one of its columns.
// Read from the catalogue, which shows every column whatever the user's
// privileges.
bool holdsTemplateTables(ServerConnection& connection) {
    ServerResult columns = connection.run(
        "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
        " WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'"
        " AND a.attnum > 0 AND NOT a.attisdropped",
        {}, "чтение таблиц");
    // Only presence is checked: extra tables or columns pass, and column types are not compared.
    std::set<std::pair<std::string, std::string>> present;
    for (int row = 0; row < columns.rows(); ++row)
        present.emplace(columns.text(row, 0), columns.text(row, 1));
    for (const Table& table : templateTables())
        for (const Column& column : table.columns)
            if (!present.contains({serverName(table.name), serverName(column.name)}))
                return false;
    return true;
}

void requireUtf8(ServerConnection& connection) {
    ServerResult encoding = connection.run(
        "SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()",
        {}, "чтение кодировки базы данных");
    // Checked before anything else in makeSchemaTables, so nothing is created in a database with
    // another encoding.
    if (encoding.text(0, 0) != "UTF8")
        throw ServerError(ServerFailure::Failed, "База данных «" + connection.address().database +
                                                     "» на сервере хранит тексты не в UTF-8 (" +
                                                     encoding.text(0, 0) +
                                                     "). Создайте её с ENCODING 'UTF8'.");
}

void createTables(ServerConnection& connection) {
    for (const Table& table : templateTables())
        connection.run(serverCreateStatement(table), {},
                       std::string("создание таблицы ") + table.name);
    // Texts of the journal are the files' own; who wrote each line is the
    // server's to say.
    connection.run("ALTER TABLE log ADD COLUMN author text NOT NULL DEFAULT session_user", {},
                   "создание журнала");
}

void createMarks(ServerConnection& connection) {
    connection.run("CREATE TABLE zhilmer_format (format integer NOT NULL)", {},
                   "создание отметки формата");
    connection.run("INSERT INTO zhilmer_format (format) VALUES ($1)",
                   {std::to_string(kServerFormat)}, "запись отметки формата");
    connection.run("CREATE TABLE zhilmer_revision (part text PRIMARY KEY,"
                   " revision bigint NOT NULL DEFAULT 0, changed_by text, changed_at timestamptz)",
                   {}, "создание ревизий");
    // One row per part, starting at revision 0 with changed_by and changed_at null; partRevisions
    // turns those nulls into empty texts.
    for (const ServerPart& part : serverParts())
        connection.run("INSERT INTO zhilmer_revision (part) VALUES ($1)", {part.name},
                       "запись ревизий");
}

// Each statement that changes a table counts one change of its part and
// tells the listeners. The function runs with its owner's rights, so that
// roles that may change a table but not the revisions still count.
void createTriggers(ServerConnection& connection) {
    // The search_path is pinned to this schema, then pg_temp, so the owner-rights code finds
    // zhilmer_revision there whatever the caller's path is. pg_notify is delivered only when the
    // transaction commits, so a write that is rolled back announces nothing. Being a statement
    // trigger, it adds one per statement: an UPDATE of 40 rows adds 1, and so does a DELETE that
    // matches nothing.
    connection.run(
        "CREATE FUNCTION zhilmer_part_changed() RETURNS trigger LANGUAGE plpgsql"
        " SECURITY DEFINER SET search_path = " +
            quotedIdentifier(currentSchema(connection)) +
            ", pg_temp AS $body$ BEGIN"
            " UPDATE zhilmer_revision SET revision = revision + 1, changed_by = session_user,"
            " changed_at = now() WHERE part = TG_ARGV[0];"
            " PERFORM pg_notify('" +
            std::string(kChangeChannel) +
            "', TG_ARGV[0]);"
            " RETURN NULL; END $body$",
        {}, "создание счётчика изменений");
    // Functions are executable by PUBLIC by default. This removes that right; the triggers still
    // call the function.
    connection.run("REVOKE ALL ON FUNCTION zhilmer_part_changed() FROM PUBLIC", {},
                   "создание счётчика изменений");
    // TRUNCATE is covered as well, since statement triggers can fire on it.
    for (const ServerPart& part : serverParts())
        for (const char* table : part.tables)
            connection.run("CREATE TRIGGER zhilmer_changed AFTER INSERT OR UPDATE OR DELETE"
                           " OR TRUNCATE ON " +
                               quotedIdentifier(serverName(table)) +
                               " FOR EACH STATEMENT EXECUTE FUNCTION zhilmer_part_changed('" +
                               part.name + "')",
                           {}, std::string("создание счётчика изменений ") + table);
}

} // namespace

const std::vector<ServerPart>& serverParts() {
    // The labels appear in ServerConflict's message. Results and the journal are the parts
    // isWatched ignores.
    static const std::vector<ServerPart> parts{
        {"organisation", "сведения об организации", {"sved_ob_org"}},
        {"parameters",
         "параметры расчёта",
         {"tabl_parametr", "const", "tabl_sposob_upravleny", "tabl_temperatur_zona"}},
        {"taxes", "налоги", {"sved_nalog"}},
        {"buildings", "дома", {"TABL_HARAKTER_DOM", "Objects", "Att_text", "Att_num"}},
        {"works", "работы", {"TABL_RABOT", "TABL_REMONT_DEL"}},
        {"wages", "оплата труда", {"oplata_truda", "tarif_setka"}},
        {"prices",
         "цены и нормы статей затрат",
         {"TABL_MATERIAL", "tabl_gsm", "tabl_to", "tabl_trud", "tabl_inv", "tabl_rashody",
          "tabl_amort", "tabl_proch", "tabl_canc"}},
        {"funds", "фонды развития", {"razv_org", "razv_soc"}},
        {"results",
         "результаты расчёта",
         {"ot_oplata", "ot_mat", "ot_gsm", "ot_amort", "ot_to", "ot_inv", "ot_trud", "ot_rashody",
          "ot_vneexpl", "ot_prib", "ot_nalogi", "tabl_temp", "tabl_temp_house"}},
        {"journal", "журнал", {"log"}},
        {"users", "пользователи и роли", {"roles", "users"}},
    };
    return parts;
}

// The first part that lists the table wins.
const ServerPart& partOfTable(const std::string& table) {
    for (const ServerPart& part : serverParts())
        for (const char* member : part.tables)
            if (table == member)
                return part;
    throw std::out_of_range("no part holds table " + table);
}

// Example: "TABL_RABOT" becomes "tabl_rabot". The server folds unquoted identifiers to lower case,
// so the quoted names created here match the unquoted ones used in other statements, such as log.
std::string serverName(const char* templateName) {
    std::string name(templateName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Example: a table ID with a Key column ID and a Text column NAME gives CREATE TABLE with the
// quoted id as bigint PRIMARY KEY and the quoted name as text, in column order.
std::string serverCreateStatement(const Table& table) {
    std::string sql = "CREATE TABLE " + quotedIdentifier(serverName(table.name)) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += quotedIdentifier(serverName(table.columns[i].name));
        sql += ' ';
        sql += serverType(table.columns[i].type);
    }
    return sql + ")";
}

ServerSchemaState inspectSchema(ServerConnection& connection) {
    // Emptiness is tested first, so a schema with only unrelated relations is Foreign, never
    // Empty.
    if (isEmpty(connection))
        return ServerSchemaState::Empty;
    const int format = formatMark(connection);
    if (format < 0 || !holdsTemplateTables(connection))
        return ServerSchemaState::Foreign;
    // A mark above kServerFormat means a newer program made the database.
    return format > kServerFormat ? ServerSchemaState::NewerFormat
                                  : ServerSchemaState::Organisation;
}

void createSchema(ServerConnection& connection) {
    // commit is reached only when every step has succeeded, so tables, marks, triggers and grants
    // are created together or not at all.
    ServerTransaction transaction(connection);
    makeSchemaTables(connection);
    finishSchema(connection);
    transaction.commit();
}

void makeSchemaTables(ServerConnection& connection) {
    requireUtf8(connection);
    // Only an empty schema goes on; an existing organisation of any format, or foreign tables,
    // stop it before anything is created.
    switch (inspectSchema(connection)) {
    case ServerSchemaState::Empty:
        break;
    case ServerSchemaState::Organisation:
    case ServerSchemaState::NewerFormat:
        throw ServerError(ServerFailure::NotOrganisation,
                          "База данных «" + connection.address().database +
                              "» на сервере уже хранит организацию.");
    case ServerSchemaState::Foreign:
        throw ServerError(ServerFailure::NotOrganisation,
                          "База данных «" + connection.address().database +
                              "» на сервере не пуста: в ней есть чужие таблицы.");
    }
    createTables(connection);
    createMarks(connection);
}

void finishSchema(ServerConnection& connection) {
    createTriggers(connection);
    grantServerRoles(connection);
}

bool checkOrganisation(ServerConnection& connection) {
    const std::string name = "«" + connection.address().database + "»";
    switch (inspectSchema(connection)) {
    case ServerSchemaState::Organisation:
        return false;
    case ServerSchemaState::NewerFormat:
        return true;
    case ServerSchemaState::Empty:
        throw ServerError(ServerFailure::NotOrganisation,
                          "База данных " + name + " на сервере пуста: организации в ней нет.");
    case ServerSchemaState::Foreign:
        // Foreign leaves the switch and reaches the throw below, and so does any value outside the
        // cases.
        break;
    }
    throw ServerError(ServerFailure::NotOrganisation,
                      "База данных " + name +
                          " на сервере не является базой данных ZHILMER: в ней нет таблиц "
                          "организации или отметки формата.");
}

std::vector<PartRevision> partRevisions(ServerConnection& connection) {
    // Sorted by part name. Parts never changed give empty texts, and the time is formatted as
    // day.month.year hour:minute:second. Columns are located by name.
    ServerResult rows =
        connection.run("SELECT part, revision, coalesce(changed_by, '') AS changed_by,"
                       " coalesce(to_char(changed_at, 'DD.MM.YYYY HH24:MI:SS'), '') AS changed_at"
                       " FROM zhilmer_revision ORDER BY part",
                       {}, "чтение ревизий");
    std::vector<PartRevision> revisions;
    for (int row = 0; row < rows.rows(); ++row)
        revisions.push_back(
            {rows.text(row, rows.column("part")), rows.integer(row, rows.column("revision")),
             rows.text(row, rows.column("changed_by")), rows.text(row, rows.column("changed_at"))});
    return revisions;
}
