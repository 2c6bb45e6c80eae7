"""Item icons (full colour) and button glyphs (white with a brown outline): assets/Image/icons."""
import math
from svgkit import *

S = 128  # glyph canvas


def _shadow(items, dy=6, op=0.2):
    return g(items, "translate(0 %d)" % dy, op)


def coin_shape(d, cx, cy, r, face=True):
    o = "#B07A00"
    items = [circ(cx, cy + r * 0.12, r, "#E09A12", o, OUTLINE),
             circ(cx, cy, r, d.lin([(0, "#FFE27A"), (1, GOLD)]), o, OUTLINE),
             circ(cx, cy, r * 0.72, None, "#E8A91C", max(3, r * 0.08))]
    if face:
        items.append(rounded_star(cx, cy + r * 0.03, r * 0.42, r * 0.2, fill="#F0A81C"))
        items.append(ell(cx - r * 0.35, cy - r * 0.45, r * 0.22, r * 0.12, WHITE, op=0.7, extra='transform="rotate(-35 %s %s)"' % (fmt(cx - r * 0.35), fmt(cy - r * 0.45))))
    return items


def coin_side(d, cx, cy, rx, ry):
    """A coin lying flat, for piles."""
    o = "#B07A00"
    return [ell(cx, cy + ry * 0.7, rx, ry, "#E09A12", o, 4),
            rect(cx - rx, cy, rx * 2, ry * 0.7, "#E09A12"),
            path("M%s %s V%s M%s %s V%s" % (fmt(cx - rx), fmt(cy), fmt(cy + ry * 0.7), fmt(cx + rx), fmt(cy), fmt(cy + ry * 0.7)), None, o, 4),
            ell(cx, cy, rx, ry, d.lin([(0, "#FFE27A"), (1, GOLD)]), o, 4),
            ell(cx, cy, rx * 0.62, ry * 0.58, None, "#E8A91C", 3)]


def coins():
    d = Doc(S, S)
    d.add(_shadow(circ(64, 62, 52, "#000")), coin_shape(d, 64, 60, 52))
    save("Image/icons/coin", d, "coin (HUD counter, prices, coin-fly particle)")

    d = Doc(160, 160)
    d.add(_shadow(circ(80, 86, 56, "#000")), coin_shape(d, 98, 70, 44), coin_shape(d, 62, 92, 48))
    save("Image/icons/coin1", d, "a couple of coins: rewards of 0-99 coins")

    d = Doc(160, 160)
    items = [_shadow(ell(80, 128, 66, 20, "#000"))]
    for i in range(4):
        items += coin_side(d, 62, 118 - i * 16, 44, 16)
    items += coin_shape(d, 108, 96, 36)
    d.add(items)
    save("Image/icons/coin100", d, "stack of coins: rewards of 100-499 coins")

    d = Doc(200, 180)
    items = [_shadow(ell(100, 150, 92, 24, "#000"))]
    for i in range(5):
        items += coin_side(d, 58, 142 - i * 16, 42, 15)
    for i in range(3):
        items += coin_side(d, 142, 142 - i * 16, 42, 15)
    items += coin_shape(d, 100, 124, 40)
    items += coin_shape(d, 150, 84, 32)
    d.add(items)
    save("Image/icons/coin500", d, "pile of coins: rewards of 500-999 coins")

    d = Doc(220, 200)
    o = "#7A4A1A"
    items = [_shadow(ell(110, 172, 100, 24, "#000")),
             path("M60 70 Q40 110 44 150 Q50 182 110 182 Q170 182 176 150 Q180 110 160 70 Z", d.lin([(0, "#C98A4A"), (1, "#9A6030")]), o, OUTLINE),
             path("M80 72 Q110 82 140 72 L150 46 Q110 30 70 46 Z", "#B8783A", o, OUTLINE),
             rr(72, 62, 76, 16, 8, GOLD, "#B07A00", 4),
             ell(100, 120, 14, 30, WHITE, op=0.15)]
    for i in range(3):
        items += coin_side(d, 40, 176 - i * 14, 34, 12)
    for i in range(2):
        items += coin_side(d, 186, 178 - i * 14, 30, 11)
    items += coin_shape(d, 110, 132, 34)
    items += coin_shape(d, 150, 160, 26)
    d.add(items)
    save("Image/icons/coin1000", d, "sack and heaps of coins: rewards of 1000 coins and more")


