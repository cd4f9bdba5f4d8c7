/*
 * Sets up and queries the three server group roles that mirror the program's roles. serverRoles is
 * the one table read by the other functions: grantServerRoles creates the roles, gives them read
 * access to everything and write access to the tables of their parts, connectedRole picks the
 * first role the session user belongs to, and mayChange answers from that role's list of parts.
 */
#include "store/ServerRoles.h"

#include "store/ServerConnection.h"
#include "store/ServerSchema.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Joins the quoted role names with ", " so that one GRANT covers all three roles.
std::string roleList() {
    std::string list;
    for (const ServerRoleDescription& role : serverRoles())
        list += (list.empty() ? "" : ", ") + quotedIdentifier(role.serverName);
    return list;
}

void createMissingRole(ServerConnection& connection, const char* name) {
    // The role is looked up first because CREATE ROLE fails for an existing role, and inside
    // createSchema's transaction that failure would abort everything.
    ServerResult existing = connection.run("SELECT 1 FROM pg_roles WHERE rolname = $1",
                                           {std::string(name)}, "чтение ролей сервера");
    if (existing.rows() == 0)
        connection.run("CREATE ROLE " + quotedIdentifier(name) + " NOLOGIN", {},
                       std::string("создание роли ") + name);
}

// Grants the same rights on every table of the parts to the role.
void grantOnParts(ServerConnection& connection, const ServerRoleDescription& role) {
    // A part name that is not in serverParts grants nothing.
    for (const char* partName : role.changedParts)
        for (const ServerPart& part : serverParts())
            if (part.name == std::string(partName))
                for (const char* table : part.tables)
                    connection.run("GRANT INSERT, UPDATE, DELETE ON " +
                                       quotedIdentifier(serverName(table)) + " TO " +
                                       quotedIdentifier(role.serverName),
                                   {}, std::string("выдача прав на ") + table);
}

} // namespace

const std::vector<ServerRoleDescription>& serverRoles() {
    // Director comes first and Engineer last, and connectedRole depends on that order to return
    // the highest role.
    static const std::vector<ServerRoleDescription> roles{
        {ServerRole::Director,
         "Директор",
         "zhilmer_director",
         {"organisation", "parameters", "taxes", "buildings", "works", "wages", "prices", "funds",
          "results", "users"}},
        {ServerRole::Economist,
         "Экономист",
         "zhilmer_economist",
         {"organisation", "parameters", "taxes", "buildings", "works", "wages", "prices", "funds",
          "results"}},
        {ServerRole::Engineer, "Инженер", "zhilmer_engineer", {"buildings", "works", "results"}},
    };
    return roles;
}

const ServerRoleDescription& describe(ServerRole role) {
    for (const ServerRoleDescription& description : serverRoles())
        if (description.role == role)
            return description;
    throw std::out_of_range("unknown server role");
}

void grantServerRoles(ServerConnection& connection) {
    for (const ServerRoleDescription& role : serverRoles())
        createMissingRole(connection, role.serverName);
    const std::string everyone = roleList();
    connection.run(
        "GRANT USAGE ON SCHEMA " +
            quotedIdentifier(
                connection.run("SELECT current_schema()", {}, "чтение схемы").text(0, 0)) +
            " TO " + everyone,
        {}, "выдача прав на схему");
    for (const Table& table : templateTables())
        connection.run("GRANT SELECT ON " + quotedIdentifier(serverName(table.name)) + " TO " +
                           everyone,
                       {}, std::string("выдача прав на ") + table.name);
    // The revision and format tables are only read: their rows change through the trigger
    // function, which runs with its owner's rights.
    connection.run("GRANT SELECT ON zhilmer_format, zhilmer_revision TO " + everyone, {},
                   "выдача прав на ревизии");
    // Only INSERT on the journal, so its lines can be added but not rewritten.
    connection.run("GRANT INSERT ON log TO " + everyone, {}, "выдача прав на журнал");
    for (const ServerRoleDescription& role : serverRoles())
        grantOnParts(connection, role);
    // ADMIN OPTION lets the director grant the other two roles to server users.
    connection.run("GRANT zhilmer_economist, zhilmer_engineer TO zhilmer_director"
                   " WITH ADMIN OPTION",
                   {}, "выдача прав директору");
}

std::optional<ServerRole> connectedRole(ServerConnection& connection) {
    for (const ServerRoleDescription& role : serverRoles()) {
        ServerResult member =
            connection.run("SELECT pg_has_role(session_user, $1, 'MEMBER')",
                           {std::string(role.serverName)}, "чтение роли пользователя");
        // pg_has_role's boolean comes back as the text "t". The first match in serverRoles' order
        // wins, so a member of both director and engineer counts as Director. This takes one query
        // per role, at most three.
        if (member.text(0, 0) == "t")
            return role.role;
    }
    return std::nullopt;
}

bool mayChange(ServerRole role, const std::string& part) {
    // describe throws out_of_range for a role that has no entry in the table.
    const std::vector<const char*>& parts = describe(role).changedParts;
    return std::any_of(parts.begin(), parts.end(), [&](const char* name) { return part == name; });
}
