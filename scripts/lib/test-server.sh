# shellcheck shell=bash
# A throw-away PostgreSQL server for the tests of the server mode: a cluster made by initdb in a
# temporary folder, run by an unprivileged user (the server refuses root), listening on
# 127.0.0.1 only, on a free port, with password logins. Sourced by scripts/test, which calls
# test_server_stop from its EXIT trap.
#
# test_server_start exports:
#   TARVELO_TEST_SERVER  a libpq URI of the maintenance database "postgres", as the superuser
#                        "tarvelo", without the password;
#   PGPASSFILE           the password file that gives libpq the password for it.

test_server_dir=""
test_server_user=""

# The newest server binaries Debian's postgresql packages installed.
test_server_bin()
{
    local dirs=(/usr/lib/postgresql/*/bin)
    [[ -x "${dirs[-1]}/initdb" ]] || return 1
    printf '%s\n' "${dirs[@]}" | sort -V | tail -n 1
}

test_server_as_owner()
{
    if [[ "$test_server_user" == "$(id -un)" ]]; then
        "$@"
    else
        runuser -u "$test_server_user" -- "$@"
    fi
}

# A port nothing listens on yet; the server's start fails if another takes it meanwhile, and
# the caller tries again.
test_server_free_port()
{
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
}

test_server_start()
{
    local bin password port tries
    bin="$(test_server_bin)" || {
        echo "test server: PostgreSQL's initdb is missing (Debian package postgresql)" >&2
        return 1
    }
    test_server_user="$(id -un)"
    if ((EUID == 0)); then
        test_server_user=postgres
    fi
    test_server_dir="$(mktemp -d /tmp/tarvelo-test-server.XXXXXX)"
    chown "$test_server_user" "$test_server_dir"
    password="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    (umask 077 && printf '%s\n' "$password" >"$test_server_dir/password")
    chown "$test_server_user" "$test_server_dir/password"
    test_server_as_owner "$bin/initdb" -D "$test_server_dir/data" -U tarvelo \
        --pwfile="$test_server_dir/password" --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 \
        >"$test_server_dir/initdb.log" 2>&1 || {
        cat "$test_server_dir/initdb.log" >&2
        return 1
    }
    for ((tries = 0; tries < 5; ++tries)); do
        port="$(test_server_free_port)"
        if test_server_as_owner "$bin/pg_ctl" -D "$test_server_dir/data" -w -t 60 \
            -l "$test_server_dir/server.log" \
            -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=''" \
            start >/dev/null; then
            break
        fi
        port=""
    done
    if [[ -z "$port" ]]; then
        echo "test server: PostgreSQL did not start; its log:" >&2
        cat "$test_server_dir/server.log" >&2
        return 1
    fi
    # Any port on loopback: the tests of a cut connection reach the server through a proxy.
    (umask 077 && printf '127.0.0.1:*:*:tarvelo:%s\n' "$password" >"$test_server_dir/pgpass")
    export PGPASSFILE="$test_server_dir/pgpass"
    export TARVELO_TEST_SERVER="postgresql://tarvelo@127.0.0.1:$port/postgres"
    echo "test server: PostgreSQL on 127.0.0.1:$port (data in $test_server_dir)"
}

test_server_stop()
{
    [[ -n "$test_server_dir" ]] || return 0
    local bin
    if bin="$(test_server_bin)" && [[ -f "$test_server_dir/data/postmaster.pid" ]]; then
        test_server_as_owner "$bin/pg_ctl" -D "$test_server_dir/data" -m fast -w stop \
            >/dev/null || true
    fi
    rm -rf -- "$test_server_dir"
    test_server_dir=""
}
