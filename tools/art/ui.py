"""Panels, buttons, tiles, slots and the small UI pieces (assets/Image/ui)."""
from svgkit import *


def _body3d(d, x, y, w, h, r, c, lip=10, out=None):
    """A rounded body with a darker lip under it, the outline and a gloss: buttons and tiles."""
    out = out or shade(c, 0.55)
    return [
        rr(x, y + lip + SHADOW_DY, w, h, r, "#000000", op=SHADOW_OP),
        rr(x, y + lip, w, h, r, shade(c, 0.75), out, OUTLINE),
        rr(x, y, w, h, r, d.lin([(0, tint(c, 0.28)), (0.55, c), (1, shade(c, 0.93))]), out, OUTLINE),
        gloss(x + 16, y + 9, w - 32, h * 0.26, min(r, h * 0.13), 0.38),
    ]


def buttons():
    for name, c, what in [
        ("btn_orange", ORANGE, "main action button (Play, Next, Claim)"),
        ("btn_green", GREEN, "positive / free button (watch video, collect)"),
        ("btn_gold", GOLD, "reward / buy button (coin price)"),
        ("btn_violet", VIOLET, "extra-word / special offer button"),
        ("btn_blue", BLUE, "secondary button (Home, Map, Replay)"),
        ("btn_grey", GREY, "disabled button look"),
    ]:
        d = Doc(360, 150)
        d.add(_body3d(d, 6, 4, 348, 124, 40, c))
        save("Image/ui/" + name, d, what + "; label drawn by the game", (52, 46, 52, 58))
    for name, c in [("orange", ORANGE), ("green", GREEN), ("gold", GOLD), ("violet", VIOLET), ("blue", BLUE), ("grey", GREY), ("red", RED)]:
        d = Doc(160, 168)
        o = shade(c, 0.55)
        d.add(circ(80, 72 + 10 + SHADOW_DY, 70, "#000000", op=SHADOW_OP),
              circ(80, 82, 70, shade(c, 0.75), o, OUTLINE),
              circ(80, 72, 70, d.lin([(0, tint(c, 0.3)), (0.6, c), (1, shade(c, 0.93))]), o, OUTLINE),
              ell(80, 32, 44, 16, WHITE, op=0.38))
        save("Image/ui/btn_round_" + name, d, "round icon button (%s); put an icon from Image/icons on it, centred at (80, 72)" % name)


