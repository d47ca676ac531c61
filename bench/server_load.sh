#!/usr/bin/env bash
# Load on the game server's endpoints beside a hello-world route on the same HTTPS stack.
#
#   bench/server_load.sh [BUILD_DIR] [SECONDS]     (defaults: build/release, 5)
#
# Starts BUILD_DIR/server/vandrel-server on loopback with the hidden hello route (--bench-hello),
# registers a few guests, and runs wrk (installed with apt-get when missing) for GET user,
# POST user/synchronize (a different document each request, so every one is written) and
# POST leaderboard/set-score (skipped, with a line saying so, while that endpoint answers 404) at
# 1, 50 and 500 keep-alive connections. Prints requests/s, p99 latency and the ratio to hello-world
# at the same connection count. Beside it, in the same run, nginx (Debian's nginx-light) with as
# many workers as the server has io threads answers a fixed JSON over TLS 1.3 with the same key
# type: the hello route's ratio to nginx, and p99s next to nginx's own. Last, ten bursts of 500
# connections on the hello route: the server's RSS after the first and after the tenth.
# Goals: hello >= 0.5x nginx; GET user >= 0.8x hello; synchronize >= 0.5x hello; p99 at 500
# connections for hello and GET user no worse than nginx's; RSS after ten bursts <= 1.3x the first.
# wrk does not check certificates; the game's client always does. SERVER_THREADS io threads
# (default 4), SERVER_WORKERS worker threads (default: the server's), NGINX=0 leaves nginx out.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-5}
threads=${SERVER_THREADS:-4}
workers=${SERVER_WORKERS:-}
server=$build/server/vandrel-server
[[ -x $server ]] || { echo "no $server: cmake --preset release && cmake --build --preset release --target vandrel-server" >&2; exit 1; }

if ! command -v wrk > /dev/null; then
  echo "installing wrk (Debian package)"
  if [[ $(id -u) -eq 0 ]]; then apt-get install -y wrk > /dev/null; else sudo apt-get install -y wrk > /dev/null; fi
fi

work=$(mktemp -d /tmp/vandrel-server-load.XXXXXX)
chmod 755 "$work"
pid=
nginx_pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
  [[ -n $nginx_pid ]] && kill "$nginx_pid" 2> /dev/null && wait "$nginx_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

server_args=(--listen 127.0.0.1:0 --data-dir "$work/data" --io-threads "$threads" --bench-hello --log-level warning
  --uploads-per-minute 0)
[[ -n $workers ]] && server_args+=(--worker-threads "$workers")
"$server" "${server_args[@]}" > "$work/server.log" 2>&1 &
pid=$!
for _ in $(seq 200); do
  grep -q "listening on" "$work/server.log" && break
  sleep 0.05
done
base=$(grep -o 'https://[^ ]*' "$work/server.log" | head -1)
[[ -n $base ]] || { cat "$work/server.log" >&2; exit 1; }
ca=$work/data/tls/ca.pem

# Guests to spread the load over (the registration limit allows 10 per address per hour).
tokens=()
for _ in 1 2 3 4 5 6 7 8; do
  tokens+=("$(curl -s --cacert "$ca" -X POST "${base}auth/register" | python3 -c 'import json,sys; print(json.load(sys.stdin)["data"][0]["token"])')")
done

# wrk scripts: each request takes the next guest's token; uploads carry a new "Balls" value each
# time, scores a new score with its signature.
python3 - "$root/bench" "$work" "${tokens[@]}" << 'EOF'
import hashlib, json, sys
bench_dir, work, tokens = sys.argv[1], sys.argv[2], sys.argv[3:]
sys.dont_write_bytecode = True  # nothing written beside the bench scripts
sys.path.insert(0, bench_dir)
from upload_body import upload_body_parts
before, after = upload_body_parts()
lua_tokens = "{" + ",".join('"%s"' % t for t in tokens) + "}"
common = f"""
local tokens = {lua_tokens}
local n = 0
local function next_token() n = n + 1; return tokens[n % #tokens + 1] end
"""
def write(name, body):
    with open(f"{work}/{name}.lua", "w") as f:
        f.write(common + body)
write("hello", 'request = function() return wrk.format("GET", "/api/v1/bench/hello") end\n')
write("get_user", 'request = function() return wrk.format("GET", "/api/v1/user", '
      '{["Authorization"] = "Bearer " .. next_token()}) end\n')
write("synchronize", f"""
local before, after = {json.dumps('{"data":' + before)}, {json.dumps(after + '}')}
request = function()
  local body = before .. tostring(n + 1000 * math.random(1, 1000000)) .. after
  return wrk.format("POST", "/api/v1/user/synchronize",
    {{["Authorization"] = "Bearer " .. next_token(), ["Content-Type"] = "application/json"}}, body)
end
""")
scores = ",".join('{"%d.25","%s"}' % (s, hashlib.sha1(str(s).encode()).hexdigest()) for s in range(1, 2001))
write("set_score", f"""
local scores = {{{scores}}}
request = function()
  local s = scores[n % #scores + 1]
  return wrk.format("POST", "/api/v1/leaderboard/set-score",
    {{["Authorization"] = "Bearer " .. next_token(), ["Content-Type"] = "application/json",
      ["Vandrel-Signature"] = s[2]}}, '{{"score":"' .. s[1] .. '"}}')
end
""")
EOF

