"""Pictures of the chapter map and the level map: assets/Image/chapter, assets/Image/ministory.

A chapter picture fills the window of Image/ui/card_frame exactly (the frame is laid over it, so
the picture's square corners hide under the frame's rounded window); its lowest band is kept
calm for the chapter's name, which the game draws on Image/ui/card_label. A mini-story picture
is the header of one page of the level map and sits in card_frame nine-sliced to the page width.
"""
import os
from svgkit import *
from scenekit import *

# card_frame is 920 x 640 with its window inset 40 on every side.
FRAME_W, FRAME_H, FRAME_INSET = 920, 640, 40
CW, CH = FRAME_W - 2 * FRAME_INSET, FRAME_H - 2 * FRAME_INSET     # 840 x 560
LABEL_TOP = 452                                                    # the name's band: y 452..548 of the picture
MW, MH = 820, 400                                                  # mini-story card; its frame is 900 x 480


# --- chapters ---------------------------------------------------------------------------------

def new_town(d):
    d.add(sky(d, CW, CH, "day"), sun(d, 104, 84, 42), cloud(330, 80, 0.9), cloud(620, 56, 0.6))
    d.add(hill(CW, 300, 40, "#9AD47A", phase=0.3))
    houses = [(26, 120, 130, "#F4A07A", "#C8604A"), (168, 110, 170, "#FFD37A", "#D0803A"), (300, 130, 120, "#A8C8F4", "#5A7AC8"),
              (452, 110, 160, "#C8B0F0", "#7A5AC8"), (584, 120, 130, "#F4A0B8", "#C8507A"), (726, 104, 150, "#9ADCC0", "#3A9A7A")]
    for x, w, h, wall, roof in houses:
        d.add(house(x, 370, w, h, wall, roof, chimney=(x % 3 == 0)))
    d.add(tree(150, 372, 0.55, "#57B04D"), tree(574, 372, 0.5, "#4FA845"))
    d.add(rect(-10, 368, CW + 20, 30, P("#E6DED2")), line(-10, 368, CW + 10, 368, O("#E6DED2"), LW),
          rect(-10, 398, CW + 20, CH - 398 + 10, P("#8E94A6")), line(-10, 398, CW + 10, 398, O("#8E94A6"), LW))
    for x in range(30, CW, 120):
        d.add(rr(x, 500, 60, 10, 5, WHITE, op=0.7))
    d.add(truck(300, 444, ORANGE, 1.0))
    d.add(cardboard(470, 410, 56, 46), cardboard(520, 410, 44, 36), cardboard(488, 366, 40, 32, tape=False))
    d.add(at(hero(arms=("down", "wave")), 640, 420, 0.92))
    d.add(at(dog(), 712, 420, 0.52))


def first_job(d):
    d.add(sky(d, CW, CH, "day"), sun(d, 110, 96, 40), cloud(640, 80, 0.7), cloud(360, 54, 0.5))
    for x, w, h, c in [(430, 110, 250, "#B8C8DC"), (700, 120, 220, "#C8C0DC"), (40, 90, 190, "#C8D6E0")]:
        d.add(tower(x, 400, w, h, c, cols=2))
    # the office: a glass front with its name plate blank for the story to fill
    d.add(box(150, 84, 300, 330, "#7FB8E8", 8), box(140, 70, 320, 24, "#5A7AA8", 6))
    for r_ in range(6):
        for k in range(5):
            d.add(rr(168 + k * 56, 108 + r_ * 44, 44, 32, 3, P("#D8F0FF" if (r_ + k) % 3 else "#FFFFFF")))
    d.add(box(240, 350, 120, 64, "#5A7AA8", 6), rect(298, 354, 4, 60, P("#3A5A88")), box(232, 336, 136, 18, "#FF8A3D", 6))
    d.add(ground(CW, 412, "#E6DED2"), rect(-10, 440, CW + 20, 130, P("#D8CFC2")))
    d.add(tree(520, 414, 0.6), bush(640, 416, 0.7))
    d.add(at(hero(top="#5A6A9A", legs="#3A4A6A", shoes="#3A3A48", arms=("down", "wave"), extra={"body": tie(RED)}), 590, 430, 1.0))
    hx, hy = hand_at("down", -1)
    d.add(briefcase(590 + hx, 430 + hy))
    d.add(sparkle(700, 250, 18), sparkle(500, 220, 12))


def making_friends(d):
    d.add(sky(d, CW, CH, "day"), sun(d, 100, 76, 38), cloud(320, 70, 0.8), cloud(600, 110, 0.55))
    d.add(hill(CW, 290, 50, "#A8DC8A", phase=0.7), hill(CW, 340, 30, "#8ACC6E", phase=0.3))
    d.add(tree(90, 360, 0.9, "#4FA845"), tree(760, 356, 0.8, "#57B04D", fruit=RED))
    d.add(bench(300, 420, 240))
    d.add(at(friend(arms=("out", "wave")), 270, 430, 0.95), at(hero(arms=("wave", "down"), face="open"), 420, 430, 0.95),
          at(person(skin=SKIN[3], hair=HAIR["black"], top=VIOLET, legs="#4A4A6A", style="bun", arms=("down", "out"), shoes=GOLD, face="happy"), 570, 430, 0.95))
    d.add(heart_shape(420, 90, 30, "#FF6F8A"), heart_shape(340, 150, 16, "#FF9AB0"), heart_shape(510, 140, 18, "#FF9AB0"))
    d.add(flower(140, 430, RED, 0.8), flower(700, 436, "#FF7FB0", 0.8), flower(730, 420, GOLD, 0.7))


def furry_friend(d):
    d.add(sky(d, CW, CH, "day"), cloud(300, 70, 0.8), cloud(640, 60, 0.6), sun(d, 96, 84, 34))
    d.add(hill(CW, 320, 30, "#9AD47A", phase=0.6))
    d.add(fence(0, CW, 330, WHITE))
    d.add(dog_house(560, 420, 170, 120, RED), bush(110, 340, 0.8))
    d.add(at(dog(), 400, 430, 1.7))
    d.add(pet_ball(220, 412, 24, BLUE), bone(660, 434, 0.8, -15))
    d.add(heart_shape(400, 110, 28, "#FF6F8A"), paw(250, 150, 0.9, P(BROWN), 0.5), paw(560, 140, 0.9, P(BROWN), 0.5), paw(300, 210, 0.7, P(BROWN), 0.35))


def home_sweet_home(d):
    d.add(sky(d, CW, CH, "evening"), sun(d, 130, 120, 40), cloud(650, 70, 0.6, "#FFF6E6"))
    d.add(hill(CW, 340, 30, "#A8D47A", phase=0.5))
    d.add(house(250, 410, 340, 200, "#FFE2A8", "#E0604A", roof_h=140, lit=True, chimney=True, curtain="#FF9AB0", heart=True))
    d.add(path("M498 92 q-18 -22 0 -40 q18 -16 2 -32", None, WHITE, 12, 0.6))
    d.add(heart_shape(514, 16, 13, "#FF9AB0"))
    d.add(fence(0, 236, 420, WHITE), fence(606, CW, 420, WHITE))
    d.add(tree(90, 380, 0.9, "#57B04D", fruit=RED), bush(700, 400, 0.9))
    for x, c in [(200, RED), (240, GOLD), (610, "#FF7FB0"), (650, VIOLET), (690, RED)]:
        d.add(flower(x, 440, c, 0.85))
    d.add(shape("M380 412 H460 L474 432 H366 Z", "#C8864A"))