def panels():
    # Popup panel: sky frame around a white sheet.
    d = Doc(600, 600)
    d.add(rr(8, 8 + SHADOW_DY, 584, 578, 48, "#000000", op=SHADOW_OP),
          rr(8, 8, 584, 578, 48, d.lin([(0, "#8FD4FF"), (1, "#4FB0F0")]), "#2F78B8", 6),
          rr(20, 14, 560, 30, 15, WHITE, op=0.3),
          rr(26, 40, 548, 526, 34, WHITE, "#BFDDF2", 4, op=None, fop=0.95))
    save("Image/ui/panel_popup", d, "popup panel (sky frame, white sheet)", (64, 64, 64, 72))

    d = Doc(240, 240)
    d.add(rr(6, 6 + SHADOW_DY, 228, 222, 28, "#000000", op=SHADOW_OP),
          rr(6, 6, 228, 222, 28, d.lin([(0, "#FFFDF6"), (1, "#FFF1CF")]), "#D9B77A", OUTLINE),
          rr(20, 14, 200, 22, 11, WHITE, op=0.6))
    save("Image/ui/panel_small", d, "small cream panel (rows, counters, cards)", (36, 36, 36, 44))

    d = Doc(240, 240)
    d.add(rr(6, 6, 228, 228, 28, "#5A3A1A", op=0.28), rr(6, 6, 228, 228, 28, None, WHITE, 4, op=0.35))
    save("Image/ui/panel_dark", d, "translucent dark inset (list areas, extra-word list)", (34, 34, 34, 34))

    # Title ribbon with folded tails.
    d = Doc(760, 190)
    c, o = ORANGE, shade(ORANGE, 0.55)
    tail = lambda s: [
        poly([(s(120), 70), (s(10), 70), (s(52), 112), (s(10), 156), (s(120), 156)], shade(c, 0.8), o, OUTLINE),
        poly([(s(120), 130), (s(150), 156), (s(120), 156)], shade(c, 0.5), o, OUTLINE)]
    L = lambda x: x
    R = lambda x: 760 - x
    d.add(path("M30 %d H730 L690 %d L730 %d H30 L70 %d Z" % (78 + SHADOW_DY, 115 + SHADOW_DY, 164 + SHADOW_DY, 115 + SHADOW_DY), "#000000", op=SHADOW_OP),
          tail(L), tail(R),
          path("M150 30 Q380 10 610 30 L610 130 Q380 112 150 130 Z", d.lin([(0, tint(c, 0.3)), (1, c)]), o, OUTLINE),
          path("M170 42 Q380 24 590 42 L590 62 Q380 46 170 62 Z", WHITE, op=0.35))
    save("Image/ui/ribbon", d, "title banner over a popup; title label drawn by the game in white", (170, 40, 170, 66))

    d = Doc(260, 84)
    d.add(rr(4, 6, 252, 70, 35, "#3A2410", op=0.45), rr(4, 6, 252, 70, 35, None, WHITE, 4, op=0.8))
    save("Image/ui/counter_pill", d, "HUD counter background (coins, bombs, level); icon sits on its left end", (42, 40, 42, 40))

    d = Doc(800, 260)
    d.add(rr(6, 6 + SHADOW_DY, 788, 240, 44, "#000000", op=SHADOW_OP),
          rr(6, 6, 788, 240, 44, WHITE, BROWN, OUTLINE, fop=0.96),
          rr(26, 16, 748, 24, 12, "#EAF6FF", op=0.8))
    save("Image/ui/textbox", d, "text box for dialog lines and tutorial hints", (56, 56, 56, 64))

    d = Doc(800, 340)
    bub = "M50 6 H750 Q794 6 794 50 V206 Q794 250 750 250 H250 L150 326 L170 250 H50 Q6 250 6 206 V50 Q6 6 50 6 Z"
    d.add(g(path(bub, "#000000", op=SHADOW_OP), "translate(0 %d)" % SHADOW_DY),
          path(bub, WHITE, BROWN, OUTLINE),
          rr(26, 16, 748, 24, 12, "#EAF6FF", op=0.8))
    save("Image/ui/speech_bubble", d, "story speech bubble, tail at lower left (tip at 150,326); text area 40..760 x 30..230")

    d = Doc(920, 640)
    frame = ("M50 10 H870 Q910 10 910 50 V590 Q910 630 870 630 H50 Q10 630 10 590 V50 Q10 10 50 10 Z "
             "M56 40 Q40 40 40 56 V584 Q40 600 56 600 H864 Q880 600 880 584 V56 Q880 40 864 40 Z")
    d.add(path(frame, d.lin([(0, "#FFE07A"), (1, "#F5A623")]), "#B86E12", OUTLINE, extra='fill-rule="evenodd"'),
          rr(60, 16, 800, 14, 7, WHITE, op=0.45))
    save("Image/ui/card_frame", d, "gold frame with an open window, laid over a chapter or mini-story picture", (48, 48, 48, 48))

    d = Doc(920, 640)
    d.add(rr(40, 40, 840, 560, 16, "#2B2B3A", op=0.62))
    d.add(lock_shape(460, 300, 1.6))
    save("Image/ui/card_lock", d, "lock cover over a closed chapter card (same size as card_frame)")


def lock_shape(cx, cy, s=1.0):
    o = "#8A5A00"
    return g([
        path("M-30 0 V-34 Q-30 -66 0 -66 Q30 -66 30 -34 V0", None, o, 26),
        path("M-30 0 V-34 Q-30 -66 0 -66 Q30 -66 30 -34 V0", None, "#D9DDE6", 14),
        rr(-50, -10, 100, 78, 18, GOLD, o, OUTLINE),
        rr(-40, -4, 80, 18, 9, WHITE, op=0.4),
        circ(0, 22, 10, BROWN), rr(-5, 24, 10, 24, 5, BROWN),
    ], "translate(%s %s) scale(%s)" % (fmt(cx), fmt(cy), fmt(s)))


