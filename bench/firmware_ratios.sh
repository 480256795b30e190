#!/usr/bin/env bash
# Times `fenwarp-cli patch PROJECT` as a whole process on S-record templates of
# 4 MiB and 10 MiB, interleaved with a durable copy of the template
# (dd bs=1M conv=fsync), srec_cat doing the same replacement of banks 1 and 2
# and a plain cp, and prints the medians, the ratios and whether each goal is
# met:
#   patch <= 2.5 x the durable copy, patch <= 0.1 x srec_cat, and a peak
#   memory of at most 4 MiB beyond the program's own (its patch of a tiny
#   template), whatever the template's size.
# The ratio to cp is printed for reference. A goal missed is reported, never
# an exit status: benchmarks are not tests.
# Usage: bench/firmware_ratios.sh [BUILD_DIR]   (default: build)
# FENWARP_BENCH_RUNS sets the runs of each command (default 31);
# FENWARP_BENCH_DIR the folder the program folders are made in (default: the
# benchmark's own folder in BUILD_DIR).
set -euo pipefail
build=${1:-build}
runs=${FENWARP_BENCH_RUNS:-31}
# The benchmark's program folders (fenwarp-firmware-bench-*) hold copies of
# fenwarp-cli, and a run that was interrupted leaves them behind: they are
# never searched, or a stale copy could be timed in place of the build's.
find_program() {
  local found
  found=$(find "$build" -name 'fenwarp-firmware-bench-*' -prune -o \
    -name "$1" -type f -perm -u+x -print | head -n 1)
  if [ -z "$found" ]; then
    echo "$1 not found under $build; build it with: cmake --build $build --target $1" >&2
    exit 1
  fi
  echo "$found"
}
bench=$(find_program firmware_process_bench)
cli=$(find_program fenwarp-cli)
command -v srec_cat >/dev/null ||
  echo "srec_cat is missing (Debian package srecord): its ratio is not measured" >&2
[ -x /usr/bin/time ] ||
  echo "/usr/bin/time is missing (Debian package time): the peak memory is not measured" >&2
work=${FENWARP_BENCH_DIR:-$(dirname "$bench")}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
FENWARP_CLI="$cli" "$bench" --benchmark_repetitions="$runs" \
  --benchmark_enable_random_interleaving=true --benchmark_format=json >"$results"
python3 - "$results" "$runs" "$(stat -f -c %T "$work")" <<'PY'
import json, statistics, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
count, file_system = sys.argv[2], sys.argv[3]
times, peaks, template_kib, errors = {}, {}, {}, {}
for r in runs:
    if r.get("run_type") != "iteration":
        continue
    family, size = r["run_name"].split("/")[:2]
    key = (family, int(size))
    if r.get("error_occurred"):
        errors[key] = r.get("error_message", "failed")
        continue
    times.setdefault(key, []).append(r["real_time"])
    if r.get("peak_kib", -1) >= 0:
        peaks.setdefault(key, []).append(r["peak_kib"])
    if "template_kib" in r:
        template_kib[key] = r["template_kib"]

median = lambda values: statistics.median(values) if values else None
goals = []  # (what, met), met None when not measured
where = ""  # the template the ratios below are of

def time_of(family, size):
    return median(times.get((family, size)))

def show(label, family, size):
    t = time_of(family, size)
    text = f"{t:9.2f} ms" if t is not None else "not measured: " + errors.get((family, size), "no run")
    print(f"  {label:32s} {text}")

def ratio(label, numerator, denominator, goal=None, digits=2):
    if numerator is None or denominator is None:
        print(f"  {label:32s} not measured")
        if goal is not None:
            goals.append((f"{label} ({where})", None))
        return
    value = numerator / denominator
    line = f"  {label:32s} {value:9.{digits}f}"
    if goal is None:
        line += "   (for reference)"
    else:
        met = value <= goal
        goals.append((f"{label} ({where})", met))
        line += f"   goal <= {goal:.{digits}f}   {'met' if met else 'MISSED'}"
    print(line)

print(f"whole processes, median of {count} interleaved runs each"
      f" (program folders on {file_system}):")
for size in (4, 10):
    where = f"template {size} MiB"
    print(where + ":")
    show("fenwarp-cli patch P", "BM_Patch", size)
    show("dd bs=1M conv=fsync (durable)", "BM_DurableCopy", size)
    show("srec_cat, same replacement", "BM_SrecCat", size)
    show("cp", "BM_Cp", size)
    patch = time_of("BM_Patch", size)
    ratio("patch / durable copy", patch, time_of("BM_DurableCopy", size), 2.5)
    ratio("patch / srec_cat", patch, time_of("BM_SrecCat", size), 0.1, 3)
    ratio("patch / cp", patch, time_of("BM_Cp", size))

print("peak memory of fenwarp-cli patch P (GNU time's maximum resident set, median):")
own = median(peaks.get(("BM_Patch", 0)))
if own is None:
    print("  not measured: "
          + errors.get(("BM_Patch", 0), "/usr/bin/time is missing (Debian package time)"))
    goals += [(f"memory (template {size} MiB)", None) for size in (4, 10)]
else:
    tiny = template_kib.get(("BM_Patch", 0), 0)
    print(f"  {'tiny template (' + format(tiny, '.0f') + ' KiB)':32s} {own:9.0f} KiB   the program's own")
    for size in (4, 10):
        peak = median(peaks.get(("BM_Patch", size)))
        label = f"template {size} MiB"
        if peak is None:
            print(f"  {label:32s} not measured")
            goals.append((f"memory ({label})", None))
            continue
        beyond = peak - own
        met = beyond <= 4096
        goals.append((f"memory ({label})", met))
        print(f"  {label:32s} {peak:9.0f} KiB   beyond the program's own {beyond:6.0f} KiB"
              f"   goal <= 4096 KiB   {'met' if met else 'MISSED'}")

met = sum(1 for _, m in goals if m)
missed = [label for label, m in goals if m is False]
unmeasured = [label for label, m in goals if m is None]
print(f"goals met: {met} of {len(goals)}"
      + (f"; missed: {', '.join(missed)}" if missed else "")
      + (f"; not measured: {', '.join(unmeasured)}" if unmeasured else ""))
PY
