#!/usr/bin/env bash
# Starts or stops a private PostgreSQL server for the tests, kept whole in
# one folder: its data, its log and its Unix socket (no TCP port is opened).
#
#   scripts/pg-test-server.sh start DIR   a fresh server in DIR (a leftover one there is removed first)
#   scripts/pg-test-server.sh stop DIR    stops it and removes DIR, so nothing is left behind
#   scripts/pg-test-server.sh halt DIR    stops it at once, as a crash would, keeping DIR
#   scripts/pg-test-server.sh resume DIR  starts the halted server again on its data
#
# The superuser is "zhilmer_admin", admitted from the socket without a
# password; every other role signs in with its password, so the tests can
# check a refused one. PostgreSQL refuses to run as root, so under root the
# server runs as the user "nobody", which owns DIR. DIR must be short: a
# socket's path holds at most 107 bytes.
set -euo pipefail

usage() {
    echo "usage: $0 start|stop|halt|resume DIR" >&2
    exit 2
}
[[ $# -eq 2 ]] || usage
command=$1
dir=$2
[[ "$dir" == /* ]] || dir="$PWD/$dir"

# The newest installed server's programs (Debian keeps them out of PATH).
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z "$bindir" || ! -x "$bindir/pg_ctl" ]]; then
    echo "PostgreSQL's server is not installed (package postgresql): run scripts/setup.sh" >&2
    exit 1
fi

# Runs a command as the server's own user.
as_server_user() {
    if [[ $(id -u) -eq 0 ]]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}

stop_server() {
    if [[ -f "$dir/data/postmaster.pid" ]]; then
        as_server_user "$bindir/pg_ctl" stop -D "$dir/data" -m immediate -w >/dev/null || true
    fi
    rm -rf "$dir"
}

start_server() {
    stop_server
    mkdir -p "$dir"
    chmod 700 "$dir"
    [[ $(id -u) -eq 0 ]] && chown nobody:nogroup "$dir"
    # The superuser signs in over the socket without a password; the others
    # with theirs (scram-sha-256). The cluster's texts are UTF-8.
    as_server_user "$bindir/initdb" -D "$dir/data" -U zhilmer_admin -E UTF8 --locale=C.UTF-8 \
        --auth-local=scram-sha-256 --auth-host=reject >"$dir/initdb.log" 2>&1 || {
        cat "$dir/initdb.log" >&2
        exit 1
    }
    {
        echo "local all zhilmer_admin trust"
        cat "$dir/data/pg_hba.conf"
    } >"$dir/hba.tmp"
    as_server_user cp "$dir/hba.tmp" "$dir/data/pg_hba.conf"
    rm -f "$dir/hba.tmp"
    run_server
    # Clients that are not the server's user reach the socket through DIR.
    chmod 711 "$dir"
}

run_server() {
    as_server_user "$bindir/pg_ctl" start -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off" >/dev/null || {
        cat "$dir/server.log" >&2
        exit 1
    }
}

halt_server() {
    as_server_user "$bindir/pg_ctl" stop -D "$dir/data" -m immediate -w >/dev/null
}

case "$command" in
start) start_server ;;
stop) stop_server ;;
halt) halt_server ;;
resume) run_server ;;
*) usage ;;
esac
