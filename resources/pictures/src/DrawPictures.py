#!/usr/bin/env python3
"""Draws Qor's toolbar pictures and icons as XPM text.

An authoring aid only: the build embeds the committed files under
resources/pictures and needs no python. Run it after changing a drawing, then
resources/MakePictures.sh to turn the GIF sources into GIF and ICO files.

All pictures share one small palette (the letters below) and a transparent
ground. Toolbar pictures are 18x18; the XPM tools are 16x16 (reset 16x15).
"""
import os

PALETTE = {
    ".": "None",
    "k": "#2B2B3A",  # outline
    "b": "#3A6EA5",  # blue
    "l": "#9CC3EC",  # light blue
    "g": "#3C9A4A",  # green
    "G": "#A6DCA0",  # light green
    "r": "#C8433A",  # red
    "y": "#E0AE2C",  # gold
    "Y": "#F6E39A",  # light gold
    "w": "#FFFFFF",  # white
    "s": "#9AA0AA",  # grey
}

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.dirname(HERE)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [["."] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def box(self, x0, y0, x1, y1, inside, edge="k"):
        self.fill(x0, y0, x1, y1, edge)
        if x1 - x0 >= 2 and y1 - y0 >= 2:
            self.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, inside)

    def art(self, x0, y0, lines):
        """Copies text art; '.' leaves the canvas as it is."""
        for dy, line in enumerate(lines):
            for dx, c in enumerate(line):
                if c != ".":
                    self.put(x0 + dx, y0 + dy, c)

    def xpm(self, name):
        used = sorted({c for row in self.rows for c in row}, key=lambda c: list(PALETTE).index(c))
        ident = name.replace(".", "_").replace("-", "_")
        lines = ["/* XPM */", f"static const char *{ident}[] = {{",
                 f'"{self.width} {self.height} {len(used)} 1",']
        lines += [f'"{c} c {PALETTE[c]}",' for c in used]
        lines += [f'"{"".join(row)}",' for row in self.rows]
        lines[-1] = lines[-1][:-1] + "};"
        return "\n".join(lines) + "\n"


def write(canvas, folder, name):
    with open(os.path.join(folder, name), "w") as f:
        f.write(canvas.xpm(name))


# --- shared elements -------------------------------------------------------

def tile(c, x, y):
    """A tile type template, 8x8: light tile with a glue mark on each side."""
    c.box(x, y, x + 7, y + 7, "l")
    c.fill(x + 3, y, x + 4, y, "r")      # north glue
    c.fill(x + 7, y + 3, x + 7, y + 4, "g")  # east glue
    c.fill(x + 3, y + 7, x + 4, y + 7, "y")  # south glue
    c.fill(x, y + 3, x, y + 4, "b")      # west glue


def assembly(c, x, y):
    """A small assembly, 11x11: an L of three tiles grown from a red seed."""
    c.box(x, y + 5, x + 5, y + 10, "r")      # seed
    c.box(x + 5, y + 5, x + 10, y + 10, "G")
    c.box(x, y, x + 5, y + 5, "G")


def folder(c, x, y):
    """An open folder, 14x10."""
    c.art(x, y, [
        "kkkkk.........",
        "kYYYYkkkkkkkk.",
        "kYYYYYYYYYYYk.",
        "kYYkkkkkkkkkkk",
        "kYkyyyyyyyyyyk",
        "kYkyyyyyyyyyk.",
        "kkyyyyyyyyyyk.",
        "kkyyyyyyyyyk..",
        "kyyyyyyyyyyk..",
        "kkkkkkkkkkkk..",
    ])


def disk(c, x, y):
    """A floppy disk, 12x12."""
    c.box(x, y, x + 11, y + 11, "b")
    c.box(x + 2, y, x + 8, y + 4, "s")
    c.fill(x + 6, y + 1, x + 7, y + 3, "k")
    c.box(x + 2, y + 6, x + 9, y + 11, "w")
    c.fill(x + 3, y + 8, x + 8, y + 8, "s")


