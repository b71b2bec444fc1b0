#!/usr/bin/python3
"""kinelab-curves beside numpy: the same curve tables computed by a vectorised numpy program
of the same formulas, per instant.

For one motion with laws of six kinds, 100 000 instants (to 100 s by 0.001 s), three tables:
the placement, the fixed axode and the fixed polhode. numpy computes each table as arrays
(every instant at once); the kinematics of kinelab-curves is timed by its benchmarks
(BM_CurveRows... of kinelab-bench, the rows without writing them), and the whole tool with
its CSV by running it into /dev/null; last, numpy computing the table and writing it with
numpy.savetxt. Each figure is the best of --repeat runs, in nanoseconds per instant. numpy's
numbers are also checked against the tool's rows, so that the two compute the same.

    bench/curves-vs-numpy.py [--repeat N] BUILD_DIR

BUILD_DIR holds tools/kinelab-curves and bench/kinelab-bench (a Release build gives the
figures worth recording). numpy is Debian's python3-numpy.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

# The motion: (kind, p1, p2, p3, p4) for x, y, z, precession, nutation, proper rotation.
LAWS = [
    ("S", 0.7, 0.2, 3, 0),
    ("L", 2, -5, 0, 0),
    ("Q", -0.25, 1, 20, 0),
    ("Q", 0.03, 0.4, 0.1, 0),
    ("C", 0.5, 0, 0.3, 0.6),
    ("E", 0.1, 0, 2, -2),
]
KEYWORDS = {"L": ("At+B", 2), "Q": ("At^2+Bt+C", 3), "S": ("Asen(wt+f)+B", 4),
            "C": ("Acos(wt+f)+B", 4), "E": ("Aesp(wt+f)+B", 4)}
NAMES = ["Barx", "Bary", "Barz", "precessione", "nutazione", "rotazione"]
TO, STEP = 100.0, 0.001
AXIS_LENGTH = 100.0


def motion_file(folder):
    lines = []
    for name, (kind, *params) in zip(NAMES, LAWS):
        keyword, count = KEYWORDS[kind]
        lines += [name, keyword] + ["%.14E" % p for p in params[:count]]
    path = os.path.join(folder, "tumbling.fct")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return path


def value(law, t):
    kind, a, b, c, d = law
    if kind == "L":
        return a * t + b
    if kind == "Q":
        return a * t * t + b * t + c
    if kind == "S":
        return c * np.sin(a * t + b) + d
    if kind == "C":
        return c * np.cos(a * t + b) + d
    return c * np.exp(a * t + b) + d  # E


def rate(law, t):
    # The rate laws as the program derives them: d1 = p1, d2 = p2, d3 = +-p1 p3.
    kind, a, b, c, d = law
    if kind == "L":
        return np.full_like(t, a)
    if kind == "Q":
        return 2.0 * a * t + b
    if kind == "S":
        return (a * c) * np.cos(a * t + b)
    if kind == "C":
        return (-a * c) * np.sin(a * t + b)
    return (a * c) * np.exp(a * t + b)  # E


def origin(t):
    return value(LAWS[0], t), value(LAWS[1], t), value(LAWS[2], t)


def rotation(t):
    psi, theta, phi = value(LAWS[3], t), value(LAWS[4], t), value(LAWS[5], t)
    cp, sp, ct, st, cf, sf = (np.cos(psi), np.sin(psi), np.cos(theta), np.sin(theta),
                              np.cos(phi), np.sin(phi))
    return (cp, sp, ct, st, cf, sf), [
        cp * cf - sp * ct * sf, sp * cf + cp * ct * sf, st * sf,
        -cp * sf - sp * ct * cf, -sp * sf + cp * ct * cf, st * cf,
        sp * st, -cp * st, ct]


def axis_frame(t):
    """The angular velocity (fixed frame, a zero z made 1e-4), |w|^2, the origin, its
    velocity."""
    (cp, sp, ct, st, cf, sf), m = rotation(t)
    dpsi, dtheta, dphi = rate(LAWS[3], t), rate(LAWS[4], t), rate(LAWS[5], t)
    bx = dpsi * sf * st + dtheta * cf
    by = dpsi * cf * st - dtheta * sf
    bz = dpsi * ct + dphi
    wx = m[0] * bx + m[3] * by + m[6] * bz
    wy = m[1] * bx + m[4] * by + m[7] * bz
    wz = m[2] * bx + m[5] * by + m[8] * bz
    wz = np.where(wz == 0.0, 1e-4, wz)
    w2 = wx * wx + wy * wy + wz * wz
    v = rate(LAWS[0], t), rate(LAWS[1], t), rate(LAWS[2], t)
    return (wx, wy, wz), w2, origin(t), v


def placement(t):
    o = origin(t)
    _, m = rotation(t)
    return [t, *o, *m]


def fixed_axode(t, reference):
    """Each ruling from the plane through the body origin of the step before."""
    (wx, wy, wz), w2, (ox, oy, oz), (vx, vy, vz) = axis_frame(t)
    rx, ry, rz = reference
    steep = np.abs(wz) >= 0.001
    flat_x = ~steep & (np.abs(wx) >= 0.001)
    flat_y = ~steep & ~flat_x
    wy = np.where(flat_y & (wy == 0.0), 1e-4, wy)
    cx = (wy * vz - wz * vy) / w2
    cy = (wz * vx - wx * vz) / w2
    cz = (wx * vy - wy * vx) / w2
    bx, by, bz = ox + cx, oy + cy, oz + cz
    lam = np.where(steep, (rz - oz - cz) / wz,
                   np.where(flat_x, (rx - ox - cx) / wx, (ry - oy - cy) / wy))
    lam2 = lam + AXIS_LENGTH / np.sqrt(w2)
    return [t, bx + wx * lam, by + wy * lam, bz + wz * lam,
            bx + wx * lam2, by + wy * lam2, bz + wz * lam2]


def fixed_polhode(t, reference):
    (wx, wy, wz), w2, (ox, oy, oz), (vx, vy, vz) = axis_frame(t)
    cx = (wy * vz - wz * vy) / w2
    cy = (wz * vx - wx * vz) / w2
    cz = (wx * vy - wy * vx) / w2
    lam = (reference[2] - oz - cz) / wz
    return [t, (ox + cx) + wx * lam, (oy + cy) + wy * lam, (oz + cz) + wz * lam]


def tables():
    """Each table's instants as the program reaches them (the step added again and again,
    which cumsum does in the same order) and its computation."""
    steps = np.cumsum(np.full(int(round(TO / STEP)) + 2, STEP))  # one step, two steps, ...
    # The instants up to TO, within a billionth of a step, as the program counts them.
    n_steps = int(np.count_nonzero(steps <= TO + 1e-9 * STEP))
    zero = np.zeros(1)

    def axode():
        t = steps[:n_steps]
        before = np.concatenate([zero, t[:-1]])
        ref = origin(before)
        # The first ruling starts from the body origin given (0, 0, 0 here).
        ref = tuple(np.concatenate([zero, r[1:]]) for r in ref)
        return fixed_axode(t, ref)

    def polhode():
        t = np.concatenate([zero, steps[:n_steps]])
        before = np.concatenate([zero, t[:-1]])
        return fixed_polhode(t, origin(before))

    return {
        "placement": (lambda: placement(steps[:n_steps]), "BM_CurveRowsPlacement"),
        "fixed-axode": (axode, "BM_CurveRowsFixedAxode"),
        "fixed-polhode": (polhode, "BM_CurveRowsFixedPolhode"),
    }


def best(run, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
    return min(times), result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("build")
    args = parser.parse_args()
    curves = os.path.join(args.build, "tools", "kinelab-curves")
    bench = os.path.join(args.build, "bench", "kinelab-bench")
    for program in (curves, bench):
        if not os.access(program, os.X_OK):
            sys.exit(f"curves-vs-numpy: {program} is not built")

    report = subprocess.run(
        [bench, "--benchmark_filter=BM_CurveRows", f"--benchmark_repetitions={args.repeat}",
         "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    kinematics = {}
    for b in json.loads(report)["benchmarks"]:
        if b.get("run_type") == "iteration":
            per_row = 1e9 / b["items_per_second"]
            kinematics[b["run_name"]] = min(kinematics.get(b["run_name"], per_row), per_row)

    print(f"ns per instant, about {int(round(TO / STEP))} instants, best of {args.repeat}:")
    print()
    print("| Table | numpy | kinelab-curves, kinematics | kinelab-curves with its CSV |"
          " numpy with a CSV of its own |")
    print("|---|---:|---:|---:|---:|")
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        motion = motion_file(folder)
        for mode, (compute, benchmark) in tables().items():
            seconds, columns = best(compute, args.repeat)
            rows = len(columns[0])
            command = [curves, mode, "--motion", motion, "--to", str(TO), "--step", str(STEP)]
            with open(os.devnull, "w") as sink:
                tool, _ = best(lambda: subprocess.run(command, stdout=sink, check=True),
                               args.repeat)
            # The same numbers: every column against the tool's, to a few ulps of its size.
            printed = np.loadtxt(subprocess.run(command, check=True, capture_output=True,
                                                text=True).stdout.splitlines()[1:],
                                 delimiter=",", ndmin=2)
            ours = np.column_stack(columns)
            if printed.shape != ours.shape or not np.allclose(printed[:, 1:], ours[:, 1:],
                                                              rtol=1e-9, atol=1e-9):
                print(f"curves-vs-numpy: {mode}: numpy's rows differ from the tool's",
                      file=sys.stderr)
                failed = True
            # numpy's own way to a CSV of the same columns: savetxt, every number with the 17
            # significant digits that read back as it (not the shortest text the tool writes).
            with open(os.devnull, "w") as sink:
                written, _ = best(lambda: np.savetxt(sink, np.column_stack(compute()),
                                                     fmt="%.17g", delimiter=","), args.repeat)
            print(f"| {mode} | {seconds / rows * 1e9:.0f} | {kinematics[benchmark]:.0f} | "
                  f"{tool / rows * 1e9:.0f} | {written / rows * 1e9:.0f} |")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
