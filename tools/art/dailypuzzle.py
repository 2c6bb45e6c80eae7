"""The daily puzzle: the home button's calendar icon and the month calendar's day cells."""
from svgkit import *


def _shadow(items, dy=6, op=0.2):
    return g(items, "translate(0 %d)" % dy, op)


def calendar_icon():
    """A desk calendar page: red binding with rings, a cream sheet of days, one day ticked green."""
    d = Doc(128, 128)
    red, red_o = RED, shade(RED, 0.5)
    page_o = shade(CREAM, 0.5)
    d.add(_shadow(rr(14, 22, 100, 96, 18, "#000")),
          rr(14, 20, 100, 96, 18, d.lin([(0, WHITE), (1, CREAM)]), page_o, OUTLINE),
          path("M14 38 Q14 20 32 20 H96 Q114 20 114 38 V50 H14 Z", d.lin([(0, tint(red, 0.3)), (1, red)]), red_o, OUTLINE),
          rr(24, 26, 80, 8, 4, WHITE, op=0.35))
    # The binding rings.
    for x in (40, 88):
        d.add(rr(x - 7, 8, 14, 28, 7, "#C8CCD8", "#5A5E6A", 4), rr(x - 3, 12, 4, 16, 2, WHITE, op=0.6))
    # Days: three rows of little squares, today's a gold star, a solved one green.
    for row in range(3):
        for col in range(4):
            x, y = 24 + col * 21, 58 + row * 18
            if (row, col) == (1, 2):
                continue
            fill = tint(GREEN, 0.15) if (row, col) in ((0, 1), (0, 2), (1, 1)) else "#E6D9B8"
            d.add(rr(x, y, 15, 12, 4, fill))
    d.add(rounded_star(73, 82, 15, 7, fill=GOLD, stroke="#B07A00", sw=3))
    save("Image/icons/calendar", d, "daily puzzle (desk calendar page with today's star)")


def day_cells():
    def cell(name, top, bot, out, what, extra=None):
        d = Doc(104, 104)
        d.add(rr(4, 4 + 5, 96, 92, 22, "#000", op=0.18),
              rr(4, 4, 96, 92, 22, d.lin([(0, top), (1, bot)]), out, 4),
              rr(16, 10, 72, 12, 6, WHITE, op=0.35))
        if extra:
            d.add(extra(d))
        save("Image/popups/" + name, d, what)

    cell("calendar_day", WHITE, CREAM, "#D8C8A0", "calendar day not solved (cream); day number #5A3A1A centred at (52, 50)")
    cell("calendar_day_solved", tint(GREEN, 0.35), GREEN, shade(GREEN, 0.5),
         "calendar day solved (green, a check badge at the top right); day number white centred at (52, 50)",
         lambda d: [circ(84, 20, 14, WHITE, shade(GREEN, 0.5), 3),
                    path("M77 20 L82 25 L91 15", None, shade(GREEN, 0.6), 5)])
    # Today: a gold ring laid over the day's own cell, so a solved today stays green inside it.
    d = Doc(124, 124)
    d.add(rr(4, 4, 116, 116, 30, None, "#B07A00", 12), rr(4, 4, 116, 116, 30, None, GOLD, 7),
          rounded_star(20, 14, 13, 6, fill=GOLD, stroke="#B07A00", sw=3))
    save("Image/popups/calendar_today", d, "ring over today's calendar cell (centred on the 104 x 104 cell), star at the top left")


def build():
    calendar_icon()
    day_cells()
