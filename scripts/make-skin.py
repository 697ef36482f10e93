#!/usr/bin/env python3
"""Draws the editor's built-in skin and writes it to skin/skin.svg.

The document is the background, the title over its shadow, the resize grip, two rows of three knobs
(label, shadow, disc, face, pointer), the active areas with their kind markers, and the gradients last.
The lettering is a small geometric sans built here from straight edges and elliptical arcs, so the
document carries every letter as a filled outline and needs no font.

Usage: make-skin.py [OUTPUT]   (default: skin/skin.svg in this repository)
"""

import math
import pathlib
import sys
from decimal import Decimal

# ---------------------------------------------------------------------------------------------------------------
# Numbers and path data

def num(v):
    """At most six significant digits, the shortest text that says so, no exponent unless it is tiny."""
    if abs(v) < 5e-7:
        return "0"
    s = format(v, ".6g")
    if "e" in s:
        s = format(Decimal(s), "f")
    return "0" if s in ("-0", "0") else s


def pt(p):
    return num(p[0]) + "," + num(p[1])


class Contour:
    """One closed outline: a start point and line and cubic segments, closed back to the start."""

    def __init__(self, start):
        self.start = start
        self.segs = []
        self.cur = start

    def line(self, p):
        if math.dist(p, self.cur) > 1e-9:
            self.segs.append(("L", p))
            self.cur = p
        return self

    def curve(self, c1, c2, p):
        self.segs.append(("C", c1, c2, p))
        self.cur = p
        return self

    def arc(self, cx, cy, rx, ry, t0, t1):
        """Elliptical arc over the parametric angles t0 to t1 (degrees), at most a quarter per cubic."""
        self.line((cx + rx * math.cos(math.radians(t0)), cy + ry * math.sin(math.radians(t0))))
        # Nodes at the quarter angles as well, so that the outline's extremes are nodes.
        step = 90.0 if t1 > t0 else -90.0
        cuts = [t0]
        q = (math.floor(t0 / 90.0 + 1e-9) + 1) * 90.0 if t1 > t0 else (math.ceil(t0 / 90.0 - 1e-9) - 1) * 90.0
        while (t1 - q) * step > 1e-9:
            if abs(q - cuts[-1]) > 1e-9:
                cuts.append(q)
            q += step
        cuts.append(t1)
        for a0, a1 in zip(cuts, cuts[1:]):
            a0, a1 = math.radians(a0), math.radians(a1)
            k = 4.0 / 3.0 * math.tan((a1 - a0) / 4.0)
            p0 = (cx + rx * math.cos(a0), cy + ry * math.sin(a0))
            p3 = (cx + rx * math.cos(a1), cy + ry * math.sin(a1))
            c1 = (p0[0] - k * rx * math.sin(a0), p0[1] + k * ry * math.cos(a0))
            c2 = (p3[0] + k * rx * math.sin(a1), p3[1] - k * ry * math.cos(a1))
            self.curve(c1, c2, p3)
        return self

    def points(self):
        out = [self.start]
        for s in self.segs:
            out.extend(s[1:])
        return out

    def area(self):
        """Signed area of the control polygon: enough to tell the turning direction of these shapes."""
        p = self.points()
        return 0.5 * sum(p[i][0] * p[(i + 1) % len(p)][1] - p[(i + 1) % len(p)][0] * p[i][1] for i in range(len(p)))

    def reversed(self):
        nodes = [self.start] + [s[-1] for s in self.segs]
        r = Contour(self.start)
        r.line(nodes[-1])
        for i in range(len(self.segs) - 1, -1, -1):
            s = self.segs[i]
            if s[0] == "L":
                r.line(nodes[i])
            else:
                r.curve(s[2], s[1], nodes[i])
        return r

    def mapped(self, f):
        m = Contour(f(self.start))
        for s in self.segs:
            m.segs.append((s[0],) + tuple(f(p) for p in s[1:]))
        m.cur = f(self.cur)
        return m

    def data(self):
        segs = list(self.segs)
        if segs and segs[-1][0] == "L" and math.dist(segs[-1][1], self.start) < 1e-9:
            segs.pop()
        d = "M" + pt(self.start)
        for s in segs:
            d += ("L" if s[0] == "L" else "C") + " ".join(pt(p) for p in s[1:])
        return d + "Z"