def sunny_holiday(d):
    d.add(sky(d, CW, CH, "sunny"), sun(d, 610, 104, 50, rays=True), cloud(200, 70, 0.7), bird(380, 90, 1.0), bird(420, 110, 0.7))
    d.add(rect(-10, 250, CW + 20, 200, d.lin([(0, P("#3DB4E8")), (1, P("#7FD8F0"))])), line(-10, 250, CW + 10, 250, O("#3DB4E8"), LW))
    for y, x0 in [(290, 90), (330, 420), (370, 200)]:
        d.add(path("M%d %d q20 -10 40 0 q20 10 40 0" % (x0, y), None, WHITE, 5, 0.6))
    d.add(at([shape("M-60 0 H60 L44 24 H-44 Z", WHITE), path("M0 0 V-90", None, O("#8A6A4A"), 5), shape("M4 -86 L50 -10 H4 Z", RED, 3), shape("M-4 -70 L-40 -10 H-4 Z", GOLD, 3)], 330, 296, 0.8))
    d.add(path("M-10 380 Q200 340 420 370 Q640 400 850 350 V570 H-10 Z", P("#F7DFA8"), O("#F7DFA8"), LW))
    d.add(palm(100, 430, 1.3))
    d.add(rect(556, 350, 8, 80, P("#8A6A4A")), umbrella(560, 350, 110, RED, WHITE, handle=False))
    d.add(rr(470, 414, 180, 30, 12, P(BLUE), O(BLUE), LW), rr(500, 414, 40, 30, 0, WHITE, op=0.7))
    d.add(at([box(-50, -40, 100, 40, "#F2C888", 4), box(-34, -72, 68, 34, "#F2C888", 4), box(-12, -98, 24, 28, "#F2C888", 4),
              path("M0 -98 V-126", None, O("#8A6A4A"), 3), poly([(0, -126), (18, -120), (0, -114)], P(RED), O(RED), 2)], 330, 432, 0.95),
          at([shape("M-16 0 L0 -34 L16 0 Z", "#FF8A3D", 3), rr(-22, -2, 44, 10, 4, P(RED), O(RED), 3)], 410, 436, 0.9))
    d.add(at([blob(0, 0, 22, 8, "#FF8A7A", 3), blob(-16, -6, 10, 8, "#FF8A7A", 3), blob(16, -6, 10, 8, "#FF8A7A", 3)], 770, 430, 1.0))


def learning(d):
    d.add(rect(0, 0, CW, CH, d.lin([(0, P("#FFEFD0")), (1, P("#FFE2B4"))])))
    # the chalk board with its own a-b-c drawn in chalk strokes
    d.add(box(170, 40, 420, 230, "#8A5A3A", 12), rr(186, 56, 388, 198, 6, P("#3E7A5A")))
    chalk = WHITE
    d.add(path("M230 190 L256 110 L282 190 M240 162 H272", None, chalk, 9, 0.9),
          path("M318 110 V190 M318 110 Q360 112 354 136 Q350 150 318 150 Q366 150 362 172 Q358 192 318 190", None, chalk, 9, 0.9),
          path("M460 122 Q438 106 416 120 Q394 150 416 182 Q438 198 462 180", None, chalk, 9, 0.9),
          path("M500 150 q20 -30 40 0 q20 30 40 0", None, "#FFE27A", 6, 0.8), rr(186, 240, 388, 14, 6, P("#6A4A2A")))
    d.add(lightbulb(680, 120, 0.9), sparkle(610, 70, 16), sparkle(760, 200, 12))
    # desk
    d.add(rect(-10, 380, CW + 20, 200, P("#C8864A")), line(-10, 380, CW + 10, 380, O("#C8864A"), LW), rect(-10, 392, CW + 20, 10, P("#A8703A")))
    d.add(book(60, 382, 150, 34, RED), book(72, 348, 130, 30, BLUE), book(66, 318, 140, 30, GREEN), book(80, 288, 110, 28, GOLD))
    d.add(at([ball(0, 0, 26, RED), path("M0 -24 q4 -14 12 -16", None, P("#6A4A2A"), 5), blob(14, -30, 12, 6, "#57C84D", 3, rot(-20, 14, -30))], 146, 258, 0.9))
    d.add(at([shape("M-120 0 Q-60 -24 0 -6 Q60 -24 120 0 L120 -70 Q60 -96 0 -76 Q-60 -96 -120 -70 Z", WHITE),
              path("M0 -76 V-6", None, O(WHITE), 3),
              path("M-100 -60 Q-60 -76 -20 -62 M-100 -44 Q-60 -60 -20 -46 M20 -62 Q60 -76 100 -60 M20 -46 Q60 -60 100 -44", None, P("#B8C8D8"), 4)], 420, 404, 1.1))
    d.add(at([box(-8, -140, 16, 120, GOLD, 4), shape("M-8 -20 H8 L0 0 Z", "#F2C888", 3), rect(-8, -150, 16, 14, P("#FF8A9A"))], 600, 398, 0.9, rot=30))
    d.add(guitar(740, 396, 0.9, -12))
    d.add(music_note(660, 250, 0.8, VIOLET), music_note(790, 160, 0.6, ORANGE))


def moving_up(d):
    d.add(sky(d, CW, CH, "day"), cloud(140, 70, 0.8), cloud(560, 60, 0.6))
    for x, w, h, c in [(0, 100, 160, "#C8D6E0"), (110, 80, 220, "#B8C8DC"), (620, 110, 200, "#C8C0DC"), (740, 100, 150, "#C8D6E0")]:
        d.add(tower(x, 420, w, h, c, cols=2))
    d.add(ground(CW, 420, "#E6DED2"))
    cols = [GREEN, BLUE, VIOLET, ORANGE]
    for k, c in enumerate(cols):
        x = 220 + k * 100
        h = 56 + k * 52
        d.add(box(x, 420 - h, 88, h, c, 10), shine(x + 10, 420 - h + 10, 16, h - 20, 0.3))
    pts = [(196, 336), (296, 290), (396, 240), (474, 196)]
    d.add(path("M" + " L".join("%d %d" % p for p in pts), None, O(RED), 20), path("M" + " L".join("%d %d" % p for p in pts), None, P(RED), 12))
    (x0, y0), (x1, y1) = pts[-2], pts[-1]
    ux, uy = (x1 - x0), (y1 - y0)
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    d.add(poly([(x1 + ux * 34, y1 + uy * 34), (x1 - uy * 26, y1 + ux * 26), (x1 + uy * 26, y1 - ux * 26)], P(RED), O(RED), LW))
    d.add(at(hero(top="#5A6A9A", legs="#3A4A6A", shoes="#3A3A48", arms=("up", "up"), face="happy", extra={"body": tie(GOLD)}), 564, 214, 0.72))
    d.add(rounded_star(470, 90, 30, 14, fill=P(GOLD), stroke=O(GOLD), sw=LW), sparkle(660, 70, 16), sparkle(400, 150, 12))


def town_fair(d):
    d.add(sky(d, CW, CH, "day"), cloud(380, 70, 0.6), cloud(760, 110, 0.5))
    d.add(ferris_wheel(220, 200, 150))
    d.add(hill(CW, 380, 20, "#9AD47A", phase=0.5))
    d.add(circus_tent(600, 420, 260, 250, RED, WHITE, 7))
    d.add(bunting(-10, 40, 440, 30, 9, 20), bunting(440, 30, 850, 50, 8, 20))
    d.add(balloon(420, 230, RED, 0.9), balloon(460, 200, GOLD, 0.9), balloon(492, 240, BLUE, 0.9))
    d.add(stall(690, 436, 120, 130, BLUE, lambda x, y, w: fruit_row(x, y, w, (RED, "#FF9AB8", GOLD))))
    d.add(confetti(20, 20, 820, 300, 16, 3))


