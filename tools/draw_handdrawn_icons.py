#!/usr/bin/python3
"""Draws the "handdrawn" icon theme: wobbly dark pencil outlines over pastel
washes, so a glance tells it apart from the flat built-in pictures.

Writes gfx/handdrawn/<name>_<size>.png for every menu/toolbar name at 16, 24,
32, 48 and 64 pixels, the three large button pictures and theme.cfg. The
output is committed; run this again only to change the drawings.
    /usr/bin/python3 tools/draw_handdrawn_icons.py [output-folder]
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw

CANVAS = 256  # drawn large, then scaled down
INK = (58, 40, 30, 255)
SIZES = (16, 24, 32, 48, 64)
PAPER = (255, 250, 232, 255)
YELLOW = (255, 214, 102, 255)
GREEN = (120, 200, 110, 255)
RED = (232, 96, 86, 255)
BLUE = (110, 170, 235, 255)
ORANGE = (250, 160, 70, 255)
PURPLE = (180, 140, 220, 255)
GREY = (200, 200, 200, 255)


class Pen:
    def __init__(self, draw, width, seed):
        self.d = draw
        self.w = width
        self.rng = random.Random(seed)

    def jitter(self, pts, amount=None):
        a = self.w * 0.35 if amount is None else amount
        return [(x + self.rng.uniform(-a, a), y + self.rng.uniform(-a, a)) for x, y in pts]

    def subdivide(self, pts, closed):
        out = []
        seq = pts + ([pts[0]] if closed else [])
        for (x0, y0), (x1, y1) in zip(seq, seq[1:]):
            n = max(2, int(math.hypot(x1 - x0, y1 - y0) / 24))
            for i in range(n):
                t = i / n
                out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
        out.append(seq[-1])
        return out

    def line(self, pts, closed=False, width=None):
        w = int(width or self.w)
        # Two slightly different passes: the sketchy double stroke.
        for _ in range(2):
            path = self.jitter(self.subdivide(pts, closed))
            self.d.line(path, fill=INK, width=w, joint="curve")
            r = w / 2
            for x, y in (path[0], path[-1]):
                self.d.ellipse((x - r, y - r, x + r, y + r), fill=INK)

    def shape(self, pts, fill):
        self.d.polygon(self.jitter(pts, self.w * 0.2), fill=fill)
        self.line(pts, closed=True)

    def circle(self, cx, cy, r, fill=None, start=0, end=360):
        steps = max(12, int((end - start) / 10))
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                cy + r * math.sin(math.radians(start + (end - start) * i / steps)))
               for i in range(steps + 1)]
        if fill:
            self.d.polygon(pts, fill=fill)
        self.line(pts)

    def dot(self, x, y, r):
        self.d.ellipse((x - r, y - r, x + r, y + r), fill=INK)

    def arrow(self, x0, y0, x1, y1, head=40):
        self.line([(x0, y0), (x1, y1)])
        a = math.atan2(y1 - y0, x1 - x0)
        for s in (-1, 1):
            self.line([(x1, y1), (x1 - head * math.cos(a + s * 0.6), y1 - head * math.sin(a + s * 0.6))])


def page(p, x=60, y=30, w=130, h=190, fill=PAPER):
    p.shape([(x, y), (x + w - 40, y), (x + w, y + 40), (x + w, y + h), (x, y + h)], fill)
    p.line([(x + w - 40, y), (x + w - 40, y + 40), (x + w, y + 40)])


def folder(p, fill=YELLOW):
    p.shape([(25, 70), (95, 70), (115, 95), (230, 95), (230, 215), (25, 215)], fill)
    p.line([(25, 120), (230, 120)])


def plus(p, cx, cy, r, fill=GREEN):
    p.circle(cx, cy, r, fill)
    p.line([(cx - r * 0.55, cy), (cx + r * 0.55, cy)])
    p.line([(cx, cy - r * 0.55), (cx, cy + r * 0.55)])


def tray(p):
    p.shape([(30, 160), (80, 160), (95, 185), (160, 185), (175, 160), (226, 160), (226, 225), (30, 225)], GREY)


def gear(p, cx, cy, r, fill):
    pts = []
    for i in range(32):
        a = math.radians(i * 360 / 32)
        rr = r if (i // 2) % 2 == 0 else r * 0.75
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.shape(pts, fill)
    p.circle(cx, cy, r * 0.3, PAPER)


def draw_new(p):
    page(p)
    for a in range(0, 360, 45):
        p.line([(200 + 18 * math.cos(math.radians(a)), 200 + 18 * math.sin(math.radians(a))),
                (200 + 40 * math.cos(math.radians(a)), 200 + 40 * math.sin(math.radians(a)))])


def draw_add(p):
    page(p, 30, 20)
    plus(p, 180, 180, 55)


def draw_infiles(p):
    page(p, 80, 20, 120, 170, (230, 230, 255, 255))
    page(p, 45, 60, 120, 170)


def draw_infolder(p):
    folder(p)


def draw_outfolder(p):
    folder(p)
    p.arrow(120, 175, 235, 40)


def draw_outformat(p):
    for x, k in ((70, 150), (128, 80), (186, 190)):
        p.line([(x, 30), (x, 226)])
        p.shape([(x - 25, k - 18), (x + 25, k - 18), (x + 25, k + 18), (x - 25, k + 18)], ORANGE)


def draw_favfolder(p):
    folder(p)
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = 55 if i % 2 == 0 else 24
        pts.append((150 + r * math.cos(a), 165 + r * math.sin(a)))
    p.shape(pts, RED)


def draw_importfiles(p):
    tray(p)
    p.arrow(128, 20, 128, 170, 50)


def draw_exportfiles(p):
    tray(p)
    p.arrow(128, 170, 128, 20, 50)


def draw_exit(p):
    p.shape([(40, 25), (150, 25), (150, 230), (40, 230)], (200, 150, 100, 255))
    p.dot(128, 130, 12)
    p.arrow(120, 128, 240, 128, 45)


def draw_copy(p):
    p.shape([(90, 25), (225, 25), (225, 160), (90, 160)], (230, 230, 255, 255))
    p.shape([(30, 95), (165, 95), (165, 230), (30, 230)], PAPER)


def draw_delete(p):
    p.shape([(60, 70), (196, 70), (180, 230), (76, 230)], GREY)
    p.line([(40, 60), (216, 60)])
    p.line([(100, 60), (110, 30), (146, 30), (156, 60)])
    for x in (100, 128, 156):
        p.line([(x, 100), (x, 200)])


def draw_selectall(p):
    pts = [(30, 30), (226, 30), (226, 226), (30, 226), (30, 30)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        for i in range(0, 6, 2):
            t0, t1 = i / 6, (i + 1) / 6
            p.line([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0), (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)])
    p.shape([(80, 80), (176, 80), (176, 176), (80, 176)], BLUE)


def draw_convert(p):
    # Two arcs chasing each other, each ending in a filled arrowhead.
    r = 88
    for start, end in ((200, 330), (20, 150)):
        p.circle(128, 128, r, None, start, end)
        a = math.radians(end)
        x, y = 128 + r * math.cos(a), 128 + r * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)  # direction of travel
        nx, ny = math.cos(a), math.sin(a)   # outwards
        tip = (x + tx * 45, y + ty * 45)
        p.shape([tip, (x + nx * 32, y + ny * 32), (x - nx * 32, y - ny * 32)], ORANGE)
    p.shape([(100, 100), (156, 100), (156, 156), (100, 156)], PAPER)


def draw_error(p):
    p.circle(128, 128, 105, RED)
    p.line([(128, 60), (128, 150)], width=p.w * 1.6)
    p.dot(128, 190, p.w * 1.1)


def draw_preferences(p):
    gear(p, 128, 128, 105, PURPLE)


def draw_customconverter(p):
    p.circle(105, 105, 70, (210, 235, 255, 255))
    p.line([(155, 155), (230, 230)], width=p.w * 2)


def draw_help(p):
    p.circle(128, 128, 105, BLUE)
    p.circle(128, 100, 40, None, 180, 400)
    p.line([(128 + 40 * math.cos(math.radians(40)), 100 + 40 * math.sin(math.radians(40))), (128, 160)])
    p.dot(128, 195, p.w * 1.1)


def draw_email(p):
    p.shape([(20, 60), (236, 60), (236, 200), (20, 200)], PAPER)
    p.line([(20, 60), (128, 140), (236, 60)])


def draw_web(p):
    p.circle(128, 128, 105, (150, 210, 170, 255))
    p.line([(23, 128), (233, 128)])
    p.circle(128, 128, 50, None, -90, 90)
    p.circle(128, 128, 50, None, 90, 270)
    p.line([(128, 23), (128, 233)])


def draw_updates(p):
    p.circle(128, 128, 105, GREEN)
    p.arrow(128, 55, 128, 195, 55)


def draw_about(p):
    p.circle(128, 128, 105, (255, 235, 150, 255))
    p.dot(128, 70, p.w * 1.1)
    p.line([(110, 110), (128, 110), (128, 195)], width=p.w * 1.4)


ICONS = {
    "New": draw_new, "Add": draw_add, "InFiles": draw_infiles, "InFolder": draw_infolder,
    "OutFolder": draw_outfolder, "OutFormat": draw_outformat, "FavFolder": draw_favfolder,
    "ImportFiles": draw_importfiles, "ExportFiles": draw_exportfiles, "Exit": draw_exit,
    "Copy": draw_copy, "Delete": draw_delete, "SelectAll": draw_selectall,
    "Convert": draw_convert, "Error": draw_error, "Preferences": draw_preferences,
    "CustomConverter": draw_customconverter, "Help": draw_help, "Email": draw_email,
    "Web": draw_web, "Updates": draw_updates, "About": draw_about,
}
BUTTONS = {"Convert": 64, "InFiles": 48, "InFolder": 48}


def render(draw_fn, size, seed):
    big = Image.new("RGBA", (CANVAS, CANVAS), (0, 0, 0, 0))
    # Thicker strokes for small sizes so the outline survives the scaling.
    width = max(6, CANVAS * (1.6 if size <= 24 else 2.2 if size <= 32 else 3.0) / size)
    width = min(width, 26)
    draw_fn(Pen(ImageDraw.Draw(big), width, seed))
    return big.resize((size, size), Image.LANCZOS)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "gfx", "handdrawn")
    os.makedirs(out, exist_ok=True)
    cfg = ["[Theme]", "Name=Hand Drawn", "", "[Buttons]"]
    for name, size in BUTTONS.items():
        file = "button_%s.png" % name.lower()
        render(ICONS[name], size, name).save(os.path.join(out, file), optimize=True)
        cfg.append("%s=%s" % (name, file))
    cfg += ["", "[Icons]"]
    for name, fn in ICONS.items():
        for size in SIZES:
            render(fn, size, name).save(os.path.join(out, "%s_%d.png" % (name.lower(), size)), optimize=True)
        cfg.append("%s=%s" % (name, name.lower()))
    cfg.append("")
    with open(os.path.join(out, "theme.cfg"), "wb") as f:
        f.write("\r\n".join(cfg).encode("utf-8"))


if __name__ == "__main__":
    main()
