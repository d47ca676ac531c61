#!/usr/bin/env bash
# Load on GET user and POST user/synchronize with the server on SQLite or on PostgreSQL, one or
# more processes side by side (wrk targets each process; no balancer).
#
#   bench/server_load_processes.sh sqlite|postgresql [PROCESSES] [BUILD_DIR] [SECONDS]
#                                  (defaults: 1, build/release, 5)
#
# postgresql runs inside tools/with_postgres.sh: a throwaway cluster with test settings (fsync
# off), so the figures show the server and the database's concurrency, not a disk. Each process
# gets SERVER_THREADS io threads (default 4). Prints the summed requests/s and the worst p99 over
# the processes at 50 and 500 keep-alive connections in all, split evenly.
# wrk does not check certificates; the game's client always does.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
engine=${1:?sqlite or postgresql}
processes=${2:-1}
build=${3:-$root/build/release}
seconds=${4:-5}
threads=${SERVER_THREADS:-4}
server=$build/server/vandrel-server
[[ -x $server ]] || { echo "no $server: cmake --preset release && cmake --build --preset release --target vandrel-server" >&2; exit 1; }
if [[ $engine == postgresql && -z ${VANDREL_TEST_DATABASE:-} ]]; then
  exec "$root/tools/with_postgres.sh" "$0" "$@"
fi
command -v wrk > /dev/null || { echo "needs wrk (apt-get install wrk)" >&2; exit 1; }

work=$(mktemp -d /tmp/vandrel-load.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

database=()
if [[ $engine == postgresql ]]; then
  psql -q -c "CREATE DATABASE vandrel_load" "$VANDREL_TEST_DATABASE" 2>/dev/null || true
  database=(--database "${VANDREL_TEST_DATABASE%/*}/vandrel_load")
fi
bases=()
for i in $(seq "$processes"); do
  # One data folder for all: the processes share its certificate.
  "$server" --listen 127.0.0.1:0 --data-dir "$work/data" --threads "$threads" --uploads-per-minute 0 "${database[@]}" > "$work/server-$i.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    grep -q "listening on" "$work/server-$i.log" && break
    sleep 0.05
  done
  base=$(grep -o 'https://[^ ]*' "$work/server-$i.log" | head -1)
  [[ -n $base ]] || { cat "$work/server-$i.log" >&2; exit 1; }
  bases+=("$base")
done
ca=$work/data/tls/ca.pem

# Eight guests to spread the load over (the registration limit allows 10 per address an hour).
tokens=()
for _ in 1 2 3 4 5 6 7 8; do
  tokens+=("$(curl -s --cacert "$ca" -X POST "${bases[0]}auth/register" | python3 -c 'import json,sys; print(json.load(sys.stdin)["data"][0]["token"])')")
done

# wrk scripts: each request takes the next guest's token; uploads carry a new "Balls" value.
python3 - "$root/bench" "$work" "${tokens[@]}" << 'PY'
import json, sys
bench_dir, work, tokens = sys.argv[1], sys.argv[2], sys.argv[3:]
sys.dont_write_bytecode = True  # nothing written beside the bench scripts
sys.path.insert(0, bench_dir)
from upload_body import upload_body_parts
before, after = upload_body_parts()
common = "local tokens = {" + ",".join('"%s"' % t for t in tokens) + "}\n" + \
    "local n = 0\nlocal function next_token() n = n + 1; return tokens[n % #tokens + 1] end\n"
with open(f"{work}/get_user.lua", "w") as f:
    f.write(common + 'request = function() return wrk.format("GET", "/api/v1/user", '
            '{["Authorization"] = "Bearer " .. next_token()}) end\n')
with open(f"{work}/synchronize.lua", "w") as f:
    f.write(common + f"""
local before, after = {json.dumps('{"data":' + before)}, {json.dumps(after + '}')}
request = function()
  local body = before .. tostring(n + 1000 * math.random(1, 1000000)) .. after
  return wrk.format("POST", "/api/v1/user/synchronize",
    {{["Authorization"] = "Bearer " .. next_token(), ["Content-Type"] = "application/json"}}, body)
end
""")
PY

# wrk on every process at once (run in a subshell: `wait` waits for these wrk runs only);
# prints "requests/s worst_p99_ms non_2xx".
run() {
  local script=$1 connections=$2
  local each=$((connections / processes)) wrk_threads=2
  ((each < wrk_threads)) && wrk_threads=$each
  local outs=()
  for i in "${!bases[@]}"; do
    wrk -t"$wrk_threads" -c"$each" -d"${seconds}s" --latency -s "$work/$script.lua" "${bases[$i]}" > "$work/wrk-$i.out" 2>&1 &
    outs+=("$work/wrk-$i.out")
  done
  wait
  python3 - "${outs[@]}" << 'PY'
import re, sys
rate = p99 = bad = 0
for name in sys.argv[1:]:
    text = open(name).read()
    rate += float(re.search(r"Requests/sec:\s*([\d.]+)", text).group(1))
    m = re.search(r"\s99%\s+([\d.]+)(us|ms|s)\b", text)
    p99 = max(p99, float(m.group(1)) * {"us": 0.001, "ms": 1, "s": 1000}[m.group(2)])
    b = re.search(r"Non-2xx or 3xx responses:\s*(\d+)", text)
    bad += int(b.group(1)) if b else 0
print(f"{rate:.0f} {p99:.2f} {bad}")
PY
}

echo "$engine, $processes process(es) x $threads io threads; ${seconds} s per run; $(nproc) cores"
printf '%-12s %6s %12s %10s %8s\n' endpoint conns "requests/s" "p99 ms" non-2xx
for connections in 50 500; do
  for endpoint in get_user synchronize; do
    read -r rate p99 bad <<< "$(run "$endpoint" "$connections")"
    printf '%-12s %6d %12s %10s %8s\n' "$endpoint" "$connections" "$rate" "$p99" "$bad"
  done
done