def happy_year(d):
    d.add(sky(d, CW, CH, "night"), stars([(60, 40), (50, 210), (300, 50), (420, 60), (680, 120), (790, 60), (470, 190), (250, 200)]))
    d.add(firework(200, 110, 70, "#FF7FB0"), firework(560, 90, 86, GOLD), firework(380, 200, 50, "#7FE3FF"), firework(730, 200, 48, "#A8F07A"))
    d.add(hill(CW, 360, 20, "#3E5A8A", phase=0.5))
    for x, w, h, wall, roof in [(20, 130, 110, "#C8A0A0", "#8A4A5A"), (190, 120, 140, "#D6C09A", "#8A6A3A"),
                                (560, 130, 120, "#A0B0D0", "#4A5A8A"), (710, 120, 100, "#B0A0C8", "#5A4A8A")]:
        d.add(house(x, 420, w, h, wall, roof, lit=True, chimney=(w == 120)))
    d.add(string_lights(150, 300, 330, 300, 6), string_lights(520, 320, 700, 320, 6))
    d.add(ground(CW, 420, "#E6EEF8"))
    d.add(at(hero(top="#FF5A5A", legs="#3A4A6A", arms=("up", "down"), face="open", extra={"head": [shape("M-30 -214 L0 -270 L30 -214 Z", GOLD, 3), ball(0, -272, 8, RED, 3)]}), 370, 440, 0.85),
          at(friend(arms=("down", "up"), face="happy"), 470, 440, 0.85))
    d.add(gift(270, 440, 60, VIOLET), gift(540, 440, 50, GREEN, RED))


def winter_wonder(d):
    d.add(sky(d, CW, CH, "winter"), cloud(170, 70, 0.7), cloud(600, 50, 0.6))
    d.add(mountain(620, 300, 460, 220, "#A8C0DA"), mountain(250, 300, 380, 170, "#B8CCE0"))
    d.add(hill(CW, 320, 40, "#FFFFFF", phase=0.4), hill(CW, 380, 30, "#F2F8FF", phase=0.7))
    d.add(pine(70, 400, 1.0, snow=True), pine(150, 360, 0.7, snow=True), pine(780, 410, 1.1, snow=True), pine(700, 356, 0.7, snow=True))
    d.add(cabin(470, 410, 170, 110))
    d.add(snowman(300, 436, 0.95))
    beanie = [shape("M-48 -196 Q-48 -246 0 -246 Q48 -246 48 -196 Z", "#8E6CFF", 3), box(-50, -204, 100, 16, "#FFFFFF", 8), ball(0, -250, 12, WHITE, 3)]
    scarf = [path("M-30 -128 Q0 -116 30 -128", None, O(RED), 16), path("M-30 -128 Q0 -116 30 -128", None, P(RED), 10), box(14, -126, 14, 36, RED, 5)]
    d.add(at(hero(top="#3DA9F5", legs="#5A4A8A", shoes="#8A5A3A", arms=("wave", "down"), face="open", extra={"body": scarf, "head": beanie}), 170, 440, 0.85))
    d.add(snowflakes(0, 0, CW, 440, 40, 2))


def garden_days(d):
    d.add(sky(d, CW, CH, "sunny"), sun(d, 110, 90, 40), cloud(520, 70, 0.7), butterfly(640, 150, 1.2, VIOLET), butterfly(330, 120, 0.9, ORANGE))
    d.add(hill(CW, 300, 30, "#A8DC8A", phase=0.3))
    d.add(at([box(0, -140, 160, 140, "#E8F4FF", 6), shape("M-10 -136 L80 -200 L170 -136 Z", "#9ADCC0")] + [line(40 * k, -140, 40 * k, 0, O("#E8F4FF"), 3) for k in (1, 2, 3)],
             620, 350, 1.0))
    d.add(fence(0, CW, 350, "#F4E2B8"))
    d.add(ground(CW, 360, "#8A6A4A"), rect(-10, 372, CW + 20, 200, P("#A8D47A")))
    d.add(veg_bed(30, 440, 260, "carrot"), veg_bed(550, 440, 260, "tomato"))
    d.add(sunflower(330, 420, 210), sunflower(390, 420, 170, 0.85), sunflower(280, 420, 150, 0.7))
    d.add(watering_can(480, 430, 0.9))
    for x, c in [(200, RED), (470, "#FF7FB0"), (760, VIOLET)]:
        d.add(flower(x, 360, c, 0.8))


def city_lights(d):
    d.add(sky(d, CW, CH, "night"), stars([(40, 40), (120, 90), (260, 30), (360, 80), (600, 30), (700, 90), (800, 40)]), moon(500, 70, 30))
    skyline = [(0, 90, 200, "#4A5A8A"), (80, 110, 280, "#5A5A9A"), (190, 80, 180, "#3E4E80"), (260, 120, 320, "#52629A"),
               (370, 90, 220, "#5A5A8A"), (450, 130, 260, "#46568E"), (570, 90, 300, "#5A6AA0"), (650, 110, 200, "#4A5A8A"), (750, 100, 240, "#55609A")]
    for x, w, h, c in skyline:
        d.add(tower(x, 360, w, h, c, lit=True, cols=3))
    d.add(box(300, 30, 8, 50, "#8A8AA8", 3), circ(304, 28, 8, P(RED)), circ(304, 28, 16, RED, op=0.3))
    d.add(rect(-10, 358, CW + 20, 220, d.lin([(0, P("#2E3E78")), (1, P("#1C2A5E"))])), line(-10, 358, CW + 10, 358, "#8898C8", 4))
    # the lit windows glimmer on the water below each tower
    for x, w, h, c in skyline:
        cx = x + w / 2
        for k in range(4):
            y = 376 + k * 18
            half = w * (0.34 - k * 0.06)
            d.add(path("M%s %s q%s -5 %s 0 t%s 0" % (fmt(cx - half), fmt(y), fmt(half / 2), fmt(half), fmt(half)), None, "#FFE27A", 4, 0.5 - k * 0.1))
    # a bridge across the river with its lights
    d.add(path("M-10 330 Q420 250 850 330", None, O("#E07A4A"), 16), path("M-10 330 Q420 250 850 330", None, P("#FF9A5A"), 9),
          rect(-10, 340, CW + 20, 16, P("#7A6A8A")), line(-10, 340, CW + 10, 340, "#3A2A4A", 3))
    for k in range(1, 12):
        x = k * 70
        y = 330 - 80 * (1 - ((x - 420) / 430.0) ** 2)
        d.add(line(x, y + 6, x, 340, "#FFB27A", 3, 0.8), circ(x, y, 6, "#FFE27A"), circ(x, y, 14, "#FFE27A", op=0.3))