def bomb(d, cx=60, cy=74, r=44):
    return [circ(cx, cy, r, d.rad([(0, "#6A6A80"), (1, "#2A2A38")], 0.38, 0.35, 0.7), "#15151E", OUTLINE),
            rr(cx + r * 0.35, cy - r * 1.05, r * 0.5, r * 0.42, 6, "#4A4A5A", "#15151E", OUTLINE, extra='transform="rotate(35 %s %s)"' % (fmt(cx + r * 0.6), fmt(cy - r * 0.85))),
            path("M%s %s Q%s %s %s %s" % (fmt(cx + r * 0.75), fmt(cy - r * 1.0), fmt(cx + r * 0.9), fmt(cy - r * 1.45), fmt(cx + r * 1.25), fmt(cy - r * 1.3)), None, "#8A6A4A", 6),
            rounded_star(cx + r * 1.25, cy - r * 1.32, r * 0.36, r * 0.14, 8, fill=GOLD, stroke=ORANGE, sw=3),
            ell(cx - r * 0.38, cy - r * 0.38, r * 0.28, r * 0.16, WHITE, op=0.55, extra='transform="rotate(-40 %s %s)"' % (fmt(cx - r * 0.38), fmt(cy - r * 0.38)))]


def items():
    d = Doc(S, S)
    d.add(_shadow(circ(58, 76, 44, "#000")), bomb(d))
    save("Image/icons/bomb", d, "bomb booster (removes decoy tiles)")

    d = Doc(S, S)
    o = "#B07A00"
    d.add(_shadow(circ(64, 52, 40, "#000")),
          circ(64, 52, 50, d.rad([(0, "#FFF6C8", 0.9), (1, "#FFE27A", 0)]), op=1),
          path("M40 70 Q24 52 30 36 Q40 12 64 12 Q88 12 98 36 Q104 52 88 70 Q82 78 82 88 H46 Q46 78 40 70 Z", d.lin([(0, "#FFF3A0"), (1, GOLD)]), o, OUTLINE),
          path("M56 86 V66 Q64 58 72 66 V86", None, "#E09A12", 4),
          rr(44, 86, 40, 14, 5, "#C8CCD8", "#6A6E7A", 4), rr(46, 98, 36, 12, 5, "#A8ACB8", "#6A6E7A", 4),
          rr(54, 108, 20, 8, 4, "#6A6E7A"),
          ell(48, 34, 10, 14, WHITE, op=0.7, extra='transform="rotate(30 48 34)"'))
    save("Image/icons/hint", d, "hint booster (light bulb, reveals a letter)")

    d = Doc(S, S)
    c, o = ORANGE, shade(ORANGE, 0.55)
    d.add(_shadow(rr(22, 44, 84, 74, 16, "#000")),
          path("M44 48 V36 Q44 14 64 14 Q84 14 84 36 V48", None, o, 14), path("M44 48 V36 Q44 14 64 14 Q84 14 84 36 V48", None, "#FFD0A8", 7),
          path("M24 44 H104 L110 110 Q110 118 102 118 H26 Q18 118 18 110 Z", d.lin([(0, tint(c, 0.3)), (1, c)]), o, OUTLINE),
          rr(30, 52, 68, 10, 5, WHITE, op=0.35),
          circ(44, 58, 6, o), circ(84, 58, 6, o),
          rounded_star(64, 88, 18, 8, fill=GOLD, stroke="#B07A00", sw=3))
    save("Image/icons/shop", d, "shop bag")

    d = Doc(S, S)
    cols = [ORANGE, GOLD, GREEN, BLUE, VIOLET, RED]
    d.add(_shadow(circ(64, 66, 52, "#000")), circ(64, 66, 52, "#FFFFFF", BROWN, OUTLINE))
    d.add([wedge(64, 66, 44, i * 60, i * 60 + 60, cols[i]) for i in range(6)])
    d.add(circ(64, 66, 12, GOLD, "#B07A00", 4), poly([(52, 6), (76, 6), (64, 30)], RED, shade(RED, 0.5), 4))
    save("Image/icons/spin", d, "lucky spin wheel icon")

    d = Doc(S, S)
    c, o = GREEN, shade(GREEN, 0.5)
    d.add(_shadow(rr(14, 30, 100, 74, 18, "#000")),
          rr(14, 28, 100, 76, 18, d.lin([(0, tint(c, 0.3)), (1, c)]), o, OUTLINE))
    d.add([rr(22 + i * 20, 34, 10, 8, 2, WHITE, op=0.8) for i in range(5)])
    d.add([rr(22 + i * 20, 90, 10, 8, 2, WHITE, op=0.8) for i in range(5)])
    d.add(path("M54 50 L82 66 L54 82 Z", WHITE, o, 4))
    save("Image/icons/video", d, "rewarded video (film strip with a play sign)")

    d = Doc(S, S)
    c, o = RED, shade(RED, 0.5)
    gd, go = GOLD, "#B07A00"
    d.add(_shadow(rr(18, 52, 92, 66, 10, "#000")),
          rr(22, 56, 84, 62, 10, d.lin([(0, tint(c, 0.2)), (1, c)]), o, OUTLINE),
          rr(14, 40, 100, 26, 10, d.lin([(0, tint(c, 0.35)), (1, c)]), o, OUTLINE),
          rect(56, 42, 16, 74, gd), path("M56 42 V116 M72 42 V116", None, go, 3),
          path("M64 40 Q40 14 34 26 Q30 40 64 40 Q98 40 94 26 Q88 14 64 40 Z", gd, go, OUTLINE),
          rr(26, 44, 76, 6, 3, WHITE, op=0.4))
    save("Image/icons/gift", d, "gift box (free coins, daily gift)")

    d = Doc(S, S)
    o = "#C2410C"
    flame = "M64 8 Q78 34 94 48 Q112 68 104 92 Q94 120 64 120 Q34 120 24 94 Q16 70 36 50 Q40 70 52 72 Q44 40 64 8 Z"
    d.add(_shadow(path(flame, "#000")), path(flame, d.lin([(0, "#FFD23D"), (0.5, ORANGE), (1, RED)]), o, OUTLINE),
          path("M64 56 Q74 74 82 84 Q88 100 76 110 Q64 116 52 108 Q42 98 50 84 Q58 74 64 56 Z", "#FFE98A"))
    save("Image/icons/rage", d, "rage point flame (left end of the rage bar)")

    d = Doc(160, 160)
    c, o = VIOLET, shade(VIOLET, 0.5)
    tile, tile_o = CREAM, shade(CREAM, 0.55)
    d.add(_shadow(rr(12, 12, 136, 136, 34, "#000")),
          rr(12, 10, 136, 136, 34, d.lin([(0, tint(c, 0.35)), (1, c)]), o, OUTLINE),
          rr(24, 18, 112, 36, 18, WHITE, op=0.18),
          rr(30, 60, 54, 60, 12, tile, tile_o, 4, extra='transform="rotate(-8 57 90)"'),
          rr(76, 52, 54, 60, 12, tile, tile_o, 4, extra='transform="rotate(8 103 82)"'),
          rounded_star(57, 90, 17, 8, fill=ORANGE, stroke=shade(ORANGE, 0.55), sw=3),
          circ(103, 82, 14, GREEN, shade(GREEN, 0.5), 3),
          rounded_star(120, 34, 12, 5, fill=GOLD, stroke="#B07A00", sw=2))
    save("Image/icons/more_game", d, "another game of the maker: the icon a more-games cell shows until its own arrives")


