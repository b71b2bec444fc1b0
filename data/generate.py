#!/usr/bin/env python3
"""Writes the shipped archives: the bodies (.dwg) and motions (.fct) of the guided
tour, the preview pose centro.fct and the sample archives.

Run from anywhere: python3 data/generate.py. The files are written beside this script
in the archive formats the program reads and writes (23-character scientific numbers,
CR LF line ends, no line end after the last parameter of a motion file).
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def sci(value):
    """A number in 23 characters: sign, digit, point, 14 digits, E, sign, 4 digits."""
    if value == 0:
        return " 0.00000000000000E+0000"
    text = "%.14E" % abs(value)
    mantissa, exponent = text.split("E")
    sign = "-" if value < 0 else " "
    exp = int(exponent)
    return "%s%sE%s%04d" % (sign, mantissa, "-" if exp < 0 else "+", abs(exp))


def point_line(p):
    return " ".join(sci(c) for c in p)


class Body:
    def __init__(self):
        self.vertices = []
        self.edges = {}  # vertex index -> list of neighbour indices

    def add(self, p):
        self.vertices.append(tuple(float(c) for c in p))
        return len(self.vertices) - 1

    def ring(self, n, radius, z, phase=0.0, centre=(0.0, 0.0)):
        ids = []
        for i in range(n):
            a = phase + 2 * math.pi * i / n
            ids.append(self.add((centre[0] + radius * math.cos(a),
                                 centre[1] + radius * math.sin(a), z)))
        for i in range(n):
            self.link(ids[i], ids[(i + 1) % n])
        return ids

    def link(self, a, b):
        self.edges.setdefault(a, []).append(b)

    def write(self, name):
        lines = [str(len(self.vertices))]
        lines += [point_line(p) for p in self.vertices]
        linked = [v for v in range(len(self.vertices)) if self.edges.get(v)]
        lines.append(str(len(linked)))
        for v in linked:
            lines += ["vertice", point_line(self.vertices[v]), "legami_",
                      str(len(self.edges[v]))]
            lines += [point_line(self.vertices[w]) for w in self.edges[v]]
        with open(os.path.join(HERE, name), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


KEYWORDS = ["Barx", "Bary", "Barz", "precessione", "nutazione", "rotazione"]
KINDS = {"L": ("At+B", 2), "Q": ("At^2+Bt+C", 3), "S": ("Asen(wt+f)+B", 4),
         "C": ("Acos(wt+f)+B", 4), "E": ("Aesp(wt+f)+B", 4),
         "N": ("Aln(wt+f)+B", 4), "F": ("A/(wt+f)+B", 4)}


def L(a, b):
    return ("L", a, b)


def const(b):
    return ("L", 0.0, b)


def write_motion(name, laws):
    """laws: six tuples (kind, p1, p2, ...) for x, y, z, precession, nutation, rotation."""
    assert len(laws) == 6
    lines = []
    for keyword, law in zip(KEYWORDS, laws):
        kind, params = law[0], law[1:]
        text, count = KINDS[kind]
        assert len(params) == count, (name, keyword)
        lines += [keyword, text] + [sci(float(p)) for p in params]
    with open(os.path.join(HERE, name), "wb") as f:
        f.write("\r\n".join(lines).encode("ascii"))


def prism():
    """A twelve-sided prism of radius 20 and height 10, with spokes to show it turn."""
    b = Body()
    bottom = b.ring(12, 20, 0)
    top = b.ring(12, 20, 10)
    for lo, hi in zip(bottom, top):
        b.link(lo, hi)
    for z, ring in ((0, bottom), (10, top)):
        centre = b.add((0, 0, z))
        for i in (0, 4, 8):
            b.link(centre, ring[i])
    return b


def rod():
    """A bar 20 long and 1 thick, along x."""
    b = Body()
    ids = {}
    for x in (-10, 10):
        for y in (-0.5, 0.5):
            for z in (0, 1):
                ids[(x, y, z)] = b.add((x, y, z))
    for (x, y, z), v in ids.items():
        for other in ((-x, y, z), (x, -y, z), (x, y, 1 - z)):
            w = ids[other]
            if v < w:
                b.link(v, w)
    return b


def top(stem):
    """A spinning top with its tip at (0, 0, 15): a cone, a rim and a stem."""
    b = Body()
    tip = b.add((0, 0, 15))
    rim = b.ring(12, 10, 30)
    upper = b.ring(12, 6, 33)
    for v in rim:
        b.link(tip, v)
    for lo, hi in zip(rim, upper):
        b.link(lo, hi)
    hub = b.add((0, 0, 33))
    for i in (0, 3, 6, 9):
        b.link(hub, upper[i])
    b.link(hub, b.add((0, 0, 33 + stem)))
    return b


def pyramid():
    """A square pyramid, base 12 by 12, apex 14 above it."""
    b = Body()
    base = [b.add(p) for p in ((-6, -6, 0), (6, -6, 0), (6, 6, 0), (-6, 6, 0))]
    apex = b.add((0, 0, 14))
    for i in range(4):
        b.link(base[i], base[(i + 1) % 4])
        b.link(apex, base[i])
    return b


def pendulum():
    """A rod 90 long hanging from its pivot at (0, 0, 120), with an octahedral bob."""
    b = Body()
    pivot = b.add((0, 0, 120))
    upper = b.add((0, 0, 30))
    lower = b.add((0, 0, 14))
    waist = [b.add((8 * math.cos(a), 8 * math.sin(a), 22))
             for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2)]
    b.link(pivot, upper)
    for i, v in enumerate(waist):
        b.link(v, waist[(i + 1) % 4])
        b.link(upper, v)
        b.link(lower, v)
    return b


def ogive():
    """A projectile along its z axis: a pointed nose on a cylinder, its vertex centroid at the origin."""
    b = Body()
    nose = b.add((0, 0, 20))
    rings = [b.ring(8, r, z) for r, z in ((4, 12), (5, 2), (5, -10))]
    for v in rings[0]:
        b.link(nose, v)
    for a, c in zip(rings, rings[1:]):
        for lo, hi in zip(a, c):
            b.link(lo, hi)
    mean = sum(p[2] for p in b.vertices) / len(b.vertices)
    b.vertices = [(x, y, z - mean) for x, y, z in b.vertices]
    return b


def box(x0, y0, z0, x1, y1, z1):
    b = Body()
    ids = {}
    for x in (x0, x1):
        for y in (y0, y1):
            for z in (z0, z1):
                ids[(x, y, z)] = b.add((x, y, z))
    for (x, y, z), v in ids.items():
        for other in (((x0 + x1) - x, y, z), (x, (y0 + y1) - y, z), (x, y, (z0 + z1) - z)):
            w = ids[other]
            if v < w:
                b.link(v, w)
    return b


def profile_prism(outline, height):
    """An upright prism on a closed outline in the xy plane."""
    b = Body()
    bottom = [b.add((x, y, 0)) for x, y in outline]
    topv = [b.add((x, y, height)) for x, y in outline]
    n = len(outline)
    for i in range(n):
        b.link(bottom[i], bottom[(i + 1) % n])
        b.link(topv[i], topv[(i + 1) % n])
        b.link(bottom[i], topv[i])
    return b


def tetrahedron():
    b = Body()
    v = [b.add(p) for p in ((0, 0, 0), (20, 0, 0), (10, 17, 0), (10, 6, 16))]
    for i in range(4):
        for j in range(i + 1, 4):
            b.link(v[i], v[j])
    return b


def house():
    """A house: a box 20 x 14 x 10 with a ridge roof 6 higher."""
    b = box(0, 0, 0, 20, 14, 10)
    index = {p: i for i, p in enumerate(b.vertices)}
    ridge = [b.add((0, 7, 16)), b.add((20, 7, 16))]
    b.link(ridge[0], ridge[1])
    for x, r in ((0, ridge[0]), (20, ridge[1])):
        b.link(r, index[(float(x), 0.0, 10.0)])
        b.link(r, index[(float(x), 14.0, 10.0)])
    return b


def wheel():
    """A wheel of radius 15 in its xy plane, with a hub and six spokes, 4 thick."""
    b = Body()
    front = b.ring(12, 15, 2)
    back = b.ring(12, 15, -2)
    for f, k in zip(front, back):
        b.link(f, k)
    for z, ring in ((2, front), (-2, back)):
        hub = b.add((0, 0, z))
        for i in range(0, 12, 2):
            b.link(hub, ring[i])
    return b


def main():
    half_pi = math.pi / 2

    # 1. A prism rolling without slipping against the line y = 10: centre at y = 30,
    #    radius 20, rolling towards -x at speed 6, so it turns at 6/20 rad/s. It turns
    #    counter-clockwise so that the angular velocity, and with it every ruling of the
    #    axodes, points up from the ground.
    prism().write("prisma.dwg")
    write_motion("striscia.fct", [L(-6, 60), const(30), const(5),
                                  L(0.3, 0), const(0), const(0)])

    # 2. A rod of length 20 whose ends slide on the lines y = 25 and x = 0, which
    #    cross at (0, 25): its midpoint runs clockwise on the circle of radius 10 about
    #    the crossing while the rod turns counter-clockwise at the same rate (so the
    #    axodes' rulings point up).
    rod().write("asta.dwg")
    write_motion("barra.fct", [("C", 0.5, 0, 10, 0), ("S", 0.5, 0, -10, 25), const(0.5),
                               L(0.5, 0), const(0), const(0)])

    # 3. Regular precession about the tip held at (0, 50, 15): the two cones of the
    #    axis roll on each other.
    top(9).write("trott.dwg")
    write_motion("coni.fct", [const(0), const(50), const(15),
                              L(1, 0), const(0.7), L(2, 0)])

    # 4. A screw motion about the vertical line through (20, 40): the origin climbs a
    #    helix of radius 30 while the body turns with it. Both polhodes are single
    #    points; the line is kept off x = 0 and the body starts turned by 45 degrees,
    #    so that neither point falls on the axes drawn in the polhode plans.
    pyramid().write("suppira.dwg")
    write_motion("spirale.fct", [("C", 1, 0, 30, 20), ("S", 1, 0, 30, 40), L(2, 5),
                                 L(1, math.pi / 4), const(0), const(0)])

    # 5. A pendulum hanging from (0, 50, 120), swinging 0.35 rad either way while its
    #    plane of swing turns slowly about the vertical.
    pendulum().write("pend.dwg")
    write_motion("focault.fct", [const(0), const(50), const(120),
                                 L(0.1, 0), ("S", 1.5, 0, 0.35, 0), const(0)])

    # 6. A spinning projectile: x linear, z quadratic (it climbs to 66 and lands at
    #    t = 15). Its nose pitches down at a steady 0.145 rad/s, level at the top of the
    #    path, which keeps it within 6 degrees of the direction of flight.
    ogive().write("ogiva.dwg")
    write_motion("proiett.fct", [L(10, -70), const(30), ("Q", -1, 15, 10),
                                 const(half_pi), L(0.145, half_pi - 0.145 * 7.5), L(3, 0)])

    # 7. A regular precession about a point that moves up and down between 10 and 70.
    box(0, 0, 0, 20, 20, 20).write("cubo.dwg")
    write_motion("osc1.fct", [const(0), const(40), ("S", 1, 0, 30, 40),
                              L(0.3, 0), const(0.8), L(1.2, 0)])

    # 8. A quadratic precession (0.05 t^2 + 0.4 t) about a centre that runs on the
    #    circle of radius 30 about (0, 55).
    profile_prism([(0, 0), (30, 0), (30, 10), (10, 10), (10, 30), (0, 30)], 6).write("elle.dwg")
    write_motion("roto2.fct", [("C", 0.5, 0, 30, 0), ("S", 0.5, 0, 30, 55), const(3),
                               ("Q", 0.05, 0.4, 0), const(0), const(0)])

    # 9. A rotating lift that rises and brakes (15 ln(0.5 t + 1) + 10) while it
    #    rocks: the axis meets the plane z = 45 on a three-petalled rose.
    write_motion("fiore.fct", [const(0), const(45), ("N", 0.5, 1, 15, 10),
                               L(0.8, 0), ("S", 2.4, 0, 0.15, 0), const(0)])

    # 0. A top on a tip held at (0, 45, 15): precession, a rippling nutation and spin.
    top(16).write("trott2.dwg")
    write_motion("trott.fct", [const(0), const(45), const(15),
                               L(0.6, 0), ("S", 3, 0, 0.1, 0.5), L(2, 0)])

    # The pose of the solid previews: lifted into the main window and turned so that
    # every face of a body reads.
    write_motion("centro.fct", [const(0), const(0), const(150),
                                const(0.6), const(0.5), const(0.3)])

    # Samples to browse and choose.
    tetrahedron().write("tetra.dwg")
    house().write("casa.dwg")
    wheel().write("ruota.dwg")
    # A wheel of radius 15 rolling along x on the ground, its axis along y.
    write_motion("rotola.fct", [L(3, -50), const(30), const(15),
                                const(0), const(half_pi), L(-0.2, 0)])
    # A pure translation: the body keeps its orientation.
    write_motion("trasla.fct", [L(2, -40), ("S", 0.5, 0, 20, 40), const(20),
                                const(0.3), const(0.2), const(0)])
    # A screw motion about the vertical line through the body origin.
    write_motion("elica.fct", [const(0), const(40), L(1, 10),
                               L(1, 0), const(0), const(0)])


if __name__ == "__main__":
    main()