def polygon(*pts):
    c = Contour(pts[0])
    for p in pts[1:]:
        c.line(p)
    return c


def ellipse(cx, cy, rx, ry):
    return Contour((cx + rx, cy)).arc(cx, cy, rx, ry, 0, 360)


def intersect(p1, p2, p3, p4):
    """Where the line through p1 and p2 meets the line through p3 and p4."""
    d = (p1[0] - p2[0]) * (p3[1] - p4[1]) - (p1[1] - p2[1]) * (p3[0] - p4[0])
    a = p1[0] * p2[1] - p1[1] * p2[0]
    b = p3[0] * p4[1] - p3[1] * p4[0]
    return ((a * (p3[0] - p4[0]) - (p1[0] - p2[0]) * b) / d, (a * (p3[1] - p4[1]) - (p1[1] - p2[1]) * b) / d)


def at_x(p, q, x):
    return (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))


def at_y(p, q, y):
    return (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)


def transform(m, p):
    a, b, c, d, e, f = m
    return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


# ---------------------------------------------------------------------------------------------------------------
# Lettering: a monoline geometric sans. Glyphs are drawn with y up from the baseline and x right from the glyph's
# left edge; outlines turn counter-clockwise and counters clockwise, so they fill with the nonzero rule.

class Glyph:
    def __init__(self, width, left, right, outlines=(), counters=(), rect=None):
        self.width = width
        self.left = left  # kind of the left and right sides, for spacing
        self.right = right
        self.outlines = [c if c.area() > 0 else c.reversed() for c in outlines]
        self.outlines += [c if c.area() < 0 else c.reversed() for c in counters]
        self.rect = rect  # (x, y, width, height) for a letter that is one bar
        xs = [p[0] for c in self.outlines for p in c.points()] or [rect[0], rect[0] + rect[2]]
        self.ink = (min(xs), max(xs))