def tiles_and_slots():
    d = Doc(160, 168)
    d.add(rr(6, 4 + 10 + SHADOW_DY, 148, 140, 30, "#000000", op=SHADOW_OP),
          rr(6, 14, 148, 140, 30, "#E6C488", BROWN, OUTLINE),
          rr(6, 4, 148, 140, 30, d.lin([(0, "#FFFBEF"), (0.6, CREAM), (1, "#FFEBBE")]), BROWN, OUTLINE),
          gloss(22, 13, 116, 30, 15, 0.7))
    save("Image/ui/tile_letter", d, "pool letter tile (cream); letter centred at (80, 74), about 84 px high, colour #5A3A1A", (40, 40, 40, 48))

    W, H = 150, 170
    bx, by, bw, bh, r = 6, 6, 138, 146, 28

    def slot(name, fill_stops, out, what, lip=None, inner=None, sw=OUTLINE, extra=None):
        d = Doc(W, H)
        items = []
        if lip:
            items.append(rr(bx, by + 8 + SHADOW_DY, bw, bh, r, "#000000", op=SHADOW_OP))
            items.append(rr(bx, by + 8, bw, bh, r, lip, out, sw))
        body_fill = d.lin(fill_stops) if isinstance(fill_stops, list) else fill_stops
        items.append(rr(bx, by, bw, bh, r, body_fill, out, sw))
        if inner:
            items.extend(inner)
        if extra:
            items.extend(extra(d))
        d.add(items)
        save("Image/ui/" + name, d, what, (36, 36, 36, 44))

    slot("slot_empty", [(0, "#FFFFFF", 0.62), (1, "#FFFFFF", 0.82)], BROWN, "answer slot, empty look",
         inner=[rr(bx + 6, by + 6, bw - 12, 18, 9, BROWN, op=0.12)], sw=4,
         extra=lambda d: [rr(bx, by, bw, bh, r, None, BROWN, 4, op=0.0)])
    slot("slot_filled", [(0, "#FFFBEF"), (1, CREAM)], BROWN, "answer slot holding a letter (letter #5A3A1A)", lip="#E6C488",
         inner=[gloss(bx + 14, by + 9, bw - 28, 26, 13, 0.7)])
    slot("slot_correct", [(0, tint(GREEN, 0.3)), (1, GREEN)], shade(GREEN, 0.5), "answer slot, correct key word (white letter)",
         lip=shade(GREEN, 0.75), inner=[gloss(bx + 14, by + 9, bw - 28, 26, 13, 0.4)])
    slot("slot_extra", [(0, tint(VIOLET, 0.3)), (1, VIOLET)], shade(VIOLET, 0.5), "answer slot, extra word (white letter)",
         lip=shade(VIOLET, 0.75), inner=[gloss(bx + 14, by + 9, bw - 28, 26, 13, 0.4)])
    slot("slot_wrong", [(0, tint(RED, 0.3)), (1, RED)], shade(RED, 0.5), "answer slot, wrong word (white letter)",
         lip=shade(RED, 0.75), inner=[gloss(bx + 14, by + 9, bw - 28, 26, 13, 0.4)])
    slot("slot_hint", [(0, "#FFF6D0", 0.85), (1, "#FFE58A", 0.85)], "#D99A00", "answer slot showing a revealed hint letter (letter #B07A00)",
         inner=[rr(bx + 8, by + 8, bw - 16, bh - 16, 22, None, WHITE, 3, op=0.7)], sw=6)

    d = Doc(16, 100)
    d.add(rr(2, 2, 12, 96, 6, BROWN))
    save("Image/ui/caret", d, "blinking caret line in the next empty slot (centre it in the slot)")

    d = Doc(200, 440)
    band = d.lin([(0, WHITE, 0), (0.5, WHITE, 0.85), (1, WHITE, 0)], 0, 0, 1, 0)
    thin = d.lin([(0, WHITE, 0), (0.5, WHITE, 0.6), (1, WHITE, 0)], 0, 0, 1, 0)
    d.add(poly([(90, 0), (170, 0), (110, 440), (30, 440)], band), poly([(176, 0), (200, 0), (140, 440), (116, 440)], thin))
    save("Image/ui/light_sweep", d, "light strip that sweeps across the correct slots (additive or normal blend)")


def hand():
    d = Doc(220, 260)
    skin, o = "#FFD3B0", BROWN
    parts = [
        rr(78, 8, 46, 140, 23, skin, o, OUTLINE),                    # index finger
        rr(84, 16, 20, 40, 10, WHITE, op=0.45),
        ell(62, 150, 26, 40, skin, o, OUTLINE, extra='transform="rotate(-30 62 150)"'),  # thumb
        rr(70, 100, 124, 120, 46, skin, o, OUTLINE),               # palm
        rr(118, 96, 40, 66, 20, skin, o, OUTLINE),                 # curled fingers
        rr(148, 104, 40, 62, 20, skin, o, OUTLINE),
        path("M96 150 Q104 166 118 160", None, o, 4),
        rr(92, 204, 110, 48, 16, WHITE, o, OUTLINE),               # cuff
        rr(92, 222, 110, 12, 0, BLUE),
        rr(92, 204, 110, 48, 16, None, o, OUTLINE),
    ]
    d.add(g([rr(70, 100, 124, 150, 46, "#000000"), rr(78, 8, 46, 140, 23, "#000000")], "translate(6 %d)" % SHADOW_DY, SHADOW_OP))
    d.add(parts)
    save("Image/ui/hand_pointer", d, "tutorial pointing hand; fingertip (the hot spot) at (101, 12)")