def mountain_trip(d):
    d.add(sky(d, CW, CH, "day"), sun(d, 96, 70, 34), cloud(420, 50, 0.6), cloud(660, 96, 0.5), bird(260, 110), bird(300, 90, 0.7))
    d.add(mountain(560, 300, 560, 260, "#8AA8C8"), mountain(220, 300, 440, 200, "#9AB8D6"), mountain(780, 300, 300, 150, "#A8C4DE"))
    d.add(path("M-10 300 Q200 280 420 296 Q640 312 850 290 V340 H-10 Z", P("#7FCCEE"), O("#7FCCEE"), LW),
          path("M120 312 q20 -8 40 0 M520 318 q20 -8 40 0", None, WHITE, 4, 0.7))
    d.add(hill(CW, 360, 30, "#7FC46A", phase=0.35))
    d.add(pine(60, 420, 1.0), pine(130, 380, 0.7), pine(800, 410, 0.95), pine(760, 364, 0.6))
    d.add(tent(290, 420, 190, 130, ORANGE), campfire(470, 430, 0.9))
    d.add(at([box(-30, -80, 60, 80, GREEN, 14), box(-22, -50, 44, 28, "#3FA84A", 8), path("M-20 -80 Q0 -104 20 -80", None, O(GREEN), 6)], 560, 436, 0.8))
    cap = [shape("M-46 -196 Q-44 -232 0 -232 Q44 -232 46 -196 Z", RED, 3), shape("M20 -200 H70 Q74 -192 66 -190 H20 Z", RED, 3)]
    d.add(at(hero(top=GREEN, legs="#8A6A4A", shoes="#6A4A3A", arms=("down", "wave"), face="open", extra={"head": cap}), 660, 440, 0.9))


def rainy_season(d):
    d.add(sky(d, CW, CH, "rain"))
    # the rainbow peeks in at the left, clear of the done badge on the frame's right corner
    d.add(path("M280 300 A230 230 0 0 0 0 120", None, P(RED), 16, 0.55), path("M264 304 A214 214 0 0 0 0 138", None, P(GOLD), 16, 0.55),
          path("M248 308 A198 198 0 0 0 0 156", None, P(GREEN), 16, 0.55), path("M232 312 A182 182 0 0 0 0 174", None, P(BLUE), 16, 0.55))
    d.add(rain_cloud(300, 76, 1.0), rain_cloud(580, 60, 1.2), rain_cloud(790, 110, 0.8))
    d.add(house(40, 380, 140, 120, "#C8B8A8", "#6A7A9A", lit=True), house(640, 380, 150, 110, "#B8C8C0", "#5A6A8A", lit=True))
    d.add(ground(CW, 380, "#8FA090"), rect(-10, 400, CW + 20, 200, P("#9AAAB8")))
    d.add(raindrops(10, 110, 830, 440, 60, 4))
    d.add(ell(460, 440, 150, 16, P("#B8D8F4"), O("#B8D8F4"), 3), ell(180, 432, 70, 10, P("#B8D8F4"), O("#B8D8F4"), 3))
    for x, y in [(380, 436), (540, 438), (160, 430)]:
        d.add(ell(x, y, 18, 5, None, WHITE, 3, 0.7))
    hx, hy = hand_at("up", -1)
    d.add(umbrella(440 + hx + 45, 436 + hy - 118, 120, BLUE, "#8FD4FF", rot_=21))
    d.add(at(hero(top=GOLD, legs="#5A8AD8", shoes=RED, arms=("up", "down"), face="happy"), 440, 436, 1.0))
    d.add(at([ell(0, -16, 30, 18, P("#57C84D"), O("#57C84D"), 3), ball(-14, -34, 10, "#57C84D", 3), ball(14, -34, 10, "#57C84D", 3),
              circ(-14, -34, 4, "#2A1A10"), circ(14, -34, 4, "#2A1A10"), path("M-10 -18 Q0 -10 10 -18", None, O("#57C84D"), 3)], 640, 440, 1.0))


def big_day(d):
    d.add(sky(d, CW, CH, "sunny"), cloud(120, 70, 0.6), cloud(740, 60, 0.6))
    d.add(hill(CW, 340, 30, "#A8DC8A", phase=0.5))
    # flower arch
    d.add(path("M250 436 V200 Q250 60 420 60 Q590 60 590 200 V436", None, O("#FFFFFF"), 30),
          path("M250 436 V200 Q250 60 420 60 Q590 60 590 200 V436", None, P("#FFFFFF"), 22))
    for k in range(15):
        t = k / 14.0
        a = math.pi * (1 - t)
        x = 420 + 170 * math.cos(a)
        y = 200 - 140 * math.sin(a)
        c = ["#FF7FB0", WHITE, GOLD, "#FF9AB8"][k % 4]
        d.add(ball(x, y, 14, c, 3), blob(x + 12, y + 8, 10, 5, "#57C84D", 2, rot(30, x + 12, y + 8)))
    for y in (250, 320, 390):
        for x in (250, 590):
            d.add(ball(x, y, 12, "#FF9AB8", 3))
    d.add(at([path("M0 0 q-10 20 0 40", None, O(GOLD), 3), shape("M-20 40 Q-20 10 0 10 Q20 10 20 40 Z", GOLD, 3), ball(0, 42, 5, GOLD, 2)], 420, 60, 1.0))
    veil = [path("M-38 -214 Q-70 -120 -56 -40 L-30 -60 Q-40 -130 -10 -216 Z", WHITE, op=0.85)]
    d.add(at(person(skin=SKIN[0], hair=HAIR["red"], top=WHITE, legs=WHITE, style="bun", arms=("front", "down"), dress=True, shoes=WHITE, face="happy",
                    behind=veil, extra={"head": [at([ball(-10, 0, 6, "#FF9AB8", 2), ball(6, -4, 6, WHITE, 2), ball(14, 4, 6, "#FF9AB8", 2)], -20, -222)]}), 380, 436, 0.95),
          at(friend(top="#3A4A6A", legs="#3A4A6A", shoes="#2A2A38", arms=("down", "front"), face="happy", extra={"body": [shape("M-12 -128 L0 -118 L12 -128 L12 -114 L0 -120 L-12 -114 Z", RED, 2)]}), 470, 436, 0.95))
    d.add(heart_shape(420, 150, 22, "#FF6F8A"))
    d.add(cake(640, 440, 120, "#FFB8D0", top="heart"))
    d.add(confetti(30, 20, 810, 190, 18, 7))


CHAPTERS = [
    ("new_town", new_town, "moving van, boxes and the hero waving in a street of colourful houses"),
    ("first_job", first_job, "the hero in office clothes with a briefcase before a glass office block"),
    ("making_friends", making_friends, "three friends waving at a park bench, hearts above"),
    ("furry_friend", furry_friend, "a happy puppy with a collar before its kennel, ball and bone, paw prints"),
    ("home_sweet_home", home_sweet_home, "a cosy lit house with a heart in the gable, fence, flowers, evening sky"),
    ("sunny_holiday", sunny_holiday, "beach: sea, palm, parasol, towel, sandcastle, sailboat, bright sun"),
    ("learning", learning, "a chalk board with a-b-c, stacked books, open book, pencil, guitar, light bulb"),
    ("moving_up", moving_up, "rising bar chart with an arrow and the hero cheering on top, city behind"),
    ("town_fair", town_fair, "ferris wheel, striped big top, bunting, balloons, a stall"),
    ("happy_year", happy_year, "fireworks over lit houses at night, the hero and a friend celebrating with gifts"),
    ("winter_wonder", winter_wonder, "snowy hills, snow-capped pines and mountains, a log cabin, a snowman and the hero in a bobble hat"),
    ("garden_days", garden_days, "sunflowers, vegetable beds, watering can, greenhouse, butterflies"),
    ("city_lights", city_lights, "night skyline with lit windows over a river, a lit bridge and the moon"),
    ("mountain_trip", mountain_trip, "snow-capped mountains over a lake, a tent, a campfire, a backpack and the hero in a cap"),
    ("rainy_season", rainy_season, "the hero in a yellow raincoat under an umbrella, rain clouds, puddles, a rainbow, a frog"),
    ("big_day", big_day, "a couple under a flower arch with a bell, a wedding cake, confetti"),
]


