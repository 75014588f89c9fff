#!/usr/bin/env python3
"""The checks of korvane-batch against a reference of their own, written from the clauses.

Generates columns of every kind (grades of concrete and steel, seismic grades, positions, both
structures, deep and shallow sections, slender ones, overstressed ones), runs the tool with
--check, by the window's method and with --code 2010, and computes every check column again from
the figures of the design the tool wrote: the minimum steel (8.5.1, table 11.4.12-1), the layers of
bars (9.3.1), the side bars, the steel ratio, the axial compression ratio (table 11.4.16), the
stability factor and the out-of-plane capacity (6.2.15, 4.2.3), the in-plane capacity (6.2.17 with
6.2.8, 6.2.14 below 2a's), and which failures the check text names. Prints each difference and
exits 1 when there is one.

    scripts/test/checks_reference.py build/release/batch/korvane-batch [ROWS]
"""

import csv
import io
import math
import random
import subprocess
import sys

# Table 4.1.4-1: fc by grade.
CONCRETE = {15: 7.2, 20: 9.6, 25: 11.9, 30: 14.3, 35: 16.7, 40: 19.1, 45: 21.1, 50: 23.1,
            55: 25.3, 60: 27.5, 65: 29.7, 70: 31.8, 75: 33.8, 80: 35.9}
# Table 4.2.3-1 (2015): fy = f'y, f'y in axial compression, and the class for 8.5.1.
STEEL = {"HPB300": (270, 270, 0), "HRB335": (300, 300, 0), "HRB400": (360, 360, 1),
         "HRBF400": (360, 360, 1), "RRB400": (360, 360, 1), "HRB500": (435, 400, 2),
         "HRBF500": (435, 400, 2)}
STANDARD_BARS = [12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 40]
PHI = [1.00, 0.98, 0.95, 0.92, 0.87, 0.81, 0.75, 0.70, 0.65, 0.60, 0.56, 0.52, 0.48, 0.44, 0.40,
       0.36, 0.32, 0.29, 0.26, 0.23, 0.21, 0.19]


def single(x):
    """x rounded to single precision, as the tool writes its figures."""
    import struct
    return struct.unpack("f", struct.pack("f", x))[0]


def concrete_grade(fc):
    """The grade of the window's fc: the strongest whose fc (as a single) is not above it."""
    grade = None
    for g, f in CONCRETE.items():
        if single(f) <= fc:
            grade = g
    return grade


def steel_class(fy):
    return 0 if fy < 360 else 1 if fy < 435 else 2


def rho_min(steel, grade, seismic, corner, other):
    extra = 10 if grade is not None and grade >= 60 else 0   # "C60以上" takes C60 in
    base = [60, 55, 50][steel] + extra
    if seismic:
        row = [110, 90, 80, 70] if corner else [90, 70, 60, 50] if other else [100, 80, 70, 60]
        base = max(base, row[seismic - 1] + [10, 5, 0][steel] + extra)
    return base / 10000


def mu_limit(seismic, other, grade):
    row = [75, 85, 90, 95] if other else [65, 75, 85, 90]
    cut = 0 if grade is None or grade < 65 else 5 if grade < 75 else 10
    return (row[seismic - 1] - cut) / 100


def phi_of(slender):
    if slender <= 8:
        return 1.0
    if slender > 50:
        return None
    k = min(int((slender - 8) / 2), len(PHI) - 2)
    t = (slender - 8) / 2 - k
    return PHI[k] + (PHI[k + 1] - PHI[k]) * t


def layers(width, diameters):
    """Every allowed layer (9.3.1): n ≥ 2 bars, centres ≤ 300 apart, ≥ 50 clear; by area, fewer
    bars first on a tie."""
    out = []
    for d in diameters:
        n = 2
        while width / (n - 1) - d >= 50:
            if width / (n - 1) <= 300:
                out.append((n * d * d, n, d))
            n += 1
    out.sort()
    return [(n, d, n * math.pi * d * d / 4) for _, n, d in out]