def bars_rings_toggles():
    d = Doc(600, 64)
    d.add(rr(4, 4 + SHADOW_DY - 2, 592, 50, 25, "#000000", op=SHADOW_OP),
          rr(4, 4, 592, 50, 25, "#3A2410", BROWN, OUTLINE, fop=0.55),
          rr(14, 10, 572, 10, 5, WHITE, op=0.15))
    save("Image/ui/progress_frame", d, "progress bar frame (loading bar, meters); fill goes inside at inset 10", (32, 24, 32, 32))
    for name, c in [("progress_fill", GOLD), ("progress_fill_green", GREEN), ("progress_fill_violet", VIOLET)]:
        d = Doc(580, 44)
        d.add(rr(2, 2, 576, 40, 20, d.lin([(0, tint(c, 0.35)), (0.5, c), (1, shade(c, 0.85))]), shade(c, 0.6), 3),
              rr(14, 7, 552, 10, 5, WHITE, op=0.5))
        save("Image/ui/" + name, d, "progress bar fill, stretched horizontally inside progress_frame", (22, 20, 22, 20))

    d = Doc(260, 260)
    d.add(circ(130, 130 + SHADOW_DY, 122, "#000000", op=SHADOW_OP),
          annulus(130, 130, 122, 86, "#3A2410", op=0.45),
          circ(130, 130, 122, None, BROWN, OUTLINE), circ(130, 130, 86, None, BROWN, OUTLINE),
          circ(130, 130, 84, WHITE, op=0.92))
    save("Image/ui/ring_frame", d, "extra-word meter ring frame; the centre (r 84) holds the count")
    d = Doc(260, 260)
    d.add(annulus(130, 130, 118, 90, d.lin([(0, tint(VIOLET, 0.35)), (1, VIOLET)])),
          annulus(130, 130, 118, 110, WHITE, op=0.3))
    save("Image/ui/ring_fill", d, "extra-word meter ring fill (radial fill from 12 o'clock, clockwise), laid over ring_frame")

    for name, on in [("toggle_on", True), ("toggle_off", False)]:
        d = Doc(200, 108)
        c = GREEN if on else GREY
        kx = 148 if on else 52
        d.add(rr(4, 4 + SHADOW_DY, 192, 92, 46, "#000000", op=SHADOW_OP),
              rr(4, 4, 192, 92, 46, d.lin([(0, shade(c, 0.8)), (1, c)]), shade(c, 0.55), OUTLINE),
              circ(kx, 50 + 4, 36, "#000000", op=0.18),
              circ(kx, 50, 36, d.lin([(0, WHITE), (1, "#E8EEF4")]), shade(c, 0.55), OUTLINE),
              ell(kx, 34, 18, 8, WHITE, op=0.8))
        if on:
            d.add(path("M40 50 L56 64 L78 36", None, WHITE, 9))
        else:
            d.add(path("M132 38 L162 62 M162 38 L132 62", None, WHITE, 9))
        save("Image/ui/" + name, d, "settings toggle, %s state" % ("on" if on else "off"))