# --- mini-story places --------------------------------------------------------------------------

def _room(d, wall, floor="#D8A878", floor_y=290, stripes=None):
    d.add(rect(0, 0, MW, floor_y, d.lin([(0, P(tint(wall, 0.15))), (1, P(wall))])))
    if stripes:
        for x in range(0, MW, 70):
            d.add(rect(x, 0, 35, floor_y, P(stripes), op=0.35))
    d.add(rect(-10, floor_y, MW + 20, MH - floor_y + 10, d.lin([(0, P(floor)), (1, P(shade(floor, 0.88)))])))
    for k in range(1, 5):
        y = floor_y + (MH - floor_y) * (k / 5.0) ** 1.2
        d.add(line(-10, y, MW + 10, y, O(floor), 3, 0.45))
    d.add(rect(-10, floor_y - 12, MW + 20, 16, P(shade(floor, 0.8))), line(-10, floor_y + 4, MW + 10, floor_y + 4, O(floor), 3))


def _big_window(d, x, y, w, h, outside="sky", curtain=None, lit=False):
    items = [box(x - 14, y - 14, w + 28, h + 28, WHITE, 10)]
    if outside == "city":
        items.append(rect(x, y, w, h, d.lin([(0, P("#8FD0FF")), (1, P("#D6F0FF"))])))
        n = 5
        for k in range(n):
            bw = w / n
            bh = h * (0.4 + 0.12 * ((k * 7) % 4))
            items.append(rect(x + k * bw + 3, y + h - bh, bw - 6, bh, P("#8FA6C6")))
            for r_ in range(int(bh / 24)):
                items.append(rect(x + k * bw + 10, y + h - bh + 8 + r_ * 24, bw - 20, 8, P("#DCEAF6")))
    else:
        items.append(rect(x, y, w, h, d.lin([(0, P("#6EC6FF")), (1, P("#CDEEFF"))])))
        items.append(path("M%s %s Q%s %s %s %s V%s H%s Z" % (fmt(x), fmt(y + h * 0.75), fmt(x + w * 0.5), fmt(y + h * 0.5), fmt(x + w), fmt(y + h * 0.7), fmt(y + h), fmt(x)), P("#8ACC6E")))
        items.append(at(cloud(0, 0, 0.45), x + w * 0.35, y + h * 0.3))
    items += [path("M%s %s V%s M%s %s H%s" % (fmt(x + w / 2), fmt(y), fmt(y + h), fmt(x), fmt(y + h / 2), fmt(x + w)), None, P(WHITE), 10),
              rect(x, y, w, h, None, O(WHITE), 3)]
    if curtain:
        cw = w * 0.3
        items += [shape("M%s %s H%s Q%s %s %s %s H%s Z" % (fmt(x - 34), fmt(y - 30), fmt(x - 34 + cw), fmt(x - 34 + cw * 0.4), fmt(y + h * 0.5), fmt(x - 34 + cw * 0.75), fmt(y + h + 40), fmt(x - 34)), curtain),
                  shape("M%s %s H%s Q%s %s %s %s H%s Z" % (fmt(x + w + 34), fmt(y - 30), fmt(x + w + 34 - cw), fmt(x + w + 34 - cw * 0.4), fmt(y + h * 0.5), fmt(x + w + 34 - cw * 0.75), fmt(y + h + 40), fmt(x + w + 34)), curtain),
                  box(x - 56, y - 44, w + 112, 16, "#B88A5A", 8)]
    d.add(items)


def _sofa(x, y, w, c="#7FA0E8"):
    return [box(x, y - 130, w, 80, c, 24), box(x - 20, y - 90, 50, 80, c, 20), box(x + w - 30, y - 90, 50, 80, c, 20),
            box(x + 20, y - 70, w - 40, 50, shade(c, 0.92), 14), box(x + 30, y - 118, 70, 56, "#FFD37A", 18), box(x + w - 100, y - 118, 70, 56, "#FF9AB0", 18),
            box(x, y - 12, 16, 14, "#8A5A3A", 4), box(x + w - 16, y - 12, 16, 14, "#8A5A3A", 4)]


def _floor_lamp(x, y, h=230):
    return [box(x - 5, y - h, 10, h, "#8A8A96", 4), box(x - 30, y - 10, 60, 12, "#8A8A96", 6),
            circ(x, y - h + 10, 70, "#FFF3B0", op=0.25), shape("M%s %s H%s L%s %s H%s Z" % (fmt(x - 26), fmt(y - h - 40), fmt(x + 26), fmt(x + 44), fmt(y - h + 16), fmt(x - 44)), "#FFE9A8")]


def _potted(x, y, s=1.0):
    leaf = "#57A84D"
    items = [blob(0, -70, 22, 56, leaf, LW, rot(a, 0, 0)) for a in (-40, -12, 14, 40)]
    items += [shape("M-40 0 H40 L32 60 H-32 Z", "#E07A4A"), box(-46, -8, 92, 18, "#E07A4A", 8)]
    return at(items, x, y - 60 * s, s)


def _frame_pic(x, y, w, h, c="#8EC8A0"):
    return [box(x, y, w, h, "#C8965A", 8), rect(x + 10, y + 10, w - 20, h - 20, P("#FFF4D6")),
            path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(x + 10), fmt(y + h - 10), fmt(x + w * 0.4), fmt(y + h * 0.4), fmt(x + w * 0.6), fmt(y + h * 0.62), fmt(x + w - 10), fmt(y + h - 10)), P(c)),
            circ(x + w * 0.7, y + h * 0.32, min(w, h) * 0.1, P(GOLD))]


def home_place(d):
    _room(d, "#F6DDBE", stripes="#FFF0DC")
    _big_window(d, 120, 60, 200, 160, curtain="#FF9AB0")
    d.add(_frame_pic(430, 70, 110, 84), _frame_pic(570, 54, 80, 100, "#A0B8E8"))
    d.add(ell(500, 344, 250, 34, P("#F2B0C0"), O("#F2B0C0"), LW), ell(500, 344, 190, 22, None, P("#FFD6E0"), 6))
    d.add(_sofa(440, 320, 250))
    d.add(_floor_lamp(760, 320), _potted(60, 330, 0.9))
    d.add(at(cat(), 300, 352, 0.7))
    d.add(table_round(370, 330, 90, "#C8965A"), cup(372, 254, 0.45))


def street_place(d):
    d.add(sky(d, MW, MH, "day"), cloud(140, 60, 0.7), cloud(560, 46, 0.55), sun(d, 740, 60, 32))
    for x, w, h, wall, roof in [(10, 130, 120, "#F4A07A", "#C8604A"), (160, 120, 150, "#FFD37A", "#D0803A"), (300, 130, 110, "#A8C8F4", "#5A7AC8"),
                                (460, 120, 150, "#C8B0F0", "#7A5AC8"), (600, 120, 120, "#9ADCC0", "#3A9A7A"), (740, 110, 140, "#F4A0B8", "#C8507A")]:
        d.add(house(x, 262, w, h, wall, roof))
    d.add(tree(290, 266, 0.55), tree(592, 266, 0.5, "#4FA845"))
    d.add(rect(-10, 260, MW + 20, 30, P("#E6DED2")), line(-10, 260, MW + 10, 260, O("#E6DED2"), LW),
          rect(-10, 290, MW + 20, MH - 290 + 10, P("#8E94A6")), line(-10, 290, MW + 10, 290, O("#8E94A6"), LW))
    for x in range(20, MW, 120):
        d.add(rr(x, 356, 60, 10, 5, WHITE, op=0.7))
    d.add(lamp_post(90, 292, 190), car(430, 344, RED, 0.9), car(690, 396, BLUE, 0.8, flip=True))