def glyph(items_outline, items_fill):
    """White glyph with a brown outline: the outline pass is drawn first and thicker."""
    return [g(items_outline, "translate(0 5)", 0.25), g(items_outline), g(items_fill)]


def gear_path(cx, cy, ro, ri, teeth, hole):
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * i / n
        r = ro if (i % 4) in (0, 1) else ri
        pts.append((cx + r * math.cos(a + math.pi / n), cy + r * math.sin(a + math.pi / n)))
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + " Z"
    d += " M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (fmt(cx - hole), fmt(cy), fmt(hole), fmt(hole), fmt(cx + hole), fmt(cy), fmt(hole), fmt(hole), fmt(cx - hole), fmt(cy))
    return d


def outlined(d_path, sw=10):
    """(outline pass, fill pass) for a filled path."""
    return ([path(d_path, BROWN, BROWN, sw, extra='fill-rule="evenodd"')], [path(d_path, WHITE, extra='fill-rule="evenodd"')])


def stroked(d_path, w=14, outline=8):
    return ([path(d_path, None, BROWN, w + outline)], [path(d_path, None, WHITE, w)])


def combine(*pairs):
    o, f = [], []
    for a, b in pairs:
        o += a
        f += b
    return glyph(o, f)


def speaker():
    return outlined("M20 50 H40 L66 26 V102 L40 78 H20 Z")


def note():
    return outlined("M46 30 L96 18 V84 A16 13 0 1 1 84 72 V42 L58 48 V94 A16 13 0 1 1 46 82 Z")