def triangle(c, x, y, rightward, fill="b"):
    """A play triangle 6 wide and 11 high, outlined."""
    for i in range(6):
        half = 5 - i if rightward else i
        top, bottom = y + 5 - half, y + 5 + half
        col = x + i
        c.fill(col, top, col, bottom, fill)
        c.put(col, top, "k")
        c.put(col, bottom, "k")
    edge = x if rightward else x + 5
    c.fill(edge, y, edge, y + 10, "k")


def magnifier(c, sign):
    c.art(0, 0, [
        "...kkkkk........",
        "..kwwwwwk.......",
        ".kwwwwwwwk......",
        "kwwwwwwwwwk.....",
        "kwwwwwwwwwk.....",
        "kwwwwwwwwwk.....",
        "kwwwwwwwwwk.....",
        "kwwwwwwwwwk.....",
        ".kwwwwwwwk......",
        "..kwwwwwkkk.....",
        "...kkkkk.kkk....",
        ".........kbbk...",
        "..........kbbk..",
        "...........kbbk.",
        "............kbbk",
        ".............kk.",
    ])
    c.fill(3, 5, 7, 5, "k")
    if sign == "+":
        c.fill(5, 3, 5, 7, "k")


def curved_arrow(c, leftward):
    """An arrow bending back over itself (undo), mirrored for redo."""
    art = [
        "................",
        "................",
        "....k...........",
        "...kbk..........",
        "..kbbkkkkkkk....",
        ".kbbbbbbbbbbkk..",
        "kbbbbbbbbbbbbbk.",
        ".kbbbbbbbbbbbbbk",
        "..kbbkkkkkkkkbbk",
        "...kbk.......kbk",
        "....k........kbk",
        ".............kbk",
        "............kbbk",
        "..........kkbbk.",
        "..........kbbk..",
        "..........kkk...",
    ]
    if not leftward:
        art = [row[::-1] for row in art]
    c.art(0, 0, art)


# --- the pictures ----------------------------------------------------------

def toolbar_gifs():
    pics = {}

    c = Canvas(18, 18); folder(c, 0, 7); tile(c, 9, 1); pics["loadTemp"] = c
    c = Canvas(18, 18); disk(c, 0, 5); tile(c, 10, 0); pics["saveTemp"] = c

    c = Canvas(18, 18); assembly(c, 1, 6)
    c.art(11, 0, ["...y...", "...y...", "..yYy..", "yyYwYyy", "..yYy..", "...y...", "...y..."])
    pics["newCA"] = c
    c = Canvas(18, 18); folder(c, 0, 7); assembly(c, 7, 0); pics["loadCA"] = c
    c = Canvas(18, 18); disk(c, 0, 6); assembly(c, 7, 0); pics["saveCA"] = c

    c = Canvas(18, 18); triangle(c, 2, 3, False); triangle(c, 9, 3, False); pics["fastleft"] = c
    c = Canvas(18, 18); triangle(c, 6, 3, False); pics["left"] = c
    c = Canvas(18, 18); c.box(4, 3, 7, 14, "b"); c.box(10, 3, 13, 14, "b"); pics["pause"] = c
    c = Canvas(18, 18); triangle(c, 6, 3, True); pics["right"] = c
    c = Canvas(18, 18); triangle(c, 3, 3, True); triangle(c, 10, 3, True); pics["fastright"] = c

    c = Canvas(18, 18)
    c.art(0, 0, [
        "..................",
        "......kkkkkk...k..",
        "....kkggggggkk.kk.",
        "...kggkkkkkkggkgk.",
        "..kgkk......kkggk.",
        "..kgk........kggk.",
        ".kgk........kgggk.",
        ".kgk.......kkkkkk.",
        ".kgk..............",
        ".kgk..............",
        ".kgk........kgk...",
        ".kggk......kgk....",
        "..kgkk....kkgk....",
        "..kggkkkkkkggk....",
        "...kkggggggkk.....",
        ".....kkkkkkk......",
        "..................",
        "..................",
    ])
    tile(c, 5, 5)
    pics["compile"] = c

    for name, canvas in pics.items():
        write(canvas, HERE, name + ".xpm")

    open_hand = [
        ".......kk.......",
        "...kk.kwwkkk....",
        "..kwwkkwwkwwk...",
        "..kwwkkwwkwwk.k.",
        "...kwwkwwkwwkkwk",
        "...kwwkwwkwwkwwk",
        ".kk.kwwwwwwwkwwk",
        "kwwkkwwwwwwwwwwk",
        "kwwwkwwwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        "..kwwwwwwwwwwwk.",
        "..kwwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "....kwwwwwwwk...",
        ".....kwwwwwwk...",
        ".....kwwwwwwk...",
    ]
    closed_hand = [
        "................",
        "................",
        "................",
        "................",
        "....kk.kk.kk....",
        "...kwwkwwkwwkk..",
        "...kwwwwwwwwwwk.",
        "....kwwwwwwwwwk.",
        "...kkwwwwwwwwwk.",
        "..kwwwwwwwwwwwk.",
        "..kwwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "....kwwwwwwwk...",
        ".....kwwwwwwk...",
        ".....kwwwwwwk...",
        "................",
    ]
    for name, art in (("grab", open_hand), ("grabbing", closed_hand)):
        c = Canvas(16, 16); c.art(0, 0, art); write(c, HERE, name + ".xpm")