def park_place(d):
    d.add(sky(d, MW, MH, "day"), cloud(180, 60, 0.8), cloud(600, 80, 0.6), sun(d, 720, 56, 30))
    d.add(hill(MW, 200, 40, "#A8DC8A", h=MH, phase=0.7), hill(MW, 240, 30, "#8ACC6E", h=MH, phase=0.3))
    d.add(path("M360 400 Q380 320 460 280 Q520 250 500 230 L540 230 Q570 262 510 300 Q450 340 470 400 Z", P("#E8D4A8"), O("#E8D4A8"), LW))
    d.add(ell(170, 320, 120, 34, P("#7FC8F0"), O("#7FC8F0"), LW), path("M110 316 q20 -8 40 0 M190 330 q20 -8 40 0", None, WHITE, 4, 0.7))
    d.add(at([blob(0, 0, 22, 14, WHITE, 3), ball(16, -14, 10, WHITE, 3), shape("M24 -14 L36 -10 L24 -8 Z", ORANGE, 2), circ(18, -16, 2.5, "#2A1A10")], 190, 310, 1.0))
    d.add(tree(60, 250, 0.9, "#4FA845"), tree(300, 236, 0.7, "#57B04D", fruit=RED), tree(740, 270, 1.0, "#57B04D"), tree(620, 220, 0.6, "#4FA845"))
    d.add(bench(570, 320, 150))
    for x, y, c in [(320, 360, RED), (350, 380, GOLD), (640, 380, "#FF7FB0"), (690, 370, VIOLET), (60, 380, GOLD)]:
        d.add(flower(x, y, c, 0.7))
    d.add(bird(420, 90), bird(450, 110, 0.7))


def office_place(d):
    _room(d, "#DCE6EE", floor="#B8C0CC", floor_y=280)
    _big_window(d, 60, 40, 300, 170, outside="city")
    d.add(clock_face(470, 80, 34), box(560, 110, 200, 12, "#C8965A", 5))
    for k, c in enumerate([RED, BLUE, GREEN, GOLD, VIOLET]):
        d.add(box(572 + k * 30, 52 + (k % 2) * 8, 24, 58 - (k % 2) * 8, c, 4))
    d.add(_potted(760, 280, 0.8))
    # desk
    d.add(box(300, 244, 360, 20, "#C8965A", 6), box(316, 264, 18, 90, "#A8764A", 5), box(626, 264, 18, 90, "#A8764A", 5), box(500, 264, 120, 60, "#B88A5A", 6),
          rr(546, 286, 30, 6, 3, P(GOLD)))
    d.add(box(380, 140, 150, 96, "#3A3A48", 8), rr(390, 150, 130, 76, 4, P("#8FD4FF")), box(440, 236, 30, 10, "#5A5A6A", 3),
          path("M400 210 L430 180 L456 196 L500 160", None, WHITE, 5, 0.8), rr(360, 232, 80, 10, 4, P("#E6E6EE"), O("#E6E6EE"), 2))
    d.add(cup(580, 242, 0.5, BLUE, steam=True))
    d.add(box(160, 250, 110, 90, "#5A7AC8", 24), box(200, 338, 30, 30, "#6A6A7A", 4), box(150, 360, 130, 12, "#6A6A7A", 6))


def cafe_place(d):
    d.add(sky(d, MW, MH, "day"), cloud(120, 50, 0.6), cloud(700, 60, 0.5))
    d.add(box(40, 40, 740, 270, "#F4E2C8", 8), box(30, 30, 760, 24, "#8A5A3A", 6))
    d.add(awning(60, 60, 700, 60, "#8A5A3A", "#FFF4D6", 10))
    # the sign: a big cup in a round plaque
    d.add(ball(410, 40, 34, "#FFF4D6"), cup(414, 58, 0.6, "#FF8A3D", steam=False))
    d.add(box(80, 140, 260, 150, "#FFFFFF", 8), rect(92, 152, 236, 126, P("#FFE9C0")), box(470, 140, 260, 150, "#FFFFFF", 8), rect(482, 152, 236, 126, P("#FFE9C0")))
    for x in (92, 482):
        d.add(box(x + 20, 220, 196, 58, "#B88A5A", 4), cup(x + 60, 220, 0.5, WHITE, False), cup(x + 118, 220, 0.5, "#FF9AB0", False),
              at(cake(0, 0, 60, "#FF9AB8"), x + 150, 220), path("M%d 170 q30 -12 60 0" % (x + 30), None, "#FFFFFF", 5, 0.6))
    d.add(door(360, 160, 90, 150, "#8A5A3A"))
    d.add(ground(MW, 306, "#E6DED2"))
    for k in range(8):
        d.add(line(k * 110 + 20, 306, k * 110 - 20, MH, O("#E6DED2"), 3, 0.4))
    d.add(table_round(150, 380, 130), table_round(650, 380, 130), cup(150, 308, 0.5, WHITE), cup(660, 308, 0.5, ORANGE))
    for x in (90, 210, 590, 710):
        d.add(box(x - 16, 330, 32, 10, "#C8864A", 4), box(x - 14, 340, 6, 40, "#6A6A7A", 3), box(x + 8, 340, 6, 40, "#6A6A7A", 3), box(x - 16, 290, 8, 42, "#C8864A", 4))
    d.add(_potted(40, 340, 0.6), _potted(780, 340, 0.6))


def market_place(d):
    d.add(sky(d, MW, MH, "day"), cloud(200, 90, 0.6), cloud(640, 100, 0.5))
    d.add(ground(MW, 300, "#E6DED2"))
    d.add(bunting(-10, 30, 420, 24, 9, 14), bunting(400, 24, 830, 34, 9, 14))
    d.add(stall(30, 330, 230, 200, RED, lambda x, y, w: fruit_row(x, y, w, (RED, ORANGE, GOLD))))
    d.add(stall(300, 330, 220, 220, GREEN, lambda x, y, w: fruit_row(x, y, w, (GREEN, "#8AD45A", GOLD))))
    d.add(stall(560, 330, 230, 200, BLUE, lambda x, y, w: [at(cake(0, 0, 70, "#FF9AB8"), x + 30, y), at(cake(0, 0, 60, "#FFC83D"), x + 130, y)]))
    d.add(box(120, 340, 70, 50, "#C8864A", 6), box(614, 340, 70, 50, "#C8864A", 6))
    d.add(fruit_row(120, 346, 70, (RED,)), fruit_row(614, 346, 70, (ORANGE,)))
    d.add(balloon(280, 120, GOLD, 0.6, 60), balloon(540, 130, "#FF7FB0", 0.6, 60))