class Face:
    def __init__(self, cap, stem, bar, diagonal, overshoot, widths):
        self.H = cap
        self.w = stem
        self.wh = bar
        self.wd = diagonal
        self.o = overshoot
        self.widths = widths

    def W(self, letter):
        return self.widths[letter] * self.H

    def slant(self, run, rise):
        """Horizontal thickness of a diagonal stroke that is wd thick and runs `run` across per `rise` up.

        The run itself may depend on the thickness; callers pass a function for that case."""
        d = self.wd
        for _ in range(20):
            r = run(d) if callable(run) else run
            d = self.wd * math.hypot(r, rise) / rise
        return d

    def glyph(self, letter):
        return getattr(self, "g" + letter)()

    # Straight letters

    def gI(self):
        return Glyph(self.w, "stem", "stem", rect=(0, 0, self.w, self.H))

    def gL(self):
        W, H, w, wh = self.W("L"), self.H, self.w, self.wh
        return Glyph(W, "stem", "bar", [polygon((0, 0), (W, 0), (W, wh), (w, wh), (w, H), (0, H))])

    def gE(self):
        W, H, w, wh = self.W("E"), self.H, self.w, self.wh
        m, We = 0.5 * H, 0.92 * W
        return Glyph(W, "stem", "bar", [polygon(
            (0, 0), (W, 0), (W, wh), (w, wh), (w, m - wh / 2), (We, m - wh / 2), (We, m + wh / 2), (w, m + wh / 2),
            (w, H - wh), (W, H - wh), (W, H), (0, H))])

    def gF(self):
        W, H, w, wh = self.W("F"), self.H, self.w, self.wh
        m, Wf = 0.48 * H, 0.9 * W
        return Glyph(W, "stem", "bar", [polygon(
            (0, 0), (w, 0), (w, m - wh / 2), (Wf, m - wh / 2), (Wf, m + wh / 2), (w, m + wh / 2), (w, H - wh),
            (W, H - wh), (W, H), (0, H))])

    def gT(self):
        W, H, w, wh = self.W("T"), self.H, self.w, self.wh
        l, r = (W - w) / 2, (W + w) / 2
        return Glyph(W, "bar", "bar", [polygon(
            (l, 0), (r, 0), (r, H - wh), (W, H - wh), (W, H), (0, H), (0, H - wh), (l, H - wh))])

    def gZ(self):
        W, H, wh = self.W("Z"), self.H, self.wh
        d = self.slant(lambda d: W - d, H - 2 * wh)
        return Glyph(W, "bar", "bar", [polygon(
            (0, 0), (W, 0), (W, wh), (d, wh), (W, H - wh), (W, H), (0, H), (0, H - wh), (W - d, H - wh), (0, wh))])

    def gV(self):
        W, H = self.W("V"), self.H
        a = 0.55 * self.w
        d = self.slant(W / 2 - a / 2, H)
        l0, l1 = (d, H), (W / 2 - a / 2 + d, 0)
        r0, r1 = (W - d, H), (W / 2 + a / 2 - d, 0)
        return Glyph(W, "open", "open", [polygon(
            (W / 2 - a / 2, 0), (W / 2 + a / 2, 0), (W, H), r0, intersect(l0, l1, r0, r1), l0, (0, H))])

    def gA(self):
        W, H, wh = self.W("A"), self.H, self.wh
        a = 0.55 * self.w
        d = self.slant(W / 2 - a / 2, H)
        yb = 0.22 * H
        l0, l1 = (d, 0), (W / 2 - a / 2 + d, H)
        r0, r1 = (W - d, 0), (W / 2 + a / 2 - d, H)
        outline = polygon((0, 0), l0, at_y(l0, l1, yb), at_y(r0, r1, yb), r0, (W, 0), (W / 2 + a / 2, H),
                          (W / 2 - a / 2, H))
        counter = polygon(at_y(l0, l1, yb + wh), at_y(r0, r1, yb + wh), intersect(l0, l1, r0, r1))
        return Glyph(W, "open", "open", [outline], [counter])

    def gM(self):
        W, H, w = self.W("M"), self.H, self.w
        a, v = 0.55 * w, 0.12 * H
        d = self.slant(W / 2 - a / 2, H - v)
        ll0, ll1 = (0, H), (W / 2 - a / 2, v)
        lu0, lu1 = (d, H), (W / 2 - a / 2 + d, v)
        rl0, rl1 = (W, H), (W / 2 + a / 2, v)
        ru0, ru1 = (W - d, H), (W / 2 + a / 2 - d, v)
        return Glyph(W, "stem", "stem", [polygon(
            (0, 0), (w, 0), at_x(ll0, ll1, w), ll1, rl1, at_x(rl0, rl1, W - w), (W - w, 0), (W, 0), (W, H), ru0,
            intersect(lu0, lu1, ru0, ru1), lu0, (0, H))])

    def gN(self):
        W, H, w = self.W("N"), self.H, self.w
        d = self.slant(lambda d: W - d, H)
        a0, a1 = (0, H), (W - d, 0)
        b0, b1 = (d, H), (W, 0)
        return Glyph(W, "stem", "stem", [polygon(
            (0, 0), (w, 0), at_x(a0, a1, w), a1, (W, 0), (W, H), (W - w, H), at_x(b0, b1, W - w), b0, (0, H))])

    def gX(self):
        W, H = self.W("X"), self.H
        d = self.slant(lambda d: W - d, H)
        e1a, e1b = ((0, H), (W - d, 0)), ((d, H), (W, 0))
        e2a, e2b = ((W, H), (d, 0)), ((W - d, H), (0, 0))
        return Glyph(W, "open", "open", [polygon(
            (0, 0), (d, 0), intersect(*e2a, *e1a), (W - d, 0), (W, 0), intersect(*e1b, *e2a), (W, H), (W - d, H),
            intersect(*e1b, *e2b), (d, H), (0, H), intersect(*e1a, *e2b))])

    def gY(self):
        W, H, w = self.W("Y"), self.H, self.w
        ym = 0.42 * H
        l, r = (W - w) / 2, (W + w) / 2
        d = self.slant(l, H - ym)
        lu0, lu1 = (d, H), (l + d, ym)
        ru0, ru1 = (W - d, H), (r - d, ym)
        return Glyph(W, "open", "open", [polygon(
            (l, 0), (r, 0), (r, ym), (W, H), ru0, intersect(lu0, lu1, ru0, ru1), lu0, (0, H), (l, ym))])

    # Round letters

    def gO(self):
        W, H, w, wh, o = self.W("O"), self.H, self.w, self.wh, self.o
        return Glyph(W, "round", "round", [ellipse(W / 2, H / 2, W / 2, H / 2 + o)],
                     [ellipse(W / 2, H / 2, W / 2 - w, H / 2 + o - wh)])

    def gC(self):
        W, H, w, wh, o = self.W("C"), self.H, self.w, self.wh, self.o
        rx, ry, t = W / 2, H / 2 + o, 48.0
        cx, cy = W / 2, H / 2
        c = Contour((cx + rx * math.cos(math.radians(t)), cy + ry * math.sin(math.radians(t))))
        c.arc(cx, cy, rx, ry, t, 360 - t)
        c.arc(cx, cy, rx - w, ry - wh, 360 - t, t)
        # The opening faces right, so the ink ends at the terminals, short of the ellipse's full width.
        return Glyph(cx + rx * math.cos(math.radians(t)), "round", "bar", [c])

    def gS(self):
        W, H, w, wh, o = self.W("S"), self.H, self.w, self.wh, self.o
        # Two bowls stacked on a shared spine, the upper one a little smaller; the centre lines of their strokes
        # meet at the spine with a common horizontal tangent, so inner and outer edges run on smoothly.
        cx = W / 2
        a2 = W / 2 - w / 2
        a1 = 0.9 * a2
        span = H + 2 * o - wh  # both bowls' vertical centre-line diameters together
        b2 = 0.52 * span / 2
        b1 = span / 2 - b2
        yc2 = -o + wh / 2 + b2
        yc1 = H + o - wh / 2 - b1
        top, bottom = 28.0, 208.0
        terminal = (cx + (a1 + w / 2) * math.cos(math.radians(top)), yc1 + (b1 + wh / 2) * math.sin(math.radians(top)))
        c = Contour(terminal)
        c.arc(cx, yc1, a1 + w / 2, b1 + wh / 2, top, 270)
        c.arc(cx, yc2, a2 - w / 2, b2 - wh / 2, 90, bottom - 360)
        c.arc(cx, yc2, a2 + w / 2, b2 + wh / 2, bottom - 360, 90)
        c.arc(cx, yc1, a1 - w / 2, b1 - wh / 2, 270, top)
        return Glyph(W, "round", "round", [c])

    def gD(self):
        W, H, w, wh = self.W("D"), self.H, self.w, self.wh
        rx = min(W, 0.5 * H) * 0.96
        xs = W - rx
        outline = Contour((0, 0)).line((xs, 0)).arc(xs, H / 2, rx, H / 2, -90, 90).line((0, H))
        counter = Contour((w, wh)).line((xs, wh)).arc(xs, H / 2, rx - w, H / 2 - wh, -90, 90).line((w, H - wh))
        return Glyph(W, "stem", "round", [outline], [counter])

    def _bowl(self, W):
        """Stem and upper bowl shared by P and R: the bowl's bottom edge, start of its curve, centre and radii."""
        H = self.H
        yb = 0.4 * H
        ry = (H - yb) / 2
        rx = min(0.92 * ry, W - self.w)
        return yb, W - rx, (H + yb) / 2, rx, ry

    def gP(self):
        W, H, w, wh = self.W("P"), self.H, self.w, self.wh
        yb, xs, yc, rx, ry = self._bowl(W)
        outline = Contour((0, 0)).line((w, 0)).line((w, yb)).line((xs, yb)).arc(xs, yc, rx, ry, -90, 90).line((0, H))
        counter = Contour((w, yb + wh)).line((xs, yb + wh)).arc(xs, yc, rx - w, ry - wh, -90, 90).line((w, H - wh))
        return Glyph(W, "stem", "round", [outline], [counter])

    def gR(self):
        W, H, w, wh = self.W("R"), self.H, self.w, self.wh
        yb, xs, yc, rx, ry = self._bowl(W - 0.06 * H)
        xk = xs - 0.2 * w
        d = self.slant(lambda d: W - d - xk, yb)
        foot, top = (W - d, 0), (xk, yb)
        # The leg's right edge enters the bowl's outline from below: solve for that point on the ellipse.
        ux, uy = top[0] - foot[0], top[1] - foot[1]
        px, py = (W - xs) / rx, (0 - yc) / ry
        qx, qy = ux / rx, uy / ry
        A, B, C = qx * qx + qy * qy, 2 * (px * qx + py * qy), px * px + py * py - 1
        s = (-B - math.sqrt(B * B - 4 * A * C)) / (2 * A)
        enter = (W + s * ux, s * uy)
        t = math.degrees(math.atan2((enter[1] - yc) / ry, (enter[0] - xs) / rx))
        outline = Contour((0, 0)).line((w, 0)).line((w, yb)).line(top).line(foot).line((W, 0)).line(enter)
        outline.arc(xs, yc, rx, ry, t, 90).line((0, H))
        counter = Contour((w, yb + wh)).line((xs, yb + wh)).arc(xs, yc, rx - w, ry - wh, -90, 90).line((w, H - wh))
        return Glyph(W, "stem", "open", [outline], [counter])

    def gU(self):
        W, H, w, wh, o = self.W("U"), self.H, self.w, self.wh, self.o
        yc = min(W / 2, 0.45 * H)
        c = Contour((0, H)).line((0, yc)).arc(W / 2, yc, W / 2, yc + o, 180, 360).line((W, H)).line((W - w, H))
        c.line((W - w, yc)).arc(W / 2, yc, W / 2 - w, yc + o - wh, 360, 180).line((w, H))
        return Glyph(W, "stem", "stem", [c])


