#pragma once

#include <optional>
#include <string>
#include <vector>

class ServerConnection;

// The roles of the files' `roles` table as server roles. The server itself
// enforces them through grants on the tables, so a user who connects with
// psql can do no more than through the program's windows:
//
//   part of the organisation        Директор  Экономист  Инженер
//   buildings, works                change    change     change
//   results of a recalculation      change    change     change
//   organisation, parameters,       change    change     read
//     taxes, wages, prices, funds
//   journal                         add       add        add
//   users and roles                 change    read       read
//
// Every role reads everything. Nobody rewrites the journal: its lines are
// only added, each naming its author. The director may also admit server
// users to the three roles (GRANT zhilmer_engineer TO ...). The server
// roles are the cluster's, shared by every organisation on that server.

enum class ServerRole { Director, Economist, Engineer };

struct ServerRoleDescription {
    ServerRole role;
    const char* fileName;                  // the `name` in the files' `roles` table
    const char* serverName;                // the server's group role
    std::vector<const char*> changedParts; // parts (ServerSchema.h) it may change
};

const std::vector<ServerRoleDescription>& serverRoles();

const ServerRoleDescription& describe(ServerRole role);

// Creates the three group roles where the cluster lacks them and grants
// them their rights on the tables of the connected database. Part of
// createSchema's transaction; needs the right to create roles.
void grantServerRoles(ServerConnection& connection);

// The role of the connected user: the highest of the group roles it is a
// member of, or none.
std::optional<ServerRole> connectedRole(ServerConnection& connection);

// Whether the role may change the part (by its name in ServerSchema.h).
bool mayChange(ServerRole role, const std::string& part);