def beach_place(d):
    d.add(sky(d, MW, MH, "sunny"), sun(d, 680, 80, 40, rays=True), cloud(180, 60, 0.6), bird(360, 70), bird(400, 90, 0.7))
    d.add(rect(-10, 170, MW + 20, 150, d.lin([(0, P("#3DB4E8")), (1, P("#7FD8F0"))])), line(-10, 170, MW + 10, 170, O("#3DB4E8"), LW))
    for y, x0 in [(200, 80), (230, 420), (260, 220), (214, 640)]:
        d.add(path("M%d %d q20 -10 40 0 q20 10 40 0" % (x0, y), None, WHITE, 5, 0.6))
    d.add(at([shape("M-60 0 H60 L44 24 H-44 Z", WHITE), path("M0 0 V-90", None, O("#8A6A4A"), 5), shape("M4 -86 L50 -10 H4 Z", RED, 3), shape("M-4 -70 L-40 -10 H-4 Z", GOLD, 3)], 330, 214, 0.7))
    d.add(path("M-10 290 Q200 250 420 280 Q640 310 830 262 V410 H-10 Z", P("#F7DFA8"), O("#F7DFA8"), LW))
    d.add(palm(90, 360, 1.1))
    d.add(rect(556, 270, 8, 80, P("#8A6A4A")), umbrella(560, 270, 100, "#34B89E", WHITE, handle=False))
    d.add(rr(480, 330, 170, 30, 12, P(ORANGE), O(ORANGE), LW), rr(510, 330, 40, 30, 0, WHITE, op=0.7))
    d.add(pet_ball(330, 350, 26, RED), at([shape("M0 0 Q-16 -30 0 -40 Q16 -30 0 0 Z", "#FF9A8A", 3)], 730, 360, 1.0, rot=30),
          at([box(-40, -30, 80, 30, "#F2C888", 4), box(-24, -56, 48, 28, "#F2C888", 4)], 420, 380, 0.9))


def station_place(d):
    d.add(sky(d, MW, MH, "day"), cloud(150, 40, 0.6), cloud(620, 30, 0.5))
    d.add(tower(620, 200, 90, 120, "#C8D6E0", cols=2), tower(720, 200, 100, 90, "#D6C8E0", cols=2))
    # the platform roof on posts
    d.add(shape("M-10 70 H830 V100 H-10 Z", "#C8604A"))
    for x in (60, 300, 540, 780):
        d.add(box(x - 8, 96, 16, 200, "#6A7A8A", 4))
    d.add(clock_face(420, 86, 34, rim="#6A7A8A"))
    # tracks and train
    d.add(rect(-10, 200, MW + 20, 110, P("#A8A8B8")), rect(-10, 286, MW + 20, 10, P("#6A6A7A")), rect(-10, 262, MW + 20, 8, P("#6A6A7A")))
    for x in range(0, MW, 40):
        d.add(rect(x, 270, 20, 16, P("#8A6A4A")))
    d.add(train(560, 280, 0.9, RED, cars=2))
    # platform edge and benches
    d.add(box(-10, 300, MW + 20, 110, "#E6DED2", 0), rect(-10, 300, MW + 20, 14, P(GOLD)))
    d.add(bench(110, 380, 150, "#3DA9F5"), bench(560, 380, 150, "#3DA9F5"))
    d.add(suitcase(360, 380, 60, 60, ORANGE), suitcase(430, 380, 50, 48, VIOLET))


def studio_place(d):
    _room(d, "#E8DDF6", floor="#D8A878", floor_y=290, stripes=None)
    # a dance mirror with its barre
    d.add(box(20, 40, 240, 220, "#C8C0D8", 8), rect(32, 52, 216, 196, d.lin([(0, P("#EAF6FF")), (1, P("#C8E4F4"))], 0, 0, 1, 1)),
          path("M60 220 L140 70 M120 230 L200 90", None, WHITE, 10, 0.6),
          box(10, 200, 260, 12, "#C8965A", 6), box(30, 212, 10, 60, "#A8764A", 3), box(240, 212, 10, 60, "#A8764A", 3))
    # spotlights on a rail
    d.add(rect(280, 10, 520, 10, P("#6A6A7A")))
    for x in (360, 520, 680):
        d.add(shape("M%d 18 h30 l10 34 h-50 Z" % (x - 15), "#3A3A48", 3), path("M%d 52 L%d 250 H%d Z" % (x, x - 70, x + 70), "#FFF6C8", op=0.18))
    d.add(easel(400, 350, 1.0), palette(470, 350, 0.8))
    d.add(guitar(590, 340, 0.85, 10))
    # a keyboard on its stand
    d.add(box(640, 240, 170, 30, "#3A3A48", 6), rect(650, 246, 150, 16, P(WHITE)))
    for k in range(1, 10):
        d.add(line(650 + k * 15, 246, 650 + k * 15, 262, O(WHITE), 2))
    for k in (1, 2, 4, 5, 6, 8, 9):
        d.add(rect(650 + k * 15 - 4, 246, 8, 10, P("#2A2A38")))
    d.add(path("M660 270 L700 340 M790 270 L750 340 M660 340 L790 270", None, O("#6A6A7A"), 7))
    d.add(music_note(700, 200, 0.7, VIOLET), music_note(760, 150, 0.55, ORANGE))


def garden_place(d):
    d.add(sky(d, MW, MH, "sunny"), sun(d, 80, 60, 30), cloud(460, 50, 0.6), butterfly(560, 120, 1.0, VIOLET), butterfly(300, 100, 0.8, ORANGE))
    d.add(hill(MW, 190, 20, "#A8DC8A", h=MH, phase=0.5))
    # the shed
    d.add(box(620, 110, 150, 130, "#8EC8A0", 6), shape("M606 116 L695 60 L784 116 Z", "#C8604A"),
          door(666, 150, 58, 90, "#6A9A7A"), window_pane(636, 140, 24, 24), window_pane(734, 140, 24, 24))
    d.add(fence(0, MW, 236, "#F4E2B8"))
    d.add(rect(-10, 240, MW + 20, 170, P("#A8D47A")), line(-10, 240, MW + 10, 240, O("#A8D47A"), LW))
    d.add(veg_bed(20, 330, 240, "carrot"), veg_bed(300, 330, 220, "tomato"))
    d.add(sunflower(580, 320, 170, 0.9), sunflower(640, 320, 140, 0.8))
    d.add(watering_can(740, 330, 0.8))
    for x, y, c in [(80, 380, RED), (150, 390, "#FF7FB0"), (230, 380, GOLD), (380, 390, VIOLET), (470, 380, RED), (560, 390, GOLD)]:
        d.add(flower(x, y, c, 0.7))
    # a bird house on a pole
    d.add(box(396, 90, 8, 150, "#8A5A3A", 3), box(370, 60, 60, 50, "#FFD37A", 6), shape("M362 64 L400 34 L438 64 Z", "#C8604A"), circ(400, 84, 10, P("#4A3A3A")))


def square_place(d):
    d.add(sky(d, MW, MH, "day"), cloud(200, 40, 0.6), cloud(620, 60, 0.5))
    for x, w, h, c in [(-10, 160, 180, "#F4C8A0"), (150, 120, 150, "#C8D8F0"), (560, 130, 160, "#F0C8D8"), (690, 140, 190, "#D8E8C0")]:
        d.add(box(x, 250 - h, w, h, c, 4), box(x - 6, 250 - h - 10, w + 12, 16, shade(c, 0.85), 4))
        for r_ in range(int((h - 40) / 50)):
            for k in range(2):
                d.add(window_pane(x + 24 + k * (w - 48) / 1.6, 250 - h + 24 + r_ * 50, 30, 30))
    # clock tower
    d.add(box(350, 30, 120, 230, "#F4E2B8", 6), shape("M340 36 L410 -20 L480 36 Z", "#5A7AC8"), clock_face(410, 90, 40, rim="#C8965A", hours=(3, 0)),
          door(386, 190, 48, 70, "#8A5A3A"))
    d.add(ground(MW, 250, "#E6DED2"))
    for k in range(9):
        d.add(line(k * 100, 250, k * 130 - 120, MH, O("#E6DED2"), 3, 0.35))
    d.add(path("M-10 300 H830", None, O("#E6DED2"), 3, 0.35), path("M-10 356 H830", None, O("#E6DED2"), 3, 0.35))
    d.add(fountain(410, 360, 0.95))
    d.add(tree(100, 330, 0.6, "#4FA845"), box(70, 322, 60, 36, "#C8C0B4", 6), tree(720, 330, 0.6, "#57B04D"), box(690, 322, 60, 36, "#C8C0B4", 6))
    d.add(lamp_post(240, 340, 170), lamp_post(600, 340, 170))
    d.add(bunting(250, 60, 350, 70, 4, 10), bunting(470, 70, 570, 60, 4, 10))
    for x, y in [(180, 380), (640, 372), (660, 388)]:
        d.add(at([blob(0, 0, 14, 10, "#A8A8B8", 3), ball(10, -10, 7, "#A8A8B8", 3), shape("M16 -11 L22 -9 L16 -7 Z", ORANGE, 1), circ(12, -12, 1.8, "#2A1A10")], x, y, 1.0))