SIDE = {"stem": 1.0, "round": 0.7, "bar": 0.5, "open": 0.35}


def layout(face, text, bearing, track):
    """Letters of one line: (glyph, x of its origin), and the left and right end of the line's ink."""
    out, x, prev = [], 0.0, None
    for ch in text:
        g = face.glyph(ch)
        if prev is not None:
            x += bearing * (SIDE[prev.right] + SIDE[g.left]) + track
        out.append((g, x))
        x += g.width
        prev = g
    return out, out[0][0].ink[0], out[-1][1] + out[-1][0].ink[1]


def glyph_elements(g, f, style):
    """The letter's outline as elements; f maps glyph coordinates (y up) into the elements' coordinates."""
    if g.rect:
        x, y, w, h = g.rect
        p0, p1 = f((x, y + h)), f((x + w, y))
        return ['<rect x="%s" y="%s" width="%s" height="%s" style="%s"/>' %
                (num(p0[0]), num(p0[1]), num(p1[0] - p0[0]), num(p1[1] - p0[1]), style)]
    return ['<path d="%s" style="%s"/>' % ("".join(c.mapped(f).data() for c in g.outlines), style)]


# ---------------------------------------------------------------------------------------------------------------
# The document

NS_TOOL = "drw"
NS_TOOL_URI = "http://example.org/ns/drawing-tool"
ROOT_STYLE = "fill-rule:evenodd;clip-rule:evenodd;stroke-linecap:round;stroke-linejoin:round;stroke-miterlimit:1.5;"
BLUE = "rgb(0,119,176)"
LETTER = "fill:white;fill-rule:nonzero;"
LETTER_SCALE = 22.3367

