#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL cluster of its own, and always stops the cluster and
# removes its folder afterwards, however the command ends.
#
#   tools/with_postgres.sh COMMAND [ARGS...]
#
# The command sees VANDREL_TEST_DATABASE, a postgresql:// URI of the cluster's "postgres"
# database (tests create a database of their own from it), and PGHOST / PGPORT for psql.
# Exits 77 (CTest's skip code) when PostgreSQL's server programs are not installed.
# As root the cluster runs as the "postgres" user, since PostgreSQL refuses to run as root.
set -euo pipefail

bindir=""
if command -v pg_config >/dev/null && [ -x "$(pg_config --bindir)/initdb" ]; then
  bindir="$(pg_config --bindir)"
else
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && bindir="$candidate"
  done
fi
if [ -z "$bindir" ]; then
  echo "with_postgres: PostgreSQL's server (initdb, pg_ctl) is not installed; skipping." \
       "scripts/install-deps.sh installs postgresql-15." >&2
  exit 77
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id postgres >/dev/null 2>&1; then
    echo "with_postgres: running as root needs a 'postgres' user to own the cluster; skipping." >&2
    exit 77
  fi
  as_owner=(runuser -u postgres --)
fi

# A short path: the socket's full name must stay under 107 bytes.
run_dir="$(mktemp -d /tmp/vpg.XXXXXX)"
chmod 755 "$run_dir"
[ ${#as_owner[@]} -eq 0 ] || chown postgres "$run_dir"
data="$run_dir/data"
port=$((20000 + RANDOM % 20000))

stop_cluster() {
  if [ -f "$data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$run_dir"
}
trap stop_cluster EXIT
trap 'exit 130' INT TERM

"${as_owner[@]}" "$bindir/initdb" -D "$data" -U postgres --locale=C.UTF-8 -E UTF8 -A trust --no-sync \
  >"$run_dir/initdb.log" 2>&1 || { cat "$run_dir/initdb.log" >&2; exit 1; }
# Test settings: nothing here must survive a crash.
cat >>"$data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$run_dir'
max_connections = 200
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
# The port is a guess on a shared machine: one taken by something else is tried again elsewhere.
for attempt in 1 2 3 4 5; do
  if "${as_owner[@]}" "$bindir/pg_ctl" -D "$data" -l "$run_dir/server.log" -w start >/dev/null; then
    break
  fi
  if [ "$attempt" -eq 5 ] || ! grep -q "could not bind" "$run_dir/server.log"; then
    cat "$run_dir/server.log" >&2
    exit 1
  fi
  port=$((20000 + RANDOM % 20000))
  sed -i "s/^port = .*/port = $port/" "$data/postgresql.conf"
done

export PGHOST="$run_dir" PGPORT="$port" PGUSER=postgres
export VANDREL_TEST_DATABASE="postgresql://postgres@127.0.0.1:$port/postgres"
status=0
"$@" || status=$?
exit "$status"