def steel_stress(c, xi):
    if xi <= c["xi_b"]:
        return c["fy"]
    s = c["fy"] * (xi - c["beta1"]) / (c["xi_b"] - c["beta1"])
    return max(-c["fy_prime"], min(c["fy"], s))


def in_plane(c, As):
    """Nu along e by the clauses: the large case with the tension steel yielding (6.2.17-1, -2),
    6.2.14 when x < 2a's, else the small case solved for x with σs of 6.2.8 (x at most h)."""
    block = c["alpha1"] * c["fc"] * c["b"]
    e, h0, a, h = c["e"], c["h0"], c["a_s"], c["h"]
    # block/2·x² + block·(e − h0)·x − f'y·As·(h0 − a's) = 0
    B = block * (e - h0)
    C = -c["fy_prime"] * As * (h0 - a)
    x = (-B + math.sqrt(B * B - 2 * block * C)) / block
    if x <= c["xi_b"] * h0:
        if x < 2 * a:
            es = e - h0 + a
            return c["fy"] * As * (h0 - a) / es, True
        return block * x + (c["fy_prime"] - c["fy"]) * As, False

    def force(x):
        return block * x + c["fy_prime"] * As - steel_stress(c, x / h0) * As

    def g(x):
        return force(x) * e - block * x * (h0 - x / 2) - c["fy_prime"] * As * (h0 - a)

    lo, hi = c["xi_b"] * h0, h
    if g(hi) < 0:
        return None, False
    for _ in range(200):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if g(mid) < 0 else (lo, mid)
    return force(hi), False


def reference(c, seismic, corner, other, diameters):
    """The check columns of one designed column `c` (N, mm, N/mm²)."""
    r = {"fail": set()}
    A = c["b"] * c["h"]
    grade = c["grade"]
    rmin = rho_min(c["steel"], grade, seismic, corner, other)
    r["As_min"] = max(0.002 * A, rmin * A / 2)
    r["As_req"] = max(c["As"], r["As_min"])
    r["governs"] = "As" if c["As"] >= r["As_min"] else "minimum"
    r["mu_N"] = c["N_ratio"] / (c["fc"] * A)
    if seismic and r["mu_N"] > mu_limit(seismic, other, grade):
        r["fail"].add("axial")
    phi = phi_of(c["L"] / c["b"])
    r["phi"] = phi
    if phi is None:
        r["fail"].add("slender")
    if c["h"] >= 600:
        side = [d for d in diameters if d >= 10]
        r["side_bars"] = (max(1, math.ceil((c["h"] - 2 * c["a_s"]) / 300) - 1),
                          min(side) if side else 10)

    def trial(As):
        fails = set()
        rho = 2 * As / A
        if rho > 0.05:
            fails.add("rho")
        Nu = None
        if phi is not None:
            conc = A - 2 * As if rho > 0.03 else A
            Nu = 0.9 * phi * (c["fc"] * conc + c["fy_axial"] * 2 * As)
            if c["N"] > Nu:
                fails.add("out")
        nu, below = in_plane(c, As)
        if nu is None:
            fails.add("nobalance")
        elif nu / c["N"] < 1:
            fails.add("in")
        return {"rho": rho, "Nu": Nu, "ratio": None if nu is None else nu / c["N"],
                "fails": fails}

    width = c["b"] - 2 * c["a_s"]
    candidates = [l for l in layers(width, diameters) if l[2] >= r["As_req"]]
    if not candidates:
        r["fail"].add("fit")
        if 2 * r["As_req"] / A > 0.05:
            r["fail"].add("rho")
        if phi is not None:
            conc = A - 2 * r["As_req"] if 2 * r["As_req"] / A > 0.03 else A
            if c["N"] > 0.9 * phi * (c["fc"] * conc + c["fy_axial"] * 2 * r["As_req"]):
                r["fail"].add("out")
        return r
    chosen, t = candidates[0], trial(candidates[0][2])
    if t["fails"]:
        before = t
        for layer in candidates[1:]:
            if "rho" in before["fails"]:
                break
            nt = trial(layer[2])
            if not nt["fails"]:
                r["governs"] = "out-of-plane" if "out" in before["fails"] else "in-plane"
                chosen, t = layer, nt
                break
            before = nt
    r["bars"] = chosen
    r.update({k: t[k] for k in ("rho", "Nu", "ratio")})
    r["fail"] |= t["fails"]
    return r