LABEL_WIDTHS = {"A": .76, "C": .72, "D": .70, "E": .52, "F": .50, "L": .48, "M": .84, "N": .70, "O": .80, "P": .60,
                "R": .64, "S": .58, "T": .58, "U": .66, "V": .74, "X": .68, "Y": .70, "Z": .58}
LABEL = Face(cap=15.989, stem=2.3, bar=2.05, diagonal=2.2, overshoot=0.0055, widths=LABEL_WIDTHS)
LABEL_BEARING, LABEL_TRACK = 0.07 * 15.989, 0.05 * 15.989

TITLE_WIDTHS = {k: v * 1.12 for k, v in LABEL_WIDTHS.items()}
TITLE = Face(cap=38.5, stem=6.6, bar=5.8, diagonal=6.2, overshoot=0.018, widths=TITLE_WIDTHS)
TITLE_BEARING = 0.07 * 38.5
TITLE_TEXT, TITLE_LEFT, TITLE_RIGHT, TITLE_TOP = "VELOSCA", 32.0, 368.0, 21.475

# (group id, id in the tool's namespace, pointer id, centre, label lines, shadow gradient, group of scaled letters)
KNOBS_BOTTOM = [
    ("Knob", None, "knob_lfospeed", (324.2615, 265.0), ["LFO", "SPEED"], "_Radial2", "Diffusion"),
    ("Knob1", "Knob", "knob_lfoamp", (187.2615, 265.0), ["LFO", "AMPLITUDE"], "_Radial3", "Diffusion1"),
    ("Knob2", "Knob", "knob_recycle", (61.0, 265.0), ["RECYCLE"], "_Radial4", None),
]
KNOBS_TOP = [
    ("Knob3", "Knob", "knob_diffamnt", (324.2615, 125.0), ["DIFFUSION", "AMOUNT"], "_Radial5", "Diffusion2"),
    ("Knob4", "Knob", "knob_diffsize", (187.2615, 125.0), ["DIFFUSION", "SIZE"], "_Radial6", "Diffusion3"),
    ("Knob5", "Knob", "knob_mix", (61.0, 125.0), ["MIX"], "_Radial7", None),
]
LABEL_ROWS = {125.0: (174.0, 197.0), 265.0: (314.0, 337.0)}  # top of each label line (overshoot included)

