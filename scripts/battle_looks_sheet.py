#!/usr/bin/python3
"""One small image of every place by day and by night, for the README.

Reads the 40 m views that `readability_bench --shots DIR` writes (PLACE_day.png,
PLACE_night.png) and lays them out as a grid of 320 px wide thumbnails: one row a place,
day on the left, night on the right, a title over it all.

    xvfb-run -a -s "-screen 0 1280x720x24" build/bench/readability_bench --shots /tmp/looks
    scripts/battle_looks_sheet.py /tmp/looks docs/battle_looks_before.png --title before

Needs Pillow (Debian: python3-pil, hence Debian's own python3).
"""
import argparse
import pathlib
import sys

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    sys.exit("battle_looks_sheet: needs Pillow (apt-get install python3-pil)")

PLACES = ["forest", "snow", "desert", "village", "nighttown"]
THUMB_W, THUMB_H = 320, 180
LABEL_W, TITLE_H, GAP = 86, 30, 4
BACKGROUND = (24, 26, 30)
TEXT = (230, 230, 225)
MISSING = (48, 50, 56)


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            pass
    return ImageFont.load_default()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("shots", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--title", default="before")
    args = parser.parse_args()

    width = LABEL_W + 2 * THUMB_W + 3 * GAP
    height = TITLE_H + 18 + len(PLACES) * (THUMB_H + GAP) + GAP
    sheet = Image.new("RGB", (width, height), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    draw.text((GAP, 4), args.title, fill=TEXT, font=font(20))
    small = font(13)
    for column, time in enumerate(("day", "night")):
        draw.text((LABEL_W + GAP + column * (THUMB_W + GAP), TITLE_H), time, fill=TEXT, font=small)
    found = 0
    for row, place in enumerate(PLACES):
        y = TITLE_H + 18 + row * (THUMB_H + GAP)
        draw.text((GAP, y + THUMB_H // 2 - 8), place, fill=TEXT, font=small)
        for column, time in enumerate(("day", "night")):
            x = LABEL_W + GAP + column * (THUMB_W + GAP)
            shot = args.shots / f"{place}_{time}.png"
            if shot.exists():
                with Image.open(shot) as image:
                    sheet.paste(image.convert("RGB").resize((THUMB_W, THUMB_H), Image.LANCZOS), (x, y))
                found += 1
            else:
                # The campaign never plays there at that time.
                draw.rectangle((x, y, x + THUMB_W - 1, y + THUMB_H - 1), fill=MISSING)
                draw.text((x + 12, y + THUMB_H // 2 - 8), "not played", fill=TEXT, font=small)
    if not found:
        sys.exit(f"battle_looks_sheet: no views in {args.shots}")
    args.out.parent.mkdir(parents=True, exist_ok=True)
    # 256 colours keep the README's picture small; the views are flat enough not to band.
    sheet = sheet.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                                          dither=Image.Dither.FLOYDSTEINBERG)
    sheet.save(args.out, optimize=True)
    print(f"{args.out}: {found} views")


if __name__ == "__main__":
    main()