FAILURE_WORDS = [("fit", "bars do not fit"), ("rho", "rho "), ("axial", "axial ratio"),
                 ("slender", "L/b "), ("out", "(out of plane)"), ("in", "capacity ratio"),
                 ("nobalance", "no in-plane capacity")]


def failures_of(text):
    return {key for key, word in FAILURE_WORDS if word in text}


def close(a, b, tol=2e-6):
    return abs(a - b) <= tol * max(abs(a), abs(b), 1e-30)


def compare(label, row, r):
    bad = []

    def num(name, value, tol=2e-6):
        cell = row[name]
        if value is None:
            if cell != "":
                bad.append(f"{name} {cell} against none")
        elif cell == "" or not close(float(cell), value, tol):
            bad.append(f"{name} {cell!r} against {value:.9g}")

    num("As_min", r["As_min"])
    num("As_req", r["As_req"])
    if row["governs"] != r["governs"]:
        bad.append(f"governs {row['governs']} against {r['governs']}")
    side = r.get("side_bars")
    want = f"{side[0]}Φ{side[1]:g} each side" if side else ""
    if row["side_bars"] != want:
        bad.append(f"side_bars {row['side_bars']!r} against {want!r}")
    num("mu_N", r["mu_N"])
    num("phi", r["phi"])
    if "bars" in r:
        n, d, area = r["bars"]
        if (row["bar_count"], row["bar_diameter"]) != (str(n), f"{d:g}"):
            bad.append(f"bars {row['bar_count']}Φ{row['bar_diameter']} against {n}Φ{d:g}")
        else:
            num("As_provided", area)
            num("rho", r["rho"])
            num("Nu", r["Nu"])
            # The tool finds the depth by the closed form of each stretch, the reference by the
            # case's own equations and bisection.
            num("capacity_ratio", r["ratio"], 1e-5)
    elif row["bar_count"]:
        bad.append(f"bars {row['bar_count']}Φ{row['bar_diameter']} against none")
    got = failures_of(row["check"])
    if row["check"] == "ok":
        got = set()
    if got != r["fail"]:
        bad.append(f"failures {sorted(got)} ({row['check']!r}) against {sorted(r['fail'])}")
    return [f"{label}: {b}" for b in bad]


def run(tool, args, text):
    p = subprocess.run([tool, *args], input=text.encode(), capture_output=True)
    if p.returncode not in (0, 1):
        sys.exit(f"{args}: status {p.returncode}: {p.stderr.decode()}")
    return list(csv.DictReader(io.StringIO(p.stdout.decode())))


def labels(rnd):
    seismic = rnd.choice([None, None, 1, 2, 3, 4])
    position = rnd.choice(["", "", "middle", "side", "corner"])
    return seismic, position


def section(rnd):
    b = rnd.choice([300, 350, 400, 450, 500, 550, 600, 650, 700, 720, 800, 900, 1000, 1200])
    h = rnd.choice([300, 400, 450, 500, 550, 600, 650, 700, 800, 900, 1000, 1200])
    return b, h, rnd.choice([35, 40, 45, 50, 60])


