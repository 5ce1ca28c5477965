#!/usr/bin/python3
"""Draws the program's built-in pictures (our own, simple flat icons) into
src/ui/pictures/. Run by hand after changing a drawing; the PNG files are kept
in the repository so a build needs no Pillow. Usage: make_pictures.py [folder]"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "src", "ui", "pictures")
S = 64  # every drawing is made on a 64 x 64 grid, then scaled down smoothly

PAPER, EDGE = (250, 250, 247, 255), (92, 99, 112, 255)
BLUE, DBLUE = (52, 120, 214, 255), (30, 78, 150, 255)
GREEN, DGREEN = (58, 170, 84, 255), (30, 120, 52, 255)
RED, DRED = (218, 60, 52, 255), (150, 30, 26, 255)
YELLOW, DYELLOW = (247, 196, 70, 255), (190, 135, 20, 255)
GREY, DGREY = (160, 166, 176, 255), (90, 96, 108, 255)
WHITE = (255, 255, 255, 255)


def canvas(size=S):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def page(d, x0=12, y0=4, x1=52, y1=60, fold=14):
    d.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill=PAPER,
              outline=EDGE, width=3)
    d.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], fill=(214, 218, 224, 255),
              outline=EDGE, width=2)


def lines(d, x0, x1, ys, colour=GREY):
    for y in ys:
        d.rounded_rectangle([x0, y, x1, y + 3], 1, fill=colour)


def folder(d, body=YELLOW, edge=DYELLOW, y0=14):
    d.rounded_rectangle([4, y0, 30, y0 + 10], 3, fill=body, outline=edge, width=3)
    d.rounded_rectangle([4, y0 + 6, 60, 58], 4, fill=body, outline=edge, width=3)
    d.line([(6, y0 + 14), (58, y0 + 14)], fill=(255, 224, 140, 255), width=3)


def badge_plus(d, cx=46, cy=46, r=14, colour=GREEN, edge=DGREEN):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=colour, outline=edge, width=2)
    d.rectangle([cx - 8, cy - 2, cx + 8, cy + 2], fill=WHITE)
    d.rectangle([cx - 2, cy - 8, cx + 2, cy + 8], fill=WHITE)


def arrow(d, x0, y, x1, colour, width=8, head=12):
    """A horizontal arrow from x0 to x1 (pointing at x1)."""
    sign = 1 if x1 > x0 else -1
    d.line([(x0, y), (x1 - sign * head, y)], fill=colour, width=width)
    d.polygon([(x1, y), (x1 - sign * head, y - head), (x1 - sign * head, y + head)], fill=colour)


def down_arrow(d, x, y0, y1, colour, width=8, head=12):
    d.line([(x, y0), (x, y1 - head)], fill=colour, width=width)
    d.polygon([(x, y1), (x - head, y1 - head), (x + head, y1 - head)], fill=colour)


def circle_sign(d, colour, edge, sign):
    d.ellipse([4, 4, 60, 60], fill=colour, outline=edge, width=3)
    f = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 40)
    w = d.textlength(sign, font=f)
    d.text((32 - w / 2, 8), sign, font=f, fill=WHITE)


def gear(d, cx=32, cy=32, r=24, colour=GREY, edge=DGREY, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r - 7
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=colour, outline=edge, width=2)
    d.ellipse([cx - 8, cy - 8, cx + 8, cy + 8], fill=WHITE, outline=edge, width=2)


def refresh(d, colour=GREEN, box=(8, 8, 56, 56), width=8):
    d.arc(box, 200, 340, fill=colour, width=width)
    d.arc(box, 20, 160, fill=colour, width=width)
    d.polygon([(56, 20), (58, 36), (44, 30)], fill=colour)
    d.polygon([(8, 44), (6, 28), (20, 34)], fill=colour)


def draw(name):
    img, d = canvas()
    if name == "New":
        page(d)
        lines(d, 19, 44, [28, 36, 44])
    elif name == "Add":
        page(d, 6, 4, 46, 58)
        lines(d, 13, 36, [26, 34])
        badge_plus(d)
    elif name == "InFiles":
        page(d, 4, 2, 40, 46)
        page(d, 14, 10, 50, 54)
        page(d, 24, 18, 60, 62)
    elif name == "InFolder":
        folder(d)
        down_arrow(d, 32, 2, 44, GREEN)
    elif name == "OutFolder":
        folder(d)
        arrow(d, 14, 40, 52, BLUE)
    elif name == "OutFormat":
        d.rounded_rectangle([6, 8, 58, 56], 6, fill=PAPER, outline=EDGE, width=3)
        for y, x in ((20, 40), (32, 20), (44, 34)):
            d.line([(14, y), (50, y)], fill=GREY, width=4)
            d.ellipse([x - 6, y - 6, x + 6, y + 6], fill=BLUE, outline=DBLUE, width=2)
    elif name == "FavFolder":
        folder(d)
        star = [(32 + 14 * math.cos(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
                 42 - 14 * math.sin(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45))
                for k in range(10)]
        d.polygon(star, fill=(255, 120, 40, 255), outline=(170, 70, 10, 255))
    elif name == "ImportFiles":
        d.rounded_rectangle([6, 36, 58, 58], 4, fill=GREY, outline=DGREY, width=3)
        down_arrow(d, 32, 2, 46, GREEN)
    elif name == "ExportFiles":
        d.rounded_rectangle([6, 36, 58, 58], 4, fill=GREY, outline=DGREY, width=3)
        d.line([(32, 44), (32, 16)], fill=BLUE, width=8)
        d.polygon([(32, 2), (20, 16), (44, 16)], fill=BLUE)
    elif name == "Exit":
        d.rounded_rectangle([8, 4, 40, 60], 3, fill=(170, 110, 60, 255), outline=(110, 66, 30, 255),
                            width=3)
        d.ellipse([30, 30, 36, 36], fill=YELLOW)
        arrow(d, 30, 32, 62, RED)
    elif name == "Copy":
        page(d, 4, 2, 40, 46, 10)
        page(d, 22, 16, 58, 62, 10)
    elif name == "Delete":
        d.line([(12, 12), (52, 52)], fill=RED, width=12)
        d.line([(52, 12), (12, 52)], fill=RED, width=12)
    elif name == "SelectAll":
        for x in range(6, 58, 10):
            d.line([(x, 6), (x + 5, 6)], fill=DBLUE, width=4)
            d.line([(x, 58), (x + 5, 58)], fill=DBLUE, width=4)
            d.line([(6, x), (6, x + 5)], fill=DBLUE, width=4)
            d.line([(58, x), (58, x + 5)], fill=DBLUE, width=4)
        d.rectangle([16, 16, 48, 48], fill=(120, 170, 235, 255))
    elif name == "Convert":
        d.ellipse([2, 2, 62, 62], fill=GREEN, outline=DGREEN, width=3)
        d.polygon([(24, 14), (50, 32), (24, 50)], fill=WHITE)
    elif name == "Error":
        circle_sign(d, RED, DRED, "!")
    elif name == "Preferences":
        gear(d)
    elif name == "CustomConverter":
        d.ellipse([6, 6, 42, 42], fill=(220, 235, 252, 255), outline=DBLUE, width=6)
        d.line([(38, 38), (58, 58)], fill=DGREY, width=10)
    elif name == "Help":
        circle_sign(d, BLUE, DBLUE, "?")
    elif name == "Email":
        d.rounded_rectangle([4, 12, 60, 52], 4, fill=PAPER, outline=EDGE, width=3)
        d.line([(6, 14), (32, 36), (58, 14)], fill=EDGE, width=3)
    elif name == "Web":
        d.ellipse([4, 4, 60, 60], fill=(90, 160, 230, 255), outline=DBLUE, width=3)
        d.ellipse([20, 4, 44, 60], outline=WHITE, width=3)
        d.line([(4, 32), (60, 32)], fill=WHITE, width=3)
        d.line([(10, 18), (54, 18)], fill=WHITE, width=2)
        d.line([(10, 46), (54, 46)], fill=WHITE, width=2)
    elif name == "Updates":
        refresh(d)
    elif name == "About":
        circle_sign(d, BLUE, DBLUE, "i")
    else:
        raise SystemExit("no drawing for " + name)
    return img


MENU = ["New", "Add", "InFiles", "InFolder", "OutFolder", "OutFormat", "FavFolder", "ImportFiles",
        "ExportFiles", "Exit", "Copy", "Delete", "SelectAll", "Convert", "Error", "Preferences",
        "CustomConverter", "Help", "Email", "Web", "Updates", "About"]


def convert_button():
    """The big Convert button: a PSD sheet turning into a stack of mip levels."""
    img, d = canvas(256)
    d.rounded_rectangle([8, 8, 248, 248], 36, fill=(236, 244, 238, 255), outline=DGREEN, width=8)
    d.rounded_rectangle([28, 56, 116, 176], 8, fill=PAPER, outline=EDGE, width=6)
    for y in (84, 104, 124, 144):
        d.rounded_rectangle([42, y, 102, y + 8], 3, fill=GREY)
    d.polygon([(124, 96), (160, 96), (160, 72), (200, 116), (160, 160), (160, 136), (124, 136)],
              fill=GREEN, outline=DGREEN)
    for i, size in enumerate((60, 40, 26, 16)):
        x0 = 172 + (i * 10)
        y0 = 176 - size + i * 0
        x0 = 240 - size - i * 2 - 8 if False else x0
        d.rectangle([150 + i * 22, 232 - size - 20, 150 + i * 22 + size * 0.5, 212],
                    fill=(120, 170, 235, 255), outline=DBLUE, width=3)
    f = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 34)
    d.text((34, 186), "PSD", font=f, fill=DGREY)
    return img.resize((64, 64), Image.LANCZOS)


def banner():
    img = Image.new("RGBA", (1440, 160), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    for x in range(1440):  # a soft blue band
        t = x / 1439
        c = (int(30 + 40 * t), int(78 + 70 * t), int(150 + 70 * t), 255)
        d.line([(x, 0), (x, 159)], fill=c)
    icon = draw("Convert").resize((112, 112), Image.LANCZOS)
    img.alpha_composite(icon, (24, 24))
    f = ImageFont.truetype("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", 72)
    d.text((164, 36), "Tarnwell PSD to DDS", font=f, fill=WHITE)
    return img.resize((360, 40), Image.LANCZOS).convert("RGB")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in MENU:
        draw(name).resize((16, 16), Image.LANCZOS).save(os.path.join(OUT, "menu-" + name + ".png"))
        # The toolbar shows 16 to 64 pixels (UiSize): its own copy at full size.
        draw(name).save(os.path.join(OUT, "toolbar-" + name + ".png"))
    convert_button().save(os.path.join(OUT, "button-Convert.png"))
    for name in ("InFiles", "InFolder"):
        draw(name).resize((48, 48), Image.LANCZOS).save(os.path.join(OUT, "button-" + name + ".png"))
    banner().save(os.path.join(OUT, "banner.png"))
    with open(os.path.join(OUT, "pictures.qrc"), "w") as qrc:
        qrc.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n")
        for f in sorted(os.listdir(OUT)):
            if f.endswith(".png"):
                qrc.write("  <file>" + f + "</file>\n")
        qrc.write("</qresource>\n</RCC>\n")


main()