SHADOW_LINEAR = (45.7271, -11.5233, 12.7877, 50.7445)
SHADOW_CENTRES = {"_Radial2": (328.753, 280.046), "_Radial3": (191.753, 280.046), "_Radial4": (65.4908, 280.046),
                  "_Radial5": (328.753, 140.046), "_Radial6": (191.753, 140.046), "_Radial7": (65.4908, 140.046)}

AREA_STYLE = "fill:none;stroke:black;stroke-width:0.27px;"
AREAS = [  # id, x, y, width, height: the texts exactly as stored
    ("p1", "28.006", "92.006", "65.987", "65.987"),
    ("p2", "154.268", "92.006", "65.987", "65.987"),
    ("p3", "291.268", "92.006", "65.987", "65.987"),
    ("p4", "386.563", "6.241", "6.269", "6.904"),
    ("p5", "28.006", "232.006", "65.987", "65.987"),
    ("p6", "154.268", "232.006", "65.987", "65.987"),
    ("p7", "291.268", "232.006", "65.987", "65.987"),
]

DISC_RADIUS, FACE_RADIUS = 33.0, 29.0
# The pointer at value 0, relative to the knob's centre: a bar 5 wide toward half past seven, from 7 out to the rim.
POINTER_INNER = ((-6.718, 3.182), (-3.182, 6.718))
POINTER_OUTER = ((-21.501, 25.036), (-25.036, 21.501))