def window_rows(rnd, count):
    rows = []
    for i in range(count):
        b, h, a = section(rnd)
        grade = rnd.choice(list(CONCRETE))
        steel = rnd.choice(["HPB300", "HRB335", "HRB400", "HRB500"])
        fy = STEEL[steel][0]
        fc = CONCRETE[grade]
        squash = fc * b * h / 1000
        N = round(rnd.uniform(0.02, 1.3) * squash, 1)
        M = round(N * rnd.uniform(0.02, 1.5) * h / 1000, 1)
        L = round(b * rnd.choice([3, 6, 10, 16, 24, 40, 52]) / 1000, 2)
        zeta_b = {270: 0.576, 300: 0.55, 360: 0.518, 435: 0.482}[fy]
        seismic, position = labels(rnd)
        combination = rnd.choice(["", "", "seismic"])
        rows.append([f"W{i}", seismic or "", position, combination, N, M, L, b, h, fc, fy, a,
                     0.0033, 200000, zeta_b])
    header = "column,seismic_grade,position,combination,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b"
    return header, rows


def code_rows(rnd, count):
    rows = []
    for i in range(count):
        b, h, a = section(rnd)
        grade = rnd.choice(list(CONCRETE))
        steel = rnd.choice(list(STEEL))
        squash = CONCRETE[grade] * b * h / 1000
        N = round(rnd.uniform(0.02, 1.3) * squash, 1)
        M2 = round(N * rnd.uniform(0.02, 1.5) * h / 1000, 1)
        M1 = round(M2 * rnd.uniform(-1, 1), 1)
        L = round(b * rnd.choice([3, 6, 10, 16, 24, 40, 52]) / 1000, 2)
        seismic, position = labels(rnd)
        combination = rnd.choice(["", "", "seismic"])
        rows.append([f"K{i}", seismic or "", position, combination, N, M2, M1, L, b, h, a,
                     f"C{grade}", steel])
    header = "column,seismic_grade,position,combination,N,M2,M1,L,b,h,a_s,concrete,steel"
    return header, rows


def text_of(header, rows):
    return header + "\n" + "".join(",".join(str(v) for v in r) + "\n" for r in rows)


def window_column(row, given):
    # The window's record holds singles: each figure read back as the single it was written from.
    f = {k: single(float(row[k])) for k in ("N", "e", "L", "b", "h", "h0", "a_s", "fc", "fy",
                                            "zeta_b", "As")}
    # The axial ratio takes the force as the schedule gave it, before any γRE (11.4.16).
    f.update(N_ratio=single(given[row["column"]][4] * 1000), fy_prime=f["fy"], alpha1=1.0,
             beta1=0.8, xi_b=f["zeta_b"],
             grade=concrete_grade(f["fc"]), steel=steel_class(f["fy"]))
    f["fy_axial"] = 400.0 if f["steel"] == 2 else f["fy"]
    return f


def code_column(row, given):
    f = {k: float(row[k]) for k in ("N", "e", "L", "b", "h", "h0", "a_s", "fc", "fy", "alpha1",
                                    "beta1", "xi_b", "As")}
    schedule_row = given[row["column"]]
    fy, fy_axial, steel = STEEL[schedule_row[12]]
    f.update(N_ratio=schedule_row[4] * 1000, fy_prime=float(fy), fy_axial=float(fy_axial),
             steel=steel, grade=int(schedule_row[11][1:]))
    return f


def main():
    tool = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rnd = random.Random(2010)
    problems = []
    checked = 0
    for code in (False, True):
        header, rows = (code_rows if code else window_rows)(rnd, count)
        given = {r[0]: r for r in rows}
        for options in ([], ["--structure", "other"], ["--bars", "16,20,25"]):
            args = ["--check", *options] + (["--code", "2010"] if code else [])
            other = "other" in options
            diameters = [16, 20, 25] if "--bars" in options else STANDARD_BARS
            for row in run(tool, args, text_of(header, rows)):
                if row["fault"]:
                    continue
                c = (code_column if code else window_column)(row, given)
                seismic = int(row["seismic_grade"]) if row["seismic_grade"] else None
                r = reference(c, seismic, row["position"] == "corner", other, diameters)
                problems += compare(f"{' '.join(args)} {row['column']}", row, r)
                checked += 1
    for p in problems[:60]:
        print(p)
    print(f"{checked} rows checked, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