def glyphs():
    def put(name, what, content):
        d = Doc(S, S)
        d.add(content)
        save("Image/icons/" + name, d, what + " (white glyph for a round button)")

    put("settings", "settings gear", combine(outlined(gear_path(64, 62, 50, 38, 8, 16))))
    put("home", "home", combine(outlined("M14 62 L64 18 L114 62 L100 62 V108 H76 V80 H52 V108 H28 V62 Z")))
    put("map", "level / chapter map", combine(outlined("M14 30 L46 18 L82 30 L114 18 V98 L82 110 L46 98 L14 110 Z"),
                                                ([], [path("M46 18 V98 M82 30 V110", None, "#C9B79A", 5),
                                                      path("M30 80 Q44 58 60 72 Q76 86 96 52", None, RED, 5, extra='stroke-dasharray="8 8"'),
                                                      circ(96, 48, 8, RED)])))
    put("pause", "pause", combine(outlined("M34 22 H56 V106 H34 Z M72 22 H94 V106 H72 Z")))
    put("play", "play", combine(outlined("M38 18 L104 64 L38 110 Z")))
    put("replay", "replay level", combine(stroked("M96 64 A32 32 0 1 1 78 35"), outlined("M64 16 L102 26 L78 56 Z")))
    put("sound_on", "sound effects on", combine(speaker(), stroked("M80 44 Q92 64 80 84", 9, 8), stroked("M94 32 Q116 64 94 96", 9, 8)))
    put("sound_off", "sound effects off", combine(speaker(), stroked("M82 48 L110 80 M110 48 L82 80", 10, 8)))
    put("music_on", "music on", combine(note()))
    put("music_off", "music off", combine(note(), ([path("M22 22 L106 106", None, BROWN, 22)], [path("M22 22 L106 106", None, RED, 12)])))
    phone = "M42 16 H86 Q96 16 96 26 V102 Q96 112 86 112 H42 Q32 112 32 102 V26 Q32 16 42 16 Z M44 30 V92 H84 V30 Z"
    put("vibration_on", "vibration on", combine(outlined(phone), stroked("M18 44 L10 54 L18 64 L10 74 L18 84", 6, 7), stroked("M110 44 L118 54 L110 64 L118 74 L110 84", 6, 7)))
    put("vibration_off", "vibration off", combine(outlined(phone), ([path("M22 22 L106 106", None, BROWN, 22)], [path("M22 22 L106 106", None, RED, 12)])))
    share = combine(stroked("M36 64 L90 34 M36 64 L90 94", 10, 8), outlined("M90 34 m-18 0 a18 18 0 1 0 36 0 a18 18 0 1 0 -36 0 Z"),
                    outlined("M90 94 m-18 0 a18 18 0 1 0 36 0 a18 18 0 1 0 -36 0 Z"), outlined("M36 64 m-18 0 a18 18 0 1 0 36 0 a18 18 0 1 0 -36 0 Z"))
    put("share", "share the game", share)
    put("like", "social page / like (generic thumbs-up)", combine(outlined("M14 56 H36 V110 H14 Z"),
                                                                   outlined("M44 56 L66 16 Q80 14 80 30 L76 50 H106 Q118 52 114 66 L104 102 Q100 110 90 110 H44 Z")))
    put("plus", "add / buy more", combine(stroked("M64 26 V102 M26 64 H102", 22, 10)))
    put("help", "help", combine(stroked("M44 46 Q44 22 64 22 Q86 22 86 44 Q86 58 64 66 V78", 16, 9), outlined("M64 98 m-11 0 a11 11 0 1 0 22 0 a11 11 0 1 0 -22 0 Z")))
    put("person", "log in (profile)", combine(outlined("M40 42 a24 24 0 1 0 48 0 a24 24 0 1 0 -48 0 Z"),
                                                 outlined("M20 112 Q20 74 64 74 Q108 74 108 112 Z")))
    put("group", "join the group (people)", combine(outlined("M30 48 a16 16 0 1 0 32 0 a16 16 0 1 0 -32 0 Z"), outlined("M66 48 a16 16 0 1 0 32 0 a16 16 0 1 0 -32 0 Z"),
                                                     outlined("M12 104 Q12 72 46 72 Q64 72 64 88 Q64 72 82 72 Q116 72 116 104 Z")))
    put("camera", "photo page (generic camera)", combine(outlined("M16 44 Q16 34 26 34 H42 L50 20 H78 L86 34 H102 Q112 34 112 44 V98 Q112 108 102 108 H26 Q16 108 16 98 Z M42 70 a22 22 0 1 0 44 0 a22 22 0 1 0 -44 0 Z")))
    put("channel", "video channel (generic play screen)", combine(outlined("M14 36 Q14 24 26 24 H102 Q114 24 114 36 V92 Q114 104 102 104 H26 Q14 104 14 92 Z M54 44 V84 L86 64 Z")))
    put("rate", "rate the game", combine(outlined("M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in star_pts(64, 68, 54, 24)) + " Z")))
    put("extra", "extra words list (open book)", combine(outlined("M12 30 Q38 20 62 34 V108 Q38 94 12 104 Z"), outlined("M66 34 Q90 20 116 30 V104 Q90 94 66 108 Z")))


def build():
    coins()
    items()
    glyphs()
