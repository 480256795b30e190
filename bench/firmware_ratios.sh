#!/usr/bin/env bash
# Times the patch of banks 1 and 2 into an S-record template beside srec_cat
# doing the same replacement and a copy of the template, and prints the
# ratios: first in this process (4 MB), then as whole processes
# (fenwarp-cli patch, cp, srec_cat; 4 MB and 9.8 MB) with the patch's peak
# memory. Goals, whole process: patch <= 1.5 x cp and <= 0.05 x srec_cat;
# memory <= the template's size plus a constant.
# Usage: bench/firmware_ratios.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
find_program() {
  local found
  found=$(find "$build" -name "$1" -type f -perm -u+x | head -n 1)
  if [ -z "$found" ]; then
    echo "$1 not found under $build; build it with: cmake --build $build --target $1" >&2
    exit 1
  fi
  echo "$found"
}
bench=$(find_program firmware_bench)
process_bench=$(find_program firmware_process_bench)
cli=$(find_program fenwarp-cli)
command -v srec_cat >/dev/null || { echo "srec_cat is missing (Debian package srecord)" >&2; exit 1; }
in_process=$(mktemp)
whole=$(mktemp)
trap 'rm -f "$in_process" "$whole"' EXIT
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
         --benchmark_format=json >"$in_process"
FENWARP_CLI="$cli" "$process_bench" --benchmark_repetitions=15 --benchmark_min_time=0.2 \
         --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
         --benchmark_format=json >"$whole"
python3 - "$in_process" "$whole" <<'PY'
import json, sys

def medians(path):
    runs = json.load(open(path))["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}

m = {name.split("/")[0]: r["real_time"] for name, r in medians(sys.argv[1]).items()}
patch, known, srec = m["BM_Patch"], m["BM_PatchKnown"], m["BM_SrecCat"]
cp, copy = m["BM_CopyCommand"], m["BM_Copy"]
print("in process, 4 MB template, median of 5:")
print(f"  patch, template hashed                 {patch:8.2f} ms")
print(f"  patch, template known                  {known:8.2f} ms")
print(f"  srec_cat (one pass)                    {srec:8.2f} ms")
print(f"  cp (program, like srec_cat)            {cp:8.2f} ms")
print(f"  copy in-process to a fresh file        {copy:8.2f} ms")
print(f"  patch known / srec_cat = {known / srec:.3f}   patch known / cp = {known / cp:.2f}"
      f"   patch known / copy = {known / copy:.2f}")

w = medians(sys.argv[2])
for size in ("40", "98"):
    get = lambda name: w[f"{name}/{size}/manual_time"]
    cp, srec = get("BM_ProcessCp")["real_time"], get("BM_ProcessSrecCat")["real_time"]
    patch = get("BM_ProcessPatch")
    print(f"whole process, template {int(size) / 10:.1f} MB, median of 15 (interleaved):")
    for label, name in (("patch", "BM_ProcessPatch"),
                        ("patch, template hashed", "BM_ProcessPatchTemplateHashed"),
                        ("cp", "BM_ProcessCp"), ("srec_cat", "BM_ProcessSrecCat")):
        print(f"  {label:24s} {get(name)['real_time']:8.2f} ms")
    t = patch["real_time"]
    print(f"  {'patch':24s} / cp = {t / cp:.2f} (goal <= 1.50)   / srec_cat = {t / srec:.3f}"
          f" (goal <= 0.050)")
    t = get("BM_ProcessPatchTemplateHashed")["real_time"]
    print(f"  {'patch, template hashed':24s} / cp = {t / cp:.2f}   / srec_cat = {t / srec:.3f}"
          "   (the first update after the template changed: for reference)")
    idle = get("BM_ProcessHelp")["peak_kib"]
    peak = max(patch["peak_kib"], get("BM_ProcessPatchTemplateHashed")["peak_kib"])
    if idle < 0 or peak < 0:
        print("  patch peak memory: not measured (/usr/bin/time is missing; Debian package time)")
        continue
    print(f"  patch peak memory {peak:8.0f} KiB (program alone, --help: {idle:.0f} KiB;"
          f" template {patch['template_kib']:.0f} KiB)")
    print(f"  memory of the patch beyond the program's own: {peak - idle:.0f} KiB"
          f" (goal: <= template + constant)")
PY
