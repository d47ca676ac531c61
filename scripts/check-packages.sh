#!/usr/bin/env bash
# Checks the Debian packages scripts/package.sh made (in build/package, or the folder given):
# lintian reports no error, and both programs run from the packages' files unpacked into a
# temporary root (dpkg -x, nothing installed), which proves that they find their assets from
# where they are and that the packages' dependencies are what they link: the game headless for
# a few seconds, the server for one request.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/package}
shopt -s nullglob
game=("$dir"/vandrel_*.deb)
server=("$dir"/vandrel-server_*.deb)
if ((${#game[@]} != 1 || ${#server[@]} != 1)); then
  echo "check-packages: expected one vandrel_*.deb and one vandrel-server_*.deb in $dir" >&2
  exit 1
fi

echo "== lintian"
lintian --fail-on error --info "${game[0]}" "${server[0]}"

root=$(mktemp -d)
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
dpkg -x "${game[0]}" "$root/tree"
dpkg -x "${server[0]}" "$root/tree"
bin=$root/tree/usr/bin
games=$root/tree/usr/games

echo "== versions"
"$games/vandrel" --version
"$bin/vandrel-server" --version

echo "== the game, headless, from the unpacked tree"
"$games/vandrel" --headless --seconds 5 --data-dir "$root/game-data" --report "$root/report.json" \
  --do "wait 3; tap; wait 1" >"$root/game.out" 2>&1 || { cat "$root/game.out"; exit 1; }
grep -q "assets from $root/tree/usr/share/vandrel" "$root/game.out" || {
  cat "$root/game.out"
  echo "check-packages: the game did not read the unpacked assets" >&2
  exit 1
}
grep -q '"scene"' "$root/report.json"
echo "ran 5 s; report $(wc -c <"$root/report.json") bytes"

echo "== the game without its assets says where it looked"
mkdir -p "$root/alone"
cp "$games/vandrel" "$root/alone/vandrel"
status=0
"$root/alone/vandrel" --headless --seconds 1 --data-dir "$root/game-data" >"$root/alone.out" 2>&1 || status=$?
cat "$root/alone.out"
if [ "$status" -ne 2 ] || ! grep -q "cannot find the game's assets.*$root/share/vandrel" "$root/alone.out"; then
  echo "check-packages: expected status 2 naming $root/share/vandrel, got $status" >&2
  exit 1
fi

echo "== the server, one request"
"$bin/vandrel-server" --listen 127.0.0.1:0 --data-dir "$root/server-data" >"$root/server.out" 2>&1 &
server_pid=$!
url=
for _ in $(seq 1 100); do
  url=$(sed -n 's/^listening on \(https:[^ ]*\) .*/\1/p' "$root/server.out")
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  cat "$root/server.out"
  echo "check-packages: the server did not start" >&2
  exit 1
fi
answer=$(curl --fail --silent --show-error --cacert "$root/server-data/tls/ca.pem" -X POST "${url}auth/register")
grep -q '"token"' <<<"$answer" || { echo "check-packages: no account in the answer" >&2; exit 1; }
echo "POST ${url}auth/register answered with a new account"
kill -TERM "$server_pid"
wait "$server_pid"
server_pid=
grep -q '^stopped$' "$root/server.out"
echo "packages: all checks passed"
