#!/usr/bin/env python3
"""Compiles many generated projects with two builds of fenwarp-cli and reports
every project whose bank files or exit status differ.

A refactor of the reading or the compile must not move a byte: build the old
revision's fenwarp-cli beside the new one and run
    python3 scripts/compare-compiles.py WORK_FOLDER OLD_CLI NEW_CLI COUNT
(DROP=1 also leaves an attribute out of about one record in a hundred).
The projects mix decimal and hexadecimal values, blanks, values that do not
convert, shuffled attributes, missing documents and empty tables.
"""
import os
import random
import shutil
import subprocess
import sys

tables = {
 'sdo': ["conf","IndexA","SubindexA","devIDB","IndexB","SubindexB","nbyteB","mnemonico"],
 'rpdodef': ["cobid","id_dev_orig","en_bypass","posind","n_tpdo"],
 'sdopdo': ["index","subindex","nrpdo","poscomp"],
 'emcydef': ["id_dev","mask_eq_ec","mask_eq_er","mask_eq_m1","mask_eq_m2","mask_eq_m3","enmask_eq_ec","enmask_eq_er","enmask_eq_m1","enmask_eq_m2","enmask_eq_m3","bypass_set"],
 'emcyword': ["index_addrm","subindex","extdata","devid"]+[f"bit{b}{s}" for b in range(16) for s in ("_b0","_b1","_poscomp")],
}
pargen = ["idA","BoudA","idB","BoudB","timeoutsdo","baudmodbus","parity","ser","devid"]
def value(r):
    k = r.random()
    if k < 0.5: return str(r.randrange(0, 300))
    if k < 0.7: return "0x%X" % r.randrange(0, 0x20000)
    if k < 0.75: return ""
    if k < 0.8: return r.choice([" ", "7x", "1 2", "0x", "-1", "-0x10", " 7 ", "\t9\t", "$FF", "&#32;5", "70000", "0x12345", "+3", "00012", "0X1f"])
    return str(r.choice([0, 1, 2, 3, 16, 17, 32, 33, 128, 129, 130]))
def esc(v): return v.replace('"', '&quot;') if '&#' in v else v.replace('&','&amp;').replace('"','&quot;').replace('<','&lt;')
DROP = os.environ.get("DROP") == "1"
def make(dirn, seed):
    r = random.Random(seed)
    os.makedirs(dirn, exist_ok=True)
    for t, attrs in tables.items():
        if r.random() < 0.1: continue
        n = r.choice([0, 1, 3, 10, 50, r.randrange(0, 400)])
        rows = []
        for i in range(n):
            a = list(attrs)
            if r.random() < 0.2: r.shuffle(a)
            if t == "sdo" and r.random() < 0.3: a.remove("mnemonico")
            if DROP and r.random() < 0.01: a.remove(r.choice(a))
            rows.append("<row " + " ".join(f'{x}="{esc(value(r))}"' for x in a) + "/>")
        sep = r.choice(["\r\n", "\n", "", " "])
        extra = r.choice(["", "<!-- c -->", "<?pi x?>"])
        open(os.path.join(dirn, t + ".xml"), "w").write(f"<{t}>{sep}{extra}" + sep.join(rows) + f"{sep}</{t}>{sep}")
    if r.random() < 0.95:
        els = "".join(f"<{p}>{esc(value(r)) if r.random()<0.9 else ' '}</{p}>" for p in pargen)
        open(os.path.join(dirn, "pargen.xml"), "w").write(f"<ParametriGenerali>{els}</ParametriGenerali>")
if len(sys.argv) != 5:
    sys.exit(__doc__)
root, old, new, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
diffs = 0
for s in range(count):
    d = os.path.join(root, f"P{s}")
    shutil.rmtree(d, ignore_errors=True)
    make(d, s)
    res = {}
    for name, cli in (("old", old), ("new", new)):
        shutil.rmtree(os.path.join(d, "bin"), ignore_errors=True)
        p = subprocess.run([cli, "compile", d], capture_output=True, text=True)
        files = {}
        if os.path.isdir(os.path.join(d, "bin")):
            for f in sorted(os.listdir(os.path.join(d, "bin"))):
                if f.startswith("bank"): files[f] = open(os.path.join(d, "bin", f), "rb").read()
        res[name] = (p.returncode, files, p.stderr)
    o, n = res["old"], res["new"]
    ob = {k: v for k, v in o[1].items() if k != "bankset.sha256"}
    nb = {k: v for k, v in n[1].items() if k != "bankset.sha256"}
    if o[0] != n[0] or ob != nb:
        diffs += 1
        print("DIFF", s, o[0], n[0], sorted(ob), sorted(nb), [k for k in ob if ob.get(k) != nb.get(k)])
        print(" old:", o[2][:300].replace("\n", " | "))
        print(" new:", n[2][:300].replace("\n", " | "))
print("projects", count, "differing", diffs)
