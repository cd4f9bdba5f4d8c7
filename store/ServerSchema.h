#pragma once

#include "store/Schema.h"

#include <cstdint>
#include <string>
#include <vector>

class ServerConnection;

// An organisation on a PostgreSQL server: the tables of the database files
// (templateTables()) with PostgreSQL's types and lower-case names, texts in
// UTF-8, plus what a shared store needs:
//
//   zhilmer_format   one row: the format of the schema, as db_format marks a file
//   zhilmer_revision one row per part: its revision, who changed it last and when
//   log.author       the journal names the server user who wrote each line
//
// A trigger on every table counts each change into its part's revision and
// sends NOTIFY zhilmer_change with the part's name, for other sessions that
// LISTEN.

inline constexpr int kServerFormat = 1;
inline constexpr const char* kChangeChannel = "zhilmer_change";

// A part of the organisation that changes as a whole: what one window edits,
// what one role may or may not change, what a revision counts.
struct ServerPart {
    const char* name;  // as stored in zhilmer_revision and sent by NOTIFY
    const char* label; // in Russian, for messages
    std::vector<const char*> tables;
};

// Every template table belongs to exactly one part.
const std::vector<ServerPart>& serverParts();

// The part a template table belongs to; throws std::out_of_range.
const ServerPart& partOfTable(const std::string& table);

// A template name as the server spells it (lower case, so that psql users
// write it unquoted).
std::string serverName(const char* templateName);

// "CREATE TABLE ..." of a template table on the server.
std::string serverCreateStatement(const Table& table);

enum class ServerSchemaState {
    Empty,        // no tables at all: the schema may be made there
    Organisation, // an organisation of this format or an older one
    NewerFormat,  // an organisation a newer version of the program made: read only
    Foreign,      // tables that are not an organisation's
};

// What the connected database holds, checked against the template's tables
// and columns (extra ones are tolerated, as in the files).
ServerSchemaState inspectSchema(ServerConnection& connection);

// Makes the organisation's schema on an empty database in one transaction:
// tables, format mark, revisions, triggers, and the server roles with their
// grants (ServerRoles.h). Throws ServerError, with nothing made, when the
// database is not empty, is not UTF-8, or the user may not create tables
// or roles.
void createSchema(ServerConnection& connection);

// The same in two steps inside the caller's transaction, for a schema that
// is filled in between: the tables and marks on an empty UTF-8 database
// first, then the triggers and grants, so that filling it counts no change
// (a trigger per inserted row would cost more than the rows).
void makeSchemaTables(ServerConnection& connection);
void finishSchema(ServerConnection& connection);

// Checks that the database holds an organisation this program may open;
// throws ServerError (NotOrganisation) otherwise. Returns whether it may
// only be read (a newer format).
bool checkOrganisation(ServerConnection& connection);

struct PartRevision {
    std::string part;
    std::int64_t revision = 0;
    std::string changedBy; // the server user, empty before the first change
    std::string changedAt; // "dd.mm.yyyy hh:mm:ss" in the server's time zone
};

std::vector<PartRevision> partRevisions(ServerConnection& connection);
