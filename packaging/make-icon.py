#!/usr/bin/env python3
"""Draws kinelab's icon: the Poinsot cones of the guided tour's third case (coni.fct:
precession 1 rad/s, proper rotation 2 rad/s, nutation 0.7 rad), as the program draws them.
The fixed axode is a cone of rulings whose colour changes with every second of motion, in
the program's palette; the moving axode, the body's cone, touches it along the
instantaneous screw axis, drawn in light green as in the animation.

Writes packaging/kinelab.svg and, with rsvg-convert, the PNG sizes a desktop wants
(packaging/kinelab-48.png, -128.png, -256.png):

    python3 packaging/make-icon.py
"""
import math
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (48, 128, 256)

# The motion of the case: precession rate, spin rate and the constant nutation.
PRECESSION_RATE = 1.0
SPIN_RATE = 2.0
NUTATION = 0.7

# The program's 16-colour palette, in the order in which the axode's rulings change colour
# (one colour a second: cyan, red, magenta, brown, light grey, ...), as the fixed axode shows.
EGA = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
       "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]
LIGHT_GREEN = EGA[10]
LIGHT_CYAN = EGA[11]
WHITE = EGA[15]
BACKGROUND = "#000000"

# The view: from a little above, as the axonometric view looks at the cones.
ELEVATION = math.radians(22)
CANVAS = 256.0
APEX = (118.0, 220.0)  # where the common vertex of the cones falls on the canvas
HEIGHT = 150.0  # length of the cones' rulings along the fixed cone's axis, in canvas units


def project(p):
    """A point (x, y, z) of the fixed frame (z up, y away from the viewer) on the canvas, and its
    depth (larger is farther)."""
    x, y, z = p
    sx = APEX[0] + x
    sy = APEX[1] - (z * math.cos(ELEVATION) + y * math.sin(ELEVATION))
    depth = y * math.cos(ELEVATION) - z * math.sin(ELEVATION)
    return sx, sy, depth


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def polygon(points, fill, extra=""):
    text = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    return '<polygon points="%s" fill="%s"%s/>' % (text, fill, extra)


def main():
    # The half-angles of the two cones: the angular velocity is the precession rate about the
    # vertical plus the spin rate about the body axis, which leans by the nutation.
    fixed_half = math.atan2(SPIN_RATE * math.sin(NUTATION),
                            PRECESSION_RATE + SPIN_RATE * math.cos(NUTATION))
    moving_half = NUTATION - fixed_half

    shapes = []
    # The fixed axode: one wedge per second of a whole turn of the axis, far wedges first.
    wedges = 24
    radius = HEIGHT * math.tan(fixed_half)
    rim = [(radius * math.cos(2 * math.pi * k / wedges), radius * math.sin(2 * math.pi * k / wedges),
            HEIGHT) for k in range(wedges + 1)]
    ordered = []
    for k in range(wedges):
        a, b = project(rim[k]), project(rim[k + 1])
        colour = EGA[[3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15][k % 11]]
        ordered.append(((a[2] + b[2]) / 2, [APEX, a[:2], b[:2]], colour))
    ordered.sort(key=lambda item: -item[0])
    for _, points, colour in ordered:
        shapes.append(polygon(points, colour, ' stroke="%s" stroke-width="0.6"' % colour))

    # The instantaneous axis: the ruling of contact, in front of the fixed cone (towards the
    # viewer and to the right), and the body's cone leaning beyond it.
    contact = math.radians(0)  # azimuth of the contact ruling
    axis_dir = (math.sin(fixed_half) * math.cos(contact), math.sin(fixed_half) * math.sin(contact),
                math.cos(fixed_half))
    body_lean = fixed_half + moving_half
    body_axis = (math.sin(body_lean) * math.cos(contact), math.sin(body_lean) * math.sin(contact),
                 math.cos(body_lean))
    # Two unit vectors across the body axis, for the circle at the cone's base.
    side = (-math.sin(contact), math.cos(contact), 0.0)
    across = (body_axis[1] * side[2] - body_axis[2] * side[1],
              body_axis[2] * side[0] - body_axis[0] * side[2],
              body_axis[0] * side[1] - body_axis[1] * side[0])
    length = HEIGHT * 0.92
    base_centre = tuple(length * c for c in body_axis)
    base_radius = length * math.tan(moving_half)
    base = []
    for k in range(72):
        a = 2 * math.pi * k / 72
        base.append(tuple(base_centre[i] + base_radius * (math.cos(a) * side[i] + math.sin(a) *
                                                          across[i]) for i in range(3)))
    outline = [project(p)[:2] for p in base]
    # The silhouette of the body's cone: the apex and the base circle's convex hull.
    hull = convex_hull([APEX] + outline)
    shapes.append(polygon(hull, LIGHT_CYAN,
                          ' fill-opacity="0.35" stroke="%s" stroke-width="5" stroke-linejoin="round"'
                          % LIGHT_CYAN))
    # Its base, so that it reads as a cone.
    shapes.append(polygon(outline, "none", ' stroke="%s" stroke-width="4"' % LIGHT_CYAN))
    tip = project(tuple(HEIGHT * 1.2 * c for c in axis_dir))
    shapes.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="9" '
                  'stroke-linecap="round"/>' % (fmt(APEX[0]), fmt(APEX[1]), fmt(tip[0]),
                                                fmt(tip[1]), LIGHT_GREEN))
    shapes.append('<circle cx="%s" cy="%s" r="9" fill="%s"/>' % (fmt(APEX[0]), fmt(APEX[1]), WHITE))

    svg = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- kinelab: the Poinsot cones. Written by packaging/make-icon.py. -->',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
           'viewBox="0 0 256 256">',
           '<rect x="4" y="4" width="248" height="248" rx="36" ry="36" fill="%s"/>' % BACKGROUND]
    svg += shapes
    svg.append('</svg>')
    path = os.path.join(HERE, "kinelab.svg")
    with open(path, "w") as out:
        out.write("\n".join(svg) + "\n")
    for size in SIZES:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        os.path.join(HERE, "kinelab-%d.png" % size), path], check=True)


def convex_hull(points):
    pts = sorted(set((round(x, 3), round(y, 3)) for x, y in points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


if __name__ == "__main__":
    main()