def tool_xpms():
    c = Canvas(16, 16); magnifier(c, "+"); write(c, PICTURES, "zoomin.xpm")
    c = Canvas(16, 16); magnifier(c, "-"); write(c, PICTURES, "zoomout.xpm")
    c = Canvas(16, 16); curved_arrow(c, True); write(c, PICTURES, "undo.xpm")
    c = Canvas(16, 16); curved_arrow(c, False); write(c, PICTURES, "redo.xpm")

    # Reset: back to the start of the assembly (a bar and two triangles
    # pointing at it).
    c = Canvas(16, 15)
    c.box(1, 2, 3, 12, "r")
    for x0 in (4, 10):
        for i in range(6):
            c.fill(x0 + i, 7 - i, x0 + i, 7 + i, "r")
            c.put(x0 + i, 7 - i, "k")
            c.put(x0 + i, 7 + i, "k")
        c.fill(x0 + 5, 2, x0 + 5, 12, "k")
    write(c, PICTURES, "reset.xpm")

    # Rectangle selection: a dashed frame around frontier dots.
    c = Canvas(16, 16)
    for i in range(1, 15):
        dash = "k" if (i // 2) % 2 == 0 else "w"
        for x, y in ((i, 1), (i, 14), (1, i), (14, i)):
            c.put(x, y, dash)
    for x, y in ((5, 5), (9, 5), (5, 9), (9, 9)):
        c.fill(x, y, x + 1, y + 1, "b")
    write(c, PICTURES, "rectangle.xpm")


def icon(size):
    """Qor's icon: a Sierpinski triangle grown from a red seed, one cell per tile."""
    cells = 8
    cell = size // cells
    c = Canvas(size, size)
    for i in range(cells):        # column, from the left
        for j in range(cells):    # row, from the bottom
            if i & j:
                continue
            colour = "r" if i == 0 and j == 0 else ("y" if i == 0 or j == 0 else "b")
            x0 = i * cell
            y0 = size - (j + 1) * cell
            if cell >= 3:
                c.box(x0, y0, x0 + cell - 1, y0 + cell - 1, colour)
            else:
                c.fill(x0, y0, x0 + cell - 1, y0 + cell - 1, colour)
    return c


if __name__ == "__main__":
    toolbar_gifs()
    tool_xpms()
    write(icon(32), PICTURES, "Qor.xpm")
    for size in (16, 32, 48):
        write(icon(size), HERE, f"Qor{size}.xpm")