class Writer:
    def __init__(self):
        self.lines = []
        self.depth = 0

    def put(self, text):
        self.lines.append("    " * self.depth + text)

    def open(self, text):
        self.put(text)
        self.depth += 1

    def close(self, text):
        self.depth -= 1
        self.put(text)


def circle_data(cx, cy, r):
    return ellipse(cx, cy, r, r).data()


def pointer_data(cx, cy):
    (i1, i2), (o1, o2) = POINTER_INNER, POINTER_OUTER
    a1, a2 = math.atan2(o2[1], o2[0]), math.atan2(o1[1], o1[0])  # outer corners on the rim, clockwise from o2
    k = 4.0 / 3.0 * math.tan((a2 - a1) / 4.0) * DISC_RADIUS
    c1 = (o2[0] - k * math.sin(a1), o2[1] + k * math.cos(a1))
    c2 = (o1[0] + k * math.sin(a2), o1[1] - k * math.cos(a2))
    c = Contour(i1).line(o2).curve(c1, c2, o1).line(i2)
    return c.mapped(lambda p: (cx + p[0], cy + p[1])).data()


def shadow_data(gradient):
    m = SHADOW_LINEAR + SHADOW_CENTRES[gradient]
    return ellipse(0, 0, 1, 1).mapped(lambda p: transform(m, p)).data()


def write_label(out, lines, centre, group_id):
    """The label's lines, centred under the knob. With a group id the letters sit in a translated group, each
    letter in its own group scaled from letter units; otherwise they are drawn in document coordinates."""
    tops = LABEL_ROWS[centre[1]]
    placed = []
    for text, top in zip(lines, tops):
        letters, ink_left, ink_right = layout(LABEL, text, LABEL_BEARING, LABEL_TRACK)
        baseline = top + LABEL.o + LABEL.H
        left = centre[0] - (ink_left + ink_right) / 2
        placed += [(g, left + x, baseline) for g, x in letters]
    if group_id is None:
        for g, x, base in placed:
            for e in glyph_elements(g, lambda p, x=x, base=base: (x + p[0], base - p[1]), LETTER):
                out.put(e)
        return
    tx, ty = float(num(math.floor(min(x for _, x, _ in placed)))), tops[0]
    extra = "" if group_id == "Diffusion" else ' %s:id="Diffusion"' % NS_TOOL
    out.open('<g id="%s"%s transform="matrix(1,0,0,1,%s,%s)">' % (group_id, extra, num(tx), num(ty)))
    for g, x, base in placed:
        out.open('<g transform="matrix(%s,0,0,%s,%s,%s)">' % (num(LETTER_SCALE), num(LETTER_SCALE),
                                                              num(x - tx), num(base - ty)))
        for e in glyph_elements(g, lambda p: (p[0] / LETTER_SCALE, -p[1] / LETTER_SCALE), LETTER):
            out.put(e)
        out.close("</g>")
    out.close("</g>")


def write_knob(out, knob):
    gid, tool_id, pointer, centre, lines, gradient, label_group = knob
    extra = "" if tool_id is None else ' %s:id="%s"' % (NS_TOOL, tool_id)
    out.open('<g id="%s"%s>' % (gid, extra))
    write_label(out, lines, centre, label_group)
    out.put('<path d="%s" style="fill:url(#%s);"/>' % (shadow_data(gradient), gradient))
    out.put('<path d="%s" style="fill:%s;"/>' % (circle_data(*centre, DISC_RADIUS), BLUE))
    out.put('<path d="%s" style="fill:white;"/>' % circle_data(*centre, FACE_RADIUS))
    out.put('<path id="%s" d="%s" style="fill:%s;"/>' % (pointer, pointer_data(*centre), BLUE))
    out.close("</g>")