set_score_status=$(curl -s -o /dev/null -w '%{http_code}' --cacert "$ca" -X POST -H "Authorization: Bearer ${tokens[0]}" \
  -H 'Content-Type: application/json' -H "Vandrel-Signature: $(printf 1 | sha1sum | cut -c1-40)" \
  -d '{"score":"1.25"}' "${base}leaderboard/set-score")
endpoints=(hello get_user synchronize)
if [[ $set_score_status == 404 ]]; then
  echo "leaderboard/set-score: skipped (the endpoint answers 404 on this server)"
else
  endpoints+=(set_score)
fi

# One wrk run: "requests/s p99_ms non_2xx".
run() {
  local script=$1 connections=$2 url=${3:-$base} wrk_threads=4
  ((connections < wrk_threads)) && wrk_threads=$connections
  wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency -s "$work/$script.lua" "$url" > "$work/wrk.out" 2>&1
  python3 - "$work/wrk.out" << 'EOF'
import re, sys
text = open(sys.argv[1]).read()
rate = float(re.search(r"Requests/sec:\s*([\d.]+)", text).group(1))
m = re.search(r"\s99%\s+([\d.]+)(us|ms|s)\b", text)
p99 = float(m.group(1)) * {"us": 0.001, "ms": 1, "s": 1000}[m.group(2)]
bad = re.search(r"Non-2xx or 3xx responses:\s*(\d+)", text)
errors = re.search(r"Socket errors:[^\n]*", text)
print(f"{rate:.0f} {p99:.2f} {bad.group(1) if bad else 0} {'errors' if errors else 'ok'}")
EOF
}

# The reference: nginx with as many workers, TLS 1.3 with an EC P-256 key like the server's.
nginx_base=
if [[ ${NGINX:-1} != 0 ]]; then
  if [[ ! -x ${NGINX_BINARY:-/usr/sbin/nginx} ]]; then
    echo "installing nginx-light (Debian package)"
    if [[ $(id -u) -eq 0 ]]; then apt-get install -y nginx-light > /dev/null; else sudo apt-get install -y nginx-light > /dev/null; fi
  fi
  nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=localhost \
    -keyout "$work/nginx.key" -out "$work/nginx.pem" 2> /dev/null
  user_line=""
  [[ $(id -u) -eq 0 ]] && user_line="user root;"
  cat > "$work/nginx.conf" << CONF
$user_line
worker_processes $threads;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx-body;
  server {
    listen 127.0.0.1:$nginx_port ssl;
    ssl_certificate $work/nginx.pem;
    ssl_certificate_key $work/nginx.key;
    ssl_protocols TLSv1.3;
    location / { default_type application/json; return 200 '{"code":200}'; }
  }
}
CONF
  "${NGINX_BINARY:-/usr/sbin/nginx}" -c "$work/nginx.conf" > "$work/nginx.out" 2>&1 &
  nginx_pid=$!
  for _ in $(seq 100); do
    curl -sk "https://127.0.0.1:$nginx_port/" > /dev/null 2>&1 && break
    sleep 0.05
  done
  nginx_base="https://127.0.0.1:$nginx_port/"
  echo 'request = function() return wrk.format("GET", "/") end' > "$work/nginx.lua"
fi

echo "server: $threads io threads, ${workers:-default} workers; wrk up to 4 threads, ${seconds} s per run; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-12s %6s %12s %10s %9s %8s %s\n' endpoint conns "requests/s" "p99 ms" "vs hello" non-2xx sockets
for connections in 1 50 500; do
  hello_rate=
  if [[ -n $nginx_base ]]; then
    read -r nginx_rate nginx_p99 bad sockets <<< "$(run nginx "$connections" "$nginx_base")"
    printf '%-12s %6d %12s %10s %9s %8s %s\n' nginx "$connections" "$nginx_rate" "$nginx_p99" "" "$bad" "$sockets"
  fi
  for endpoint in "${endpoints[@]}"; do
    read -r rate p99 bad sockets <<< "$(run "$endpoint" "$connections")"
    [[ $endpoint == hello ]] && hello_rate=$rate
    ratio=$(python3 -c "print(f'{100 * $rate / $hello_rate:.0f} %')")
    extra=""
    [[ $endpoint == hello && -n $nginx_base ]] && extra=$(python3 -c "print(f'{$rate / $nginx_rate:.2f}x nginx')")
    printf '%-12s %6d %12s %10s %9s %8s %s %s\n' "$endpoint" "$connections" "$rate" "$p99" "$ratio" "$bad" "$sockets" "$extra"
  done
done

# Memory under repeated bursts: ten times 500 connections opened, used and closed.
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
echo "RSS idle: $(rss) kB"
first=
for burst in $(seq 10); do
  wrk -t4 -c500 -d2s -s "$work/hello.lua" "$base" > /dev/null 2>&1
  sleep 0.5
  [[ $burst == 1 ]] && first=$(rss)
done
last=$(rss)
echo "RSS after the first burst of 500 connections: $first kB; after the tenth: $last kB ($(python3 -c "print(f'{$last / $first:.2f}x')"))"
