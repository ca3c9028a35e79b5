#!/usr/bin/env bash
# One lug through the tool, side by side with another build of it:
#
#   bash bench/one_lug.sh TOOL [OTHER_TOOL] [RUNS]
#
# Runs TOOL on examples/worked_lug.json and, when given, OTHER_TOOL with
# --jobs 1 (the old tool's fastest way for one lug), taking turns, RUNS
# times each (default 200), output to /dev/null; prints the mean and the
# least wall time of each and their ratio. The load average is printed
# first and last: the figures mean little on a busy machine.
set -euo pipefail
tool=${1:?tool}
other=${2:-}
runs=${3:-200}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lug="$here/examples/worked_lug.json"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $runs runs each"
python3 - "$tool" "$other" "$lug" "$runs" <<'PY'
import subprocess, sys, time
tool, other, lug, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
commands = {"tool": [tool, lug]}
if other:
    commands["other --jobs 1"] = [other, "--jobs", "1", lug]
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        times[name].append(time.perf_counter() - start)
for name, t in times.items():
    print(f"{name:15s} mean {1e3 * sum(t) / len(t):6.2f} ms, least {1e3 * min(t):6.2f} ms")
if other:
    a, b = times["tool"], times["other --jobs 1"]
    print(f"ratio of means {sum(a) / sum(b):.2f}, of least {min(a) / min(b):.2f}")
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