def small_pieces():
    d = Doc(112, 112)
    d.add(circ(56, 52 + SHADOW_DY, 48, "#000000", op=SHADOW_OP),
          circ(56, 52, 48, d.lin([(0, tint(RED, 0.3)), (1, RED)]), shade(RED, 0.5), OUTLINE),
          ell(56, 24, 28, 10, WHITE, op=0.35),
          path("M38 34 L74 70 M74 34 L38 70", None, shade(RED, 0.5), 18),
          path("M38 34 L74 70 M74 34 L38 70", None, WHITE, 11))
    save("Image/ui/close_x", d, "close button of popups (top-right corner of panel_popup)")

    arrow = "M20 60 L66 16 L66 40 L102 40 L102 80 L66 80 L66 104 Z"
    for name, tr in [("arrow_left", ""), ("arrow_right", "translate(120 0) scale(-1 1)")]:
        d = Doc(120, 124)
        d.add(g([g(path(arrow, "#000000"), "translate(0 %d)" % SHADOW_DY, SHADOW_OP),
                 path(arrow, d.lin([(0, tint(GOLD, 0.3)), (1, GOLD)]), "#B07A00", OUTLINE),
                 path("M34 58 L62 32 L62 46 L96 46 L96 56 Z", WHITE, op=0.4)], tr or None))
        save("Image/ui/" + name, d, "chunky %s arrow (map paging, back)" % name.split("_")[1])

    d = Doc(120, 150)
    d.add(g(lock_shape(0, 0, 1.0), "translate(60 %d)" % (70 + 6)))
    save("Image/ui/lock", d, "lock for closed levels, chapters and buttons")

    for name, fill, out in [("star", GOLD, "#B07A00"), ("star_empty", "#D8D2C4", "#8C8474")]:
        d = Doc(140, 140)
        d.add(g(rounded_star(70, 74, 62, 30, fill="#000000"), "translate(0 %d)" % SHADOW_DY, SHADOW_OP),
              rounded_star(70, 74, 62, 30, fill=d.lin([(0, tint(fill, 0.35)), (1, fill)]), stroke=out, sw=OUTLINE),
              rounded_star(62, 60, 22, 10, fill=WHITE, op=0.45))
        save("Image/ui/" + name, d, "star (%s)" % ("earned" if name == "star" else "not earned"))

    d = Doc(120, 120)
    d.add(circ(60, 56 + SHADOW_DY, 50, "#000000", op=SHADOW_OP),
          circ(60, 56, 50, d.lin([(0, tint(GREEN, 0.3)), (1, GREEN)]), shade(GREEN, 0.5), OUTLINE),
          path("M34 58 L52 76 L86 40", None, shade(GREEN, 0.5), 18), path("M34 58 L52 76 L86 40", None, WHITE, 11))
    save("Image/ui/check", d, "check mark (received day, done level)")

    d = Doc(44, 44)
    d.add(circ(22, 22, 16, WHITE, BROWN, 4))
    save("Image/ui/dot", d, "page dot of the level map (tinted white / dark by the game)")

    d = Doc(32, 32)
    d.add(rect(0, 0, 32, 32, WHITE))
    save("Image/ui/square", d, "plain white square, tinted by the game (dim layer behind a story)", (8, 8, 8, 8))

    d = Doc(96, 96)
    d.add(path("M48 4 Q54 42 92 48 Q54 54 48 92 Q42 54 4 48 Q42 42 48 4 Z", "#FFF3B0", "#FFC83D", 3), circ(48, 48, 8, WHITE))
    save("Image/ui/sparkle", d, "sparkle particle (tile pops, coin flights, rewards)")

    d = Doc(600, 600)
    rays = []
    for i in range(12):
        a0 = i * 30
        rays.append(wedge(300, 300, 300, a0, a0 + 14, d.rad([(0, "#FFF6C8", 0.9), (1, "#FFE27A", 0)], r=0.5)))
    d.add(rays, circ(300, 300, 150, d.rad([(0, WHITE, 0.8), (1, WHITE, 0)])))
    save("Image/ui/rays", d, "rotating sunburst behind rewards, medals and the open chest")

    for name, c in [("level_btn", ORANGE), ("level_btn_done", GREEN)]:
        d = Doc(180, 188)
        o = shade(c, 0.55)
        d.add(circ(90, 80 + 10 + SHADOW_DY, 78, "#000000", op=SHADOW_OP),
              circ(90, 90, 78, shade(c, 0.75), o, OUTLINE),
              circ(90, 80, 78, d.lin([(0, tint(c, 0.35)), (1, c)]), o, OUTLINE),
              circ(90, 80, 60, None, WHITE, 4, op=0.5),
              ell(90, 38, 46, 14, WHITE, op=0.35))
        save("Image/ui/" + name, d, "level button of the level map (%s); number label centred at (90, 80)" % ("open" if c == ORANGE else "completed"))
    d = Doc(180, 188)
    d.add(circ(90, 84, 82, WHITE))
    save("Image/ui/level_cover", d, "cover over a level button, tinted grey (0.7 / 0.4) or clear by the game")

    d = Doc(640, 110)
    d.add(rr(6, 10 + SHADOW_DY, 628, 90, 45, "#000000", op=SHADOW_OP),
          rr(6, 10, 628, 90, 45, WHITE, "#BFD6E8", 4, fop=0.95))
    save("Image/ui/row_pill", d, "white row (one extra word, one free-coin offer)", (48, 48, 48, 56))


def build():
    buttons()
    panels()
    tiles_and_slots()
    hand()
    bars_rings_toggles()
    small_pieces()