def write_title(out, dx, dy, fill):
    # The letters are spaced as the labels are, then tracked out evenly to fill the title's span.
    letters, ink_left, ink_right = layout(TITLE, TITLE_TEXT, TITLE_BEARING, 0)
    track = (TITLE_RIGHT - TITLE_LEFT - (ink_right - ink_left)) / (len(TITLE_TEXT) - 1)
    baseline = TITLE_TOP + TITLE.o + TITLE.H + dy
    out.open("<g>")
    for i, (g, x) in enumerate(letters):
        x += TITLE_LEFT - ink_left + dx + i * track
        for e in glyph_elements(g, lambda p, x=x: (x + p[0], baseline - p[1]), "fill:%s;fill-rule:nonzero;" % fill):
            out.put(e)
    out.close("</g>")


def grip_data():
    # Stripes along x + y = const, clipped to the canvas: 3.34 wide along an edge, one every 6.96, the first
    # starting 27.78 from the corner.
    d = ""
    for i in range(4):
        near = 800.0 - 27.78 + 6.96 * i
        far = near + 3.34
        d += polygon((400, near - 400), (400, far - 400), (far - 400, 400), (near - 400, 400)).data()
    return d


def document():
    out = Writer()
    out.put('<?xml version="1.0" encoding="UTF-8" standalone="no"?>')
    out.put('<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">')
    out.open('<svg width="400px" height="400px" version="1.1" xmlns="http://www.w3.org/2000/svg" '
             'xmlns:xlink="http://www.w3.org/1999/xlink" xml:space="preserve" xmlns:%s="%s" style="%s">'
             % (NS_TOOL, NS_TOOL_URI, ROOT_STYLE))
    out.put('<rect x="0" y="-1" width="400" height="401" style="fill:url(#_Linear1);"/>')
    write_title(out, 2, 2, "rgb(51,155,209)")
    write_title(out, 0, 0, "white")
    out.put('<path d="%s" style="fill:white;"/>' % grip_data())
    for row in (KNOBS_BOTTOM, KNOBS_TOP):
        out.open("<g>")
        for knob in row:
            write_knob(out, knob)
        out.close("</g>")
    for area in reversed(AREAS):
        for suffix in ("_knob", ""):
            out.put('<rect id="%s%s" x="%s" y="%s" width="%s" height="%s" style="%s"/>'
                    % ((area[0], suffix) + area[1:] + (AREA_STYLE,)))
    out.open("<defs>")
    out.open('<linearGradient id="_Linear1" x1="0" y1="0" x2="1" y2="4.61366e-05" gradientUnits="userSpaceOnUse" '
             'gradientTransform="matrix(-2,217.542,-217,-2.005,200,0.0025)">')
    out.put('<stop offset="0" style="stop-color:rgb(0,178,255);stop-opacity:1"/>')
    out.put('<stop offset="1" style="stop-color:rgb(0,141,207);stop-opacity:1"/>')
    out.close("</linearGradient>")
    for i in range(2, 8):
        gid = "_Radial%d" % i
        m = SHADOW_LINEAR + SHADOW_CENTRES[gid]
        out.open('<radialGradient id="%s" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse" '
                 'gradientTransform="matrix(%s)">' % (gid, ",".join(num(v) for v in m)))
        out.put('<stop offset="0" style="stop-color:rgb(0,49,76);stop-opacity:1"/>')
        out.put('<stop offset="0.47" style="stop-color:rgb(0,77,115);stop-opacity:0.73"/>')
        out.put('<stop offset="1" style="stop-color:rgb(0,149,218);stop-opacity:0"/>')
        out.close("</radialGradient>")
    out.close("</defs>")
    out.close("</svg>")
    return "\n".join(out.lines) + "\n"


def main():
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parent.parent / "skin" / "skin.svg"
    text = document()
    text.encode("ascii")
    target.write_text(text, encoding="ascii", newline="\n")


if __name__ == "__main__":
    main()