def shelter_place(d):
    d.add(sky(d, MW, MH, "day"), cloud(120, 50, 0.6), cloud(700, 40, 0.5), sun(d, 770, 70, 26))
    d.add(hill(MW, 220, 20, "#A8DC8A", h=MH, phase=0.4))
    # the shelter: a house with a paw print in its gable
    d.add(house(250, 250, 320, 150, "#FFE2A8", "#3DA9F5", roof_h=90, windows=2))
    d.add(ball(410, 62, 32, WHITE), paw(410, 66, 1.1, P(BROWN)))
    d.add(heart_shape(600, 100, 20, "#FF6F8A"), heart_shape(230, 120, 14, "#FF9AB0"))
    d.add(fence(0, 230, 260, WHITE), fence(590, MW, 260, WHITE))
    d.add(rect(-10, 260, MW + 20, 150, P("#9AD47A")), line(-10, 260, MW + 10, 260, O("#9AD47A"), LW))
    d.add(dog_house(50, 340, 130, 96, RED))
    d.add(at(dog(), 300, 360, 0.8), at(dog("#8A8A96", "#E6E6EE", BLUE), 640, 356, 0.7), at(cat(), 500, 364, 0.7))
    for x, c in [(380, RED), (730, BLUE)]:
        d.add(ell(x, 372, 30, 10, P(c), O(c), 3), ell(x, 366, 22, 5, P("#8A5A3A")))
    d.add(bone(210, 380, 0.6, 20), pet_ball(560, 380, 14, GOLD))


PLACES = [
    ("home", home_place, "living room: window with curtains, sofa, lamp, rug, a cat, pictures"),
    ("street", street_place, "street of colourful houses with a lamp post and cars"),
    ("park", park_place, "park: trees, pond with a duck, path, bench, flowers"),
    ("office", office_place, "office: desk with a screen, chair, city window, clock, books"),
    ("cafe", cafe_place, "cafe front: awning, cup sign, cakes in the windows, tables outside"),
    ("market", market_place, "market: three stalls with fruit, vegetables and cakes, bunting"),
    ("beach", beach_place, "beach: sea, sailboat, palm, parasol, towel, ball, sandcastle"),
    ("station", station_place, "railway platform: roof, clock, a train, benches, suitcases"),
    ("studio", studio_place, "studio: dance mirror and barre, easel, guitar, keyboard, spotlights"),
    ("garden", garden_place, "garden: shed, fence, vegetable beds, sunflowers, watering can, bird house"),
    ("square", square_place, "town square: clock tower, fountain, houses, lamp posts, pigeons"),
    ("shelter", shelter_place, "animal shelter with a paw sign, kennel, two dogs and a cat, bowls"),
]


def ministories():
    for name, draw, what in PLACES:
        d = Doc(MW, MH)
        draw(d)
        save("Image/ministory/" + name, d, what)


def chapters():
    for name, draw, what in CHAPTERS:
        d = Doc(CW, CH)
        draw(d)
        save("Image/chapter/" + name, d, what)


# --- pieces laid over the cards -------------------------------------------------------------------

LABEL_X, LABEL_W, LABEL_H = 60, 720, 96
LABEL_NINE = (48, 44, 48, 52)


def write_slice(res, nine):
    """The game reads nine-slice borders from "<picture>.svg.slice" as "left bottom right top"."""
    left, top, right, bottom = nine
    with open(os.path.join(ROOT, "assets", res + ".svg.slice"), "w") as f:
        f.write("%d %d %d %d\n" % (left, bottom, right, top))


# card_frame's border as ui.py registers it: wider than the window inset, so the window stays
# 40 px in from every edge at any size the frame is stretched to.
CARD_FRAME_NINE = (48, 48, 48, 48)


def card_label():
    d = Doc(LABEL_W, LABEL_H + SHADOW_DY)
    d.add(rr(0, SHADOW_DY, LABEL_W, LABEL_H, LABEL_H / 2, "#000000", op=SHADOW_OP),
          rr(2, 2, LABEL_W - 4, LABEL_H - 4, (LABEL_H - 4) / 2, d.lin([(0, "#FFFDF6"), (1, "#FFEFC8")]), "#C8964A", OUTLINE),
          rr(40, 10, LABEL_W - 80, 20, 10, WHITE, op=0.7))
    save("Image/ui/card_label", d, "name plate of a chapter card: laid over the picture's bottom band at (%d, %d) of the picture "
         "(card_frame (%d, %d)); name in #5A3A1A centred at (%d, %d)" % (LABEL_X, LABEL_TOP, LABEL_X + FRAME_INSET, LABEL_TOP + FRAME_INSET, LABEL_W // 2, LABEL_H // 2),
         LABEL_NINE)
    write_slice("Image/ui/card_label", LABEL_NINE)


def chapter_done():
    """The completed-chapter badge: a gold rosette with a check, on two ribbon tails."""
    d = Doc(200, 240)
    o = "#A86E00"
    tails = [poly([(62, 120), (96, 150), (70, 232), (52, 208), (26, 214)], shade(RED, 0.85), shade(RED, 0.5), OUTLINE),
             poly([(138, 120), (104, 150), (130, 232), (148, 208), (174, 214)], RED, shade(RED, 0.5), OUTLINE)]
    d.add(g([rounded_star(100, 100, 92, 80, 16, -90, "#000000")], "translate(0 %d)" % SHADOW_DY, SHADOW_OP), tails,
          rounded_star(100, 100, 92, 80, 16, -90, d.lin([(0, "#FFE98A"), (1, "#F5B32A")]), o, OUTLINE),
          circ(100, 100, 66, d.lin([(0, tint(GOLD, 0.35)), (0.6, GOLD), (1, shade(GOLD, 0.9))]), o, OUTLINE),
          circ(100, 100, 54, None, "#E8A91C", 4),
          path("M70 102 L92 124 L132 80", None, o, 26), path("M70 102 L92 124 L132 80", None, WHITE, 15),
          ell(72, 62, 22, 10, WHITE, op=0.55, extra='transform="rotate(-35 72 62)"'))
    save("Image/ui/chapter_done", d, "completed-chapter badge (gold rosette with a check on red tails); put its centre (100, 100) "
         "over the card frame's top-right corner, about (860, 70) of card_frame")


def build():
    chapters()
    ministories()
    card_label()
    chapter_done()
    # the mini-story cards stretch card_frame to their own size
    write_slice("Image/ui/card_frame", CARD_FRAME_NINE)
