#!/usr/bin/env python3
"""Turns a terminal capture with SGR colour codes (tmux capture-pane -e) into an SVG of
coloured character cells, one row per line, 80 columns."""
import re
import sys
from xml.sax.saxutils import escape

BASE16 = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170),
          (0, 170, 170), (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85),
          (255, 255, 85), (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255)]


def rgb256(n):
    if n < 16:
        return BASE16[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[(n // 6) % 6], steps[n % 6])
    v = 8 + 10 * (n - 232)
    return (v, v, v)


def hexcol(c):
    return "#%02x%02x%02x" % c


def parse(lines, cols=80):
    rows = []
    fg, bg, bold = 7, 0, False
    for line in lines:
        cells = []
        for m in re.finditer(r"\x1b\[([0-9;]*)m|([^\x1b])", line):
            if m.group(2) is not None:
                f = fg + 8 if bold and isinstance(fg, int) and fg < 8 else fg
                cells.append((m.group(2), f, bg))
                continue
            params = [int(p) if p else 0 for p in m.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bg, bold = 7, 0, False
                elif p == 1:
                    bold = True
                elif p == 22:
                    bold = False
                elif 30 <= p <= 37:
                    fg = p - 30
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif 40 <= p <= 47:
                    bg = p - 40
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p == 39:
                    fg = 7
                elif p == 49:
                    bg = 0
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38:
                        fg = params[i + 2]
                    else:
                        bg = params[i + 2]
                    i += 2
                elif p in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                    c = tuple(params[i + 2:i + 5])
                    if p == 38:
                        fg = c
                    else:
                        bg = c
                    i += 4
                i += 1
        while len(cells) < cols:
            cells.append((" ", fg, bg))
        rows.append(cells[:cols])
    return rows


def colour(c):
    return hexcol(c if isinstance(c, tuple) else rgb256(c))


def main():
    lines = sys.stdin.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = parse(lines)
    cw, ch = 9, 18
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="DejaVu Sans Mono, monospace" font-size="15">' % (80 * cw, len(rows) * ch)]
    for y, cells in enumerate(rows):
        for x, (t, f, b) in enumerate(cells):
            out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' %
                       (x * cw, y * ch, cw, ch, colour(b)))
        for x, (t, f, b) in enumerate(cells):
            if t != " ":
                out.append('<text x="%d" y="%d" fill="%s">%s</text>' %
                           (x * cw, y * ch + 14, colour(f), escape(t)))
    out.append("</svg>")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
