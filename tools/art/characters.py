"""Cartoon characters cut into body parts for the skeletal runtime: assets/Image/characters.

Each part is one SVG with its pivot (the joint it turns about) at a documented
pixel; PARTS.md is written from the same tables, so the numbers cannot drift.
Parts use flat fills only (no gradients) so that they can also be composed into
one preview picture without clashing ids.
"""
from svgkit import *

LW = OUTLINE  # same line weight as the UI


class Part:
    def __init__(self, name, w, h, pivot, items, joints=None, what=""):
        self.name, self.w, self.h, self.pivot, self.items = name, w, h, pivot, items
        self.joints = joints or {}
        self.what = what


def capsule(x, y, w, h, c, o):
    return rr(x, y, w, h, w / 2, c, o, LW)


# --- people ------------------------------------------------------------------

def eyes_parts(iris):
    o = BROWN
    openi = []
    for cx in (52, 148):
        openi += [ell(cx, 46, 32, 38, WHITE, o, LW), circ(cx + 4, 50, 20, iris), circ(cx + 4, 50, 11, "#1E1410"),
                  circ(cx - 4, 40, 7, WHITE), circ(cx + 10, 60, 3.5, WHITE)]
    closed = [path("M22 50 Q52 72 82 50", None, o, 7), path("M118 50 Q148 72 178 50", None, o, 7),
              path("M24 48 L14 42 M180 48 L190 42", None, o, 5)]
    happy = [path("M24 58 Q52 22 80 58", None, o, 8), path("M120 58 Q148 22 176 58", None, o, 8)]
    return [
        Part("eyes_open", 200, 92, (100, 46), openi, what="eyes, open"),
        Part("eyes_closed", 200, 92, (100, 46), closed, what="eyes, closed (blink)"),
        Part("eyes_happy", 200, 92, (100, 46), happy, what="eyes, happy squint"),
    ]


def mouth_parts():
    o, red, tongue = BROWN, "#C8404A", "#F28A8A"
    return [
        Part("mouth_smile", 100, 60, (50, 30), [path("M20 22 Q50 50 80 22", None, o, 7)], what="mouth, smile"),
        Part("mouth_open", 100, 60, (50, 30), [path("M16 14 H84 Q80 54 50 54 Q20 54 16 14 Z", red, o, LW),
                                               path("M30 44 Q50 32 70 44 Q60 54 50 54 Q40 54 30 44 Z", tongue),
                                               path("M20 16 H80 V22 H20 Z", WHITE)], what="mouth, open laugh / talk"),
        Part("mouth_o", 100, 60, (50, 30), [ell(50, 32, 16, 20, red, o, LW), ell(50, 40, 9, 7, tongue)], what="mouth, surprised 'o'"),
        Part("mouth_sad", 100, 60, (50, 30), [path("M22 42 Q50 16 78 42", None, o, 7)], what="mouth, sad"),
        Part("mouth_flat", 100, 60, (50, 30), [path("M28 30 H72", None, o, 7)], what="mouth, neutral / talk closed"),
    ]


def person(kind):
    if kind == "girl":
        skin, hair, top, bottom, shoe, sock, iris = "#FFD3B0", "#B8542C", "#FF7F6E", "#5A8AD8", "#FF5A8A", WHITE, "#4A8A3A"
    else:
        skin, hair, top, bottom, shoe, sock, iris = "#E8B08A", "#3A2A20", "#34B89E", "#C8A070", "#3DA9F5", WHITE, "#5A3A1A"
    so, ho, to, bo, sho = shade(skin, 0.6), shade(hair, 0.6), shade(top, 0.55), shade(bottom, 0.55), shade(shoe, 0.55)
    cheek = "#FF9A8A"
    parts = []

    # head: face circle, ears, hair; neck stub under the face carries the pivot
    hd = [rr(134, 262, 52, 70, 20, skin, so, LW),
          circ(32, 182, 26, skin, so, LW), circ(288, 182, 26, skin, so, LW)]
    if kind == "girl":
        hd = [path("M250 120 Q330 140 312 250 Q300 300 268 300 Q290 230 246 170 Z", hair, ho, LW)] + hd  # ponytail behind
    hd += [circ(160, 172, 132, skin, so, LW),
           ell(78, 222, 22, 13, cheek, op=0.6), ell(242, 222, 22, 13, cheek, op=0.6)]
    if kind == "girl":
        hd += [path("M30 170 Q24 40 160 36 Q296 40 290 170 Q270 110 220 92 Q200 130 120 128 Q150 110 150 88 Q90 100 60 140 Q40 160 30 170 Z", hair, ho, LW),
               path("M86 70 Q140 48 196 58", None, WHITE, 8, 0.35),
               circ(262, 96, 20, GOLD, "#A86E00", 4)]
    else:
        hd += [path("M32 160 Q20 60 96 40 L110 14 L140 36 L170 8 L192 38 L230 18 L234 52 Q296 80 290 160 Q268 108 230 100 Q180 120 110 104 Q60 112 32 160 Z", hair, ho, LW),
               path("M96 62 Q150 44 206 60", None, WHITE, 8, 0.3)]
    hd.append(path("M146 236 Q160 244 174 236", None, so, 4))  # nose hint sits above the mouth anchor
    parts.append(Part("head", 320, 340, (160, 318), hd, {"eyes": (160, 172), "mouth": (160, 262)}, "head with hair; eyes and mouth are separate parts"))

    # torso
    if kind == "girl":
        tr = [path("M44 250 H196 L204 318 Q120 330 36 318 Z", bottom, bo, LW),
              path("M70 20 H170 Q226 30 222 90 L206 262 H34 L18 90 Q14 30 70 20 Z", top, to, LW),
              path("M92 20 Q120 60 148 20", skin, so, LW),
              path("M40 200 H200", None, WHITE, 10, 0.5), path("M38 226 H202", None, WHITE, 10, 0.5)]
    else:
        tr = [path("M42 248 H198 L206 318 Q120 330 34 318 Z", bottom, bo, LW),
              path("M66 18 H174 Q228 28 224 92 L210 268 H30 L16 92 Q12 28 66 18 Z", top, to, LW),
              path("M84 18 Q120 78 156 18", shade(top, 0.8), to, LW),
              rr(72, 176, 96, 54, 20, shade(top, 0.88), to, 4),
              path("M104 40 V96 M136 40 V96", None, WHITE, 6)]
    tr += [path("M34 70 Q24 150 38 240", None, WHITE, 10, 0.25)]
    parts.append(Part("torso", 240, 330, (120, 300), tr,
                      {"neck": (120, 22), "shoulder_l": (34, 62), "shoulder_r": (206, 62), "hip_l": (78, 290), "hip_r": (162, 290)},
                      "torso with clothes; root of the skeleton (pivot = hip centre)"))

    for side in ("l", "r"):
        dark = (lambda c: shade(c, 0.9)) if side == "l" else (lambda c: c)
        ua = [capsule(4, 4, 56, 162, dark(skin), so)]
        sleeve_end = 96 if kind == "girl" else 166
        ua.append(path("M4 32 Q4 4 32 4 Q60 4 60 32 V%d H4 Z" % sleeve_end, dark(top), to, LW))
        parts.append(Part("upper_arm_" + side, 64, 170, (32, 32), ua, {"elbow": (32, 138)}, "upper arm (%s)" % side))
        la = [capsule(4, 4, 48, 152, dark(skin), so)]
        if kind == "boy":
            la += [path("M4 28 Q4 4 28 4 Q52 4 52 28 V112 H4 Z", dark(top), to, LW), rr(2, 104, 52, 20, 10, shade(top, 0.8), to, 4)]
        parts.append(Part("lower_arm_" + side, 56, 160, (28, 28), la, {"wrist": (28, 132)}, "lower arm (%s)" % side))
        th = 12 if side == "l" else 68
        hn = [ell(th, 44, 14, 20, dark(skin), so, LW), circ(40, 52, 30, dark(skin), so, LW), path("M30 70 Q40 76 50 70", None, so, 4)]
        parts.append(Part("hand_" + side, 80, 90, (40, 16), hn, {}, "hand (%s), thumb towards the body" % side))
        if kind == "girl":
            ul = [capsule(6, 6, 72, 178, dark(skin), so), path("M6 42 Q6 6 42 6 Q78 6 78 42 V70 H6 Z", dark(bottom), bo, LW)]
        else:
            ul = [capsule(6, 6, 72, 178, dark(bottom), bo)]
        parts.append(Part("upper_leg_" + side, 84, 190, (42, 36), ul, {"knee": (42, 154)}, "upper leg (%s)" % side))
        cx = 42 if side == "r" else 78
        ll = [capsule(cx - 32, 6, 64, 176, dark(skin if kind == "girl" else bottom), so if kind == "girl" else bo)]
        ll += [rr(cx - 32, 140, 64, 30, 12, sock, shade(sock, 0.7), 4),
               path("M0 214 Q-2 166 42 164 Q104 164 114 200 Q118 214 104 214 Z" if side == "r" else "M120 214 Q122 166 78 164 Q16 164 6 200 Q2 214 16 214 Z", dark(shoe), sho, LW),
               path("M14 200 H106", None, WHITE, 7, 0.8)]
        parts.append(Part("lower_leg_" + side, 120, 220, (cx, 30), ll, {"ankle": (cx, 170)},
                          "lower leg with shoe (%s); the toe points outwards" % side))
    parts += eyes_parts(iris)
    parts += mouth_parts()
    return parts


PERSON_RIG = [
    # bone, part, parent, offset of this pivot from the parent's pivot (x right, y down), rest rotation (deg, clockwise)
    ("torso", "torso", None, (0, 0), 0),
    ("upper_leg_l", "upper_leg_l", "torso", (-42, -10), 2),
    ("lower_leg_l", "lower_leg_l", "upper_leg_l", (0, 118), 0),
    ("upper_leg_r", "upper_leg_r", "torso", (42, -10), -2),
    ("lower_leg_r", "lower_leg_r", "upper_leg_r", (0, 118), 0),
    ("head", "head", "torso", (0, -278), 0),
    ("eyes", "eyes_open", "head", (0, -146), 0),
    ("mouth", "mouth_smile", "head", (0, -56), 0),
    ("upper_arm_l", "upper_arm_l", "torso", (-86, -238), 10),
    ("lower_arm_l", "lower_arm_l", "upper_arm_l", (0, 106), -4),
    ("hand_l", "hand_l", "lower_arm_l", (0, 104), 0),
    ("upper_arm_r", "upper_arm_r", "torso", (86, -238), -10),
    ("lower_arm_r", "lower_arm_r", "upper_arm_r", (0, 106), 4),
    ("hand_r", "hand_r", "lower_arm_r", (0, 104), 0),
]
PERSON_ORDER = ["upper_leg_l", "lower_leg_l", "upper_leg_r", "lower_leg_r", "torso", "head", "eyes", "mouth",
                "upper_arm_l", "lower_arm_l", "hand_l", "upper_arm_r", "lower_arm_r", "hand_r"]


# --- cat (side view, facing right) ------------------------------------------

def cat():
    fur, o, belly, pink = "#FFB25A", shade("#FFB25A", 0.55), "#FFE8C8", "#FF9AA8"
    stripe = shade(fur, 0.8)
    parts = []
    body = [ell(160, 100, 150, 78, fur, o, LW), ell(180, 128, 90, 42, belly),
            path("M110 30 Q118 60 104 84 M150 24 Q158 56 146 80 M70 44 Q84 70 70 92", None, stripe, 10)]
    parts.append(Part("body", 320, 190, (160, 100), body,
                      {"neck": (270, 62), "tail": (18, 70), "front_near": (228, 124), "front_far": (252, 118), "back_near": (74, 124), "back_far": (98, 118)}, "cat body; root of the skeleton"))
    head = [poly([(38, 70), (52, 6), (98, 46)], fur, o, LW), poly([(130, 46), (176, 6), (186, 74)], fur, o, LW),
            poly([(52, 50), (58, 22), (82, 46)], pink), poly([(146, 46), (170, 22), (172, 56)], pink),
            ell(112, 110, 96, 82, fur, o, LW),
            path("M92 34 Q100 50 96 62 M120 30 V58 M146 34 Q138 50 142 62", None, stripe, 8),
            ell(124, 150, 44, 26, belly),
            path("M150 140 H208 M150 152 L206 164 M74 140 H18 M74 152 L20 164", None, o, 3)]
    parts.append(Part("head", 220, 200, (90, 176), head, {"eyes": (116, 106), "mouth": (120, 146)}, "cat head with ears"))
    eo = []
    for cx in (34, 98):
        eo += [ell(cx, 30, 22, 26, WHITE, BROWN, LW), ell(cx + 3, 32, 12, 18, "#3A8A3A"), ell(cx + 3, 33, 5, 13, "#1E1410"), circ(cx - 2, 24, 5, WHITE)]
    parts.append(Part("eyes_open", 132, 60, (66, 30), eo, what="cat eyes, open"))
    parts.append(Part("eyes_closed", 132, 60, (66, 30), [path("M14 32 Q34 48 54 32", None, BROWN, 6), path("M78 32 Q98 48 118 32", None, BROWN, 6)], what="cat eyes, closed"))
    parts.append(Part("mouth_smile", 70, 46, (35, 20), [poly([(27, 6), (43, 6), (35, 16)], pink, BROWN, 3), path("M35 16 Q28 30 16 24 M35 16 Q42 30 54 24", None, BROWN, 4)], what="cat mouth, smile"))
    parts.append(Part("mouth_open", 70, 46, (35, 20), [poly([(27, 4), (43, 4), (35, 14)], pink, BROWN, 3), path("M20 18 Q35 14 50 18 Q48 42 35 42 Q22 42 20 18 Z", "#C8404A", BROWN, 4)], what="cat mouth, open (meow)"))
    parts.append(Part("tail_1", 56, 150, (28, 124), [capsule(4, 4, 48, 142, fur, o), path("M8 60 H48 M8 96 H48", None, stripe, 8)], {"tip": (28, 30)}, "tail, base segment (points up at rest)"))
    parts.append(Part("tail_2", 56, 140, (28, 114), [capsule(4, 4, 48, 132, fur, o), rr(4, 4, 48, 48, 24, shade(fur, 0.85), o, LW)], {}, "tail, tip segment"))
    for side, f in (("near", 1.0), ("far", 0.88)):
        c = shade(fur, f)
        parts.append(Part("leg_upper_" + side, 64, 116, (32, 30), [capsule(4, 4, 56, 108, c, o)], {"knee": (32, 86)}, "cat upper leg (%s side); used for front and back legs" % side))
        parts.append(Part("leg_lower_" + side, 80, 104, (32, 24), [capsule(6, 4, 52, 92, c, o), ell(44, 86, 32, 16, c, o, LW),
                                                                  path("M40 94 V82 M52 94 V82", None, o, 3)], {}, "cat lower leg with paw (%s side)" % side))
    return parts


CAT_RIG = [
    ("body", "body", None, (0, 0), 0),
    ("tail_1", "tail_1", "body", (-142, -30), -30),
    ("tail_2", "tail_2", "tail_1", (0, -94), 20),
    ("leg_front_far_upper", "leg_upper_far", "body", (92, 18), -6),
    ("leg_front_far_lower", "leg_lower_far", "leg_front_far_upper", (0, 56), 0),
    ("leg_back_far_upper", "leg_upper_far", "body", (-62, 18), 8),
    ("leg_back_far_lower", "leg_lower_far", "leg_back_far_upper", (0, 56), 0),
    ("leg_front_near_upper", "leg_upper_near", "body", (68, 24), 4),
    ("leg_front_near_lower", "leg_lower_near", "leg_front_near_upper", (0, 56), 0),
    ("leg_back_near_upper", "leg_upper_near", "body", (-86, 24), -4),
    ("leg_back_near_lower", "leg_lower_near", "leg_back_near_upper", (0, 56), 0),
    ("head", "head", "body", (110, -38), 0),
    ("eyes", "eyes_open", "head", (26, -70), 0),
    ("mouth", "mouth_smile", "head", (30, -30), 0),
]
CAT_ORDER = ["tail_2", "tail_1", "leg_front_far_upper", "leg_front_far_lower", "leg_back_far_upper", "leg_back_far_lower",
             "body", "leg_front_near_upper", "leg_front_near_lower", "leg_back_near_upper", "leg_back_near_lower", "head", "eyes", "mouth"]

CHARACTERS = [
    ("girl", "Mia, a young woman (front view)", lambda: person("girl"), PERSON_RIG, PERSON_ORDER),
    ("boy", "Leo, a young man (front view)", lambda: person("boy"), PERSON_RIG, PERSON_ORDER),
    ("cat", "Miso, the cat (side view, facing right)", cat, CAT_RIG, CAT_ORDER),
]


def compose(parts, rig, order):
    """The rest pose as one picture (for checking pivots); returns (svg body, w, h)."""
    byname = {p.name: p for p in parts}
    bones = {b[0]: b for b in rig}

    def chain(bone):
        out = []
        while bone:
            _, _, parent, (ox, oy), rot = bones[bone]
            out.append("translate(%s %s) rotate(%s)" % (fmt(ox), fmt(oy), fmt(rot)))
            bone = parent
        return " ".join(reversed(out))

    items = []
    for bone in order:
        part = byname[bones[bone][1]]
        px, py = part.pivot
        items.append(g(part.items, chain(bone) + " translate(%s %s)" % (fmt(-px), fmt(-py))))
    return items


def build():
    docs = []
    for key, what, make, rig, order in CHARACTERS:
        parts = make()
        for p in parts:
            d = Doc(p.w, p.h)
            d.add(p.items)
            save("Image/characters/%s/%s" % (key, p.name), d, "%s: %s" % (key, p.what))
        docs.append((key, what, parts, rig, order))
    docs += build_story_cast()
    write_parts_md(docs)
    return docs


def preview(path_out):
    docs = [(k, w, m(), r, o) for k, w, m, r, o in CHARACTERS]
    d = Doc(1800, 1000)
    d.add(rect(0, 0, 1800, 1000, "#DDEFF8"))
    for i, (key, _, parts, rig, order) in enumerate(docs):
        x = 300 + i * 600
        y = 620 if key != "cat" else 760
        d.add(g(compose(parts, rig, order), "translate(%d %d)" % (x, y)))
    with open(path_out, "w") as f:
        f.write(d.text())


def write_parts_md(docs):
    L = ["# Character parts", "",
         "Cartoon characters cut into parts for the skeletal runtime. Every part is its own picture",
         "(`Image/characters/<character>/<part>`, SVG, no text, flat fills, outline 5 px like the UI).",
         "", "Conventions:", "",
         "- All coordinates are pixels of the part's own picture at its natural size, x to the right, y **down**.",
         "- *Pivot*: the point of the picture that sits on its bone's origin; the part turns about it.",
         "- *Joints*: points of the picture where children are attached (their pivot goes there at rest).",
         "- *Rest pose*: for each bone, the offset of its pivot from its parent's pivot, in the parent's picture pixels",
         "  (this equals child joint minus parent pivot), and the rest rotation in degrees, clockwise on screen (y down).",
         "  A runtime with y up negates the y offsets and the angles.",
         "- Draw order: first listed is drawn first (furthest back). Eyes and mouth are swappable attachments:",
         "  every eye picture shares the same size and pivot, and so does every mouth picture.",
         "- At the reference size a person stands about 880 px tall (head top to soles); the cat is about 420 px long.",
         ""]
    for key, what, parts, rig, order in docs:
        L += ["## %s: %s" % (key, what), "", "| Part | Size (w x h) | Pivot | Joints | What |", "|---|---|---|---|---|"]
        for p in parts:
            j = ", ".join("%s (%s, %s)" % (n, fmt(x), fmt(y)) for n, (x, y) in p.joints.items()) or "-"
            L.append("| `%s` | %d x %d | (%s, %s) | %s | %s |" % (p.name, p.w, p.h, fmt(p.pivot[0]), fmt(p.pivot[1]), j, p.what))
        L += ["", "Rest pose:", "", "| Bone | Part | Parent | Offset from parent pivot | Rotation |", "|---|---|---|---|---|"]
        for bone, part, parent, (ox, oy), rot in rig:
            L.append("| `%s` | `%s` | %s | (%s, %s) | %s |" % (bone, part, "`%s`" % parent if parent else "(root)", fmt(ox), fmt(oy), fmt(rot)))
        L += ["", "Draw order (back to front): " + ", ".join("`%s`" % b for b in order) + ".", ""]
        if key not in ("cat", "dog"):
            L += ["The root (`torso` pivot, the hip centre) stands 290 px above the soles at rest.",
                  "Mouth shapes: `mouth_smile`, `mouth_open`, `mouth_o`, `mouth_sad`, `mouth_flat`; eyes: `eyes_open`, `eyes_closed`, `eyes_happy`.", ""]
        else:
            L += ["The root (`body` pivot) stands about 190 px above the ground at rest. `leg_upper_near`/`leg_lower_near` serve both near legs,",
                  "`leg_upper_far`/`leg_lower_far` (a shade darker) both far legs.", ""]
    L += ["## The Hero's outfits, accessories and props", "",
          "The Hero is the girl; each outfit (`Image/characters/outfits/<skin>/`) redraws her torso, arms, hands and legs",
          "in the same frame, and `hat` (where there is one) is laid over the head. Accessories (`acc` of mom, boss, grandpa)",
          "and hats are %d x %d pictures whose pivot (%d, %d) sits on the head's pivot: head pixel (x, y) is (x + 20, y + 80)." % (ACC_W, ACC_H, ACC_PIVOT[0], ACC_PIVOT[1]),
          "Props (`Image/characters/props/`) name the point that sits on their bone as their pivot:", ""]
    L += ["- `%s` %d x %d, pivot (%s, %s): %s" % (p.name, p.w, p.h, fmt(p.pivot[0]), fmt(p.pivot[1]), p.what) for p in prop_parts()]
    L.append("")
    out = os.path.join(IMAGE_DIR, "characters", "PARTS.md")
    with open(out, "w") as f:
        f.write("\n".join(L))


# --- the story cast ------------------------------------------------------------
#
# The story's people share the girl/boy frame (same part sizes, pivots and joints), so one rig
# and one set of poses serves them all; what differs is drawn by a look: skin, hair, clothes.
# Accessories (glasses, moustaches, hats) are drawn in a larger frame laid over the head:
# ACC_W x ACC_H with the head's pivot at ACC_PIVOT, i.e. head pixel (x, y) is (x + 20, y + 80).

ACC_W, ACC_H, ACC_PIVOT = 360, 420, (180, 398)


def ax(x):
    return x + 20


def ay(y):
    return y + 80


def apt(d):
    """Shift an SVG path of head coordinates into the accessory frame."""
    return g([d], "translate(20 80)")


def torso_part(s):
    skin, top = s["skin"], s["top"]
    so, to = shade(skin, 0.6), shade(top, 0.55)
    b = s.get("bcol", top)
    bo = shade(b, 0.55)
    tr = []
    bottom = s["bottom"]
    if bottom == "skirt":
        tr.append(path("M44 250 H196 L204 318 Q120 330 36 318 Z", b, bo, LW))
    elif bottom == "dress":
        tr.append(path("M40 236 H200 L224 322 Q120 340 16 322 Z", b, bo, LW))
    elif bottom == "swim":
        tr.append(path("M34 240 H206 L200 300 Q120 330 40 300 Z", skin, so, LW))
    else:
        tr.append(path("M42 248 H198 L206 318 Q120 330 34 318 Z", b, bo, LW))
    body = "M70 20 H170 Q226 30 222 90 L206 262 H34 L18 90 Q14 30 70 20 Z"
    if s.get("swimsuit"):
        tr.append(path(body, skin, so, LW))
        sw = s["swimsuit"]
        tr.append(path("M60 96 Q120 120 180 96 L204 250 Q176 300 120 306 Q64 300 36 250 Z", sw, shade(sw, 0.55), LW))
        tr.append(path("M72 96 L84 30 M168 96 L156 30", None, shade(sw, 0.55), 10))
        tr.append(path("M72 96 L84 30 M168 96 L156 30", None, sw, 6))
        for y in (150, 196, 242):
            tr.append(path("M46 %d Q120 %d 194 %d" % (y, y + 16, y), None, WHITE, 10, 0.6))
        return tr
    tr.append(path(body, top, to, LW))
    pat = s.get("pattern")
    pc = s.get("patcol", WHITE)
    if pat == "stripes":
        tr += [path("M40 200 H200", None, pc, 10, 0.5), path("M38 226 H202", None, pc, 10, 0.5)]
    elif pat == "dots":
        for x, y in [(60, 80), (110, 110), (170, 84), (80, 160), (140, 170), (190, 150), (56, 226), (116, 230), (176, 220)]:
            tr.append(circ(x, y, 9, pc, op=0.8))
    elif pat == "stars":
        for x, y in [(62, 90), (150, 100), (96, 160), (182, 170), (60, 220), (140, 226)]:
            tr.append(rounded_star(x, y, 14, 6, fill=pc))
    elif pat == "sport":
        tr += [path("M30 150 L210 110", None, pc, 22), path("M34 186 L206 146", None, s.get("patcol2", pc), 10)]
    elif pat == "sparkle":
        for x, y, r in [(64, 100, 12), (168, 80, 9), (120, 150, 14), (70, 210, 9), (180, 200, 12)]:
            tr.append(rounded_star(x, y, r, r * 0.4, n=4, fill=pc))
    neck = s.get("neck", "round")
    if neck == "round":
        tr.append(path("M92 20 Q120 60 148 20", skin, so, LW))
    elif neck == "vee":
        tr.append(path("M90 20 L120 86 L150 20 Z", s.get("shirt", WHITE), shade(s.get("shirt", WHITE), 0.6), LW))
    elif neck == "collar":
        tr += [path("M92 20 Q120 60 148 20", skin, so, LW),
               path("M84 18 L120 44 L100 64 Z M156 18 L120 44 L140 64 Z", s.get("shirt", WHITE), shade(s.get("shirt", WHITE), 0.6), 4)]
    for extra in s.get("extras", []):
        tr += TORSO_EXTRAS[extra](s)
    tr.append(path("M34 70 Q24 150 38 240", None, WHITE, 10, 0.25))
    return tr


def _blazer(s):
    c = s.get("jacket", "#3A4A7A")
    o = shade(c, 0.6)
    return [path("M70 20 L98 20 L120 120 L104 262 H34 L18 90 Q14 30 70 20 Z", c, o, LW),
            path("M170 20 L142 20 L120 120 L136 262 H206 L222 90 Q226 30 170 20 Z", c, o, LW),
            path("M98 20 L84 70 L110 96 M142 20 L156 70 L130 96", None, o, 4),
            circ(110, 170, 7, shade(c, 0.8), o, 3), circ(110, 212, 7, shade(c, 0.8), o, 3)]


def _tie(s):
    c = s.get("tiecol", "#E0504A")
    return [path("M112 30 H128 L132 116 L120 132 L108 116 Z", c, shade(c, 0.6), 4), path("M110 30 H130 L126 46 H114 Z", shade(c, 0.8), shade(c, 0.6), 3)]


def _apron(s):
    c = s.get("apron", "#FFD25A")
    o = shade(c, 0.6)
    return [path("M86 44 H154 L160 130 Q196 134 194 160 L200 300 Q120 318 40 300 L46 160 Q44 134 80 130 Z", c, o, LW),
            path("M86 44 L74 12 M154 44 L166 12", None, o, 7),
            rr(90, 200, 60, 44, 12, shade(c, 0.9), o, 4), path("M62 150 Q120 164 178 150", None, o, 4)]


def _scarf(s):
    c = s.get("scarf", "#E8504A")
    o = shade(c, 0.6)
    return [path("M58 14 Q120 44 182 14 L188 52 Q120 86 52 52 Z", c, o, LW),
            path("M150 58 L172 58 L178 150 L150 146 Z", c, o, LW),
            path("M154 120 H176 M152 134 H176", None, WHITE, 5, 0.7)]


def _buttons(s):
    c = s.get("buttons", WHITE)
    return [circ(120, y, 7, c, shade(c, 0.6), 3) for y in (80, 130, 180, 230)]


def _cardigan(s):
    c = s.get("cardigan", "#8A6ACB")
    o = shade(c, 0.6)
    return [path("M70 20 L96 20 Q104 120 110 262 H34 L18 90 Q14 30 70 20 Z", c, o, LW),
            path("M170 20 L144 20 Q136 120 130 262 H206 L222 90 Q226 30 170 20 Z", c, o, LW),
            rr(46, 190, 44, 34, 10, shade(c, 0.88), o, 4), rr(150, 190, 44, 34, 10, shade(c, 0.88), o, 4)] + \
           [circ(100, y, 6, GOLD, shade(GOLD, 0.6), 3) for y in (90, 150, 210)]


def _belt(s):
    c = s.get("belt", "#5A3A2A")
    return [rect(30, 236, 180, 22, c), rr(108, 232, 24, 30, 6, GOLD, shade(GOLD, 0.6), 3)]


def _pocket(s):
    c = shade(s["top"], 0.85)
    return [rr(72, 170, 96, 56, 20, c, shade(s["top"], 0.55), 4)]


def _bowtie(s):
    c = s.get("tiecol", "#E0504A")
    return [poly([(98, 26), (120, 36), (98, 48)], c, shade(c, 0.6), 3), poly([(142, 26), (120, 36), (142, 48)], c, shade(c, 0.6), 3),
            circ(120, 36, 6, shade(c, 0.8))]


TORSO_EXTRAS = {"blazer": _blazer, "tie": _tie, "apron": _apron, "scarf": _scarf, "buttons": _buttons,
                "cardigan": _cardigan, "belt": _belt, "pocket": _pocket, "bowtie": _bowtie}


def limb_parts(s):
    """Arms, hands and legs dressed by the look."""
    skin, top = s["skin"], s["top"]
    so, to = shade(skin, 0.6), shade(top, 0.55)
    arm = s.get("armcol", top)
    ao = shade(arm, 0.55)
    b = s.get("bcol", top)
    bo = shade(b, 0.55)
    shoe = s.get("shoecol", "#5A4A6A")
    sho = shade(shoe, 0.55)
    sock = s.get("sock")
    parts = []
    for side in ("l", "r"):
        dark = (lambda c: shade(c, 0.9)) if side == "l" else (lambda c: c)
        sleeve = s.get("sleeve", "short")
        ua = [capsule(4, 4, 56, 162, dark(skin), so)]
        if sleeve == "short":
            ua.append(path("M4 32 Q4 4 32 4 Q60 4 60 32 V96 H4 Z", dark(arm), ao, LW))
        elif sleeve == "long":
            ua.append(path("M4 32 Q4 4 32 4 Q60 4 60 32 V166 H4 Z", dark(arm), ao, LW))
            if s.get("armstripe"):
                ua.append(path("M14 10 V160", None, s["armstripe"], 8, 0.9))
        parts.append(Part("upper_arm_" + side, 64, 170, (32, 32), ua, {"elbow": (32, 138)}, "upper arm (%s)" % side))
        la = [capsule(4, 4, 48, 152, dark(skin), so)]
        if sleeve == "long":
            la += [path("M4 28 Q4 4 28 4 Q52 4 52 28 V112 H4 Z", dark(arm), ao, LW), rr(2, 104, 52, 20, 10, shade(arm, 0.8), ao, 4)]
            if s.get("armstripe"):
                la.append(path("M12 8 V100", None, s["armstripe"], 8, 0.9))
        parts.append(Part("lower_arm_" + side, 56, 160, (28, 28), la, {"wrist": (28, 132)}, "lower arm (%s)" % side))
        th = 12 if side == "l" else 68
        mit = s.get("mittens")
        if mit:
            mo = shade(mit, 0.6)
            hn = [ell(th, 40, 16, 22, dark(mit), mo, LW), circ(40, 50, 32, dark(mit), mo, LW), path("M16 22 H64", None, WHITE, 8, 0.8)]
        else:
            hn = [ell(th, 44, 14, 20, dark(skin), so, LW), circ(40, 52, 30, dark(skin), so, LW), path("M30 70 Q40 76 50 70", None, so, 4)]
        parts.append(Part("hand_" + side, 80, 90, (40, 16), hn, {}, "hand (%s), thumb towards the body" % side))
        bottom = s["bottom"]
        if bottom == "skirt":
            ul = [capsule(6, 6, 72, 178, dark(skin), so), path("M6 42 Q6 6 42 6 Q78 6 78 42 V70 H6 Z", dark(b), bo, LW)]
        elif bottom == "dress":
            ul = [capsule(6, 6, 72, 178, dark(skin), so), path("M6 42 Q6 6 42 6 Q78 6 78 42 V96 H6 Z", dark(b), bo, LW)]
        elif bottom == "shorts":
            ul = [capsule(6, 6, 72, 178, dark(skin), so), path("M6 42 Q6 6 42 6 Q78 6 78 42 V112 H6 Z", dark(b), bo, LW)]
            if s.get("legstripe"):
                ul.append(path("M14 14 V108", None, s["legstripe"], 8, 0.9))
        elif bottom == "swim":
            ul = [capsule(6, 6, 72, 178, dark(skin), so)]
        else:
            ul = [capsule(6, 6, 72, 178, dark(b), bo)]
            if s.get("legstripe"):
                ul.append(path("M14 14 V178", None, s["legstripe"], 8, 0.9))
        parts.append(Part("upper_leg_" + side, 84, 190, (42, 36), ul, {"knee": (42, 154)}, "upper leg (%s)" % side))
        cx = 42 if side == "r" else 78
        covered = bottom == "trousers"
        ll = [capsule(cx - 32, 6, 64, 176, dark(b if covered else skin), bo if covered else so)]
        if covered and s.get("legstripe"):
            ll.append(path("M%d 12 V150" % (cx - 22), None, s["legstripe"], 8, 0.9))
        kind = s.get("shoe", "shoe")
        toe = "M0 214 Q-2 166 42 164 Q104 164 114 200 Q118 214 104 214 Z" if side == "r" else "M120 214 Q122 166 78 164 Q16 164 6 200 Q2 214 16 214 Z"
        if kind == "boot":
            ll += [path("M%d 96 H%d V170 H%d Z" % (cx - 34, cx + 34, cx - 34), dark(shoe), sho, LW), path(toe, dark(shoe), sho, LW),
                   rr(cx - 38, 90, 76, 24, 12, WHITE, shade(WHITE, 0.7), 4)]
        elif kind == "slipper":
            ll += [path(toe, dark(shoe), sho, LW), ell(cx, 176, 30, 12, WHITE, op=0.8)]
        elif kind == "sandal":
            ll += [path(toe, dark(skin), so, LW), path("M%d 176 H%d M%d 196 H%d" % (cx - 30, cx + 30, cx - 36, cx + 40), None, dark(shoe), 9),
                   path(toe.replace("Z", ""), None, dark(shoe), 6)]
        else:
            if sock:
                ll.append(rr(cx - 32, 140, 64, 30, 12, sock, shade(sock, 0.7), 4))
            ll += [path(toe, dark(shoe), sho, LW), path("M14 200 H106", None, WHITE, 7, 0.8)]
        parts.append(Part("lower_leg_" + side, 120, 220, (cx, 30), ll, {"ankle": (cx, 170)},
                          "lower leg with shoe (%s); the toe points outwards" % side))
    return parts


def head_part(s):
    skin, hair = s["skin"], s["hair"]
    so, ho = shade(skin, 0.6), shade(hair, 0.6)
    cheek = "#FF9A8A"
    style = s["hairstyle"]
    hd = []
    if style == "bun":
        hd.append(circ(160, 30, 46, hair, ho, LW))
    hd += [rr(134, 262, 52, 70, 20, skin, so, LW), circ(32, 182, 26, skin, so, LW), circ(288, 182, 26, skin, so, LW)]
    if style == "bob":
        hd.append(path("M22 250 Q6 110 60 70 L260 70 Q314 110 298 250 Q300 290 262 290 L252 170 H68 L58 290 Q20 290 22 250 Z", hair, ho, LW))
    hd += [circ(160, 172, 132, skin, so, LW), ell(78, 222, 22, 13, cheek, op=0.6), ell(242, 222, 22, 13, cheek, op=0.6)]
    if style == "bob":
        hd += [path("M30 180 Q20 40 160 34 Q300 40 290 180 Q250 100 170 96 Q150 126 70 120 Q40 140 30 180 Z", hair, ho, LW),
               path("M80 70 Q140 48 200 56", None, WHITE, 8, 0.35)]
    elif style == "bun":
        hd += [path("M30 170 Q24 44 160 40 Q296 44 290 170 Q266 104 200 96 Q160 112 120 100 Q60 108 30 170 Z", hair, ho, LW),
               path("M86 70 Q140 52 196 60", None, WHITE, 8, 0.35)]
    elif style == "side":
        hd += [path("M30 168 Q18 60 100 40 Q170 24 240 44 Q300 70 292 168 Q276 110 240 92 Q170 96 120 84 Q80 104 60 120 Q40 140 30 168 Z", hair, ho, LW),
               path("M120 84 Q140 60 190 56", None, ho, 5), path("M90 62 Q150 40 220 52", None, WHITE, 8, 0.3)]
    elif style == "bald":
        hd += [path("M28 214 Q20 150 44 120 Q60 150 62 200 Q50 222 28 214 Z", hair, ho, LW),
               path("M292 214 Q300 150 276 120 Q260 150 258 200 Q270 222 292 214 Z", hair, ho, LW),
               path("M100 70 Q160 48 220 70", None, WHITE, 12, 0.35)]
    elif style == "curly":
        for x, y, r in [(60, 110, 40), (92, 70, 44), (140, 52, 46), (190, 54, 46), (236, 74, 44), (266, 112, 40), (40, 160, 30), (282, 160, 30)]:
            hd.append(circ(x, y, r, hair, ho, LW))
        hd.append(path("M44 150 Q160 100 276 150 Q260 120 160 110 Q60 120 44 150 Z", hair))
    hd.append(path("M146 236 Q160 244 174 236", None, so, 4))
    return Part("head", 320, 340, (160, 318), hd, {"eyes": (160, 172), "mouth": (160, 262)}, "head with hair; eyes and mouth are separate parts")


def acc_part(s):
    """Glasses, moustache, earrings: laid over the eyes and mouth."""
    items = []
    for a in s.get("acc", []):
        items += ACCESSORIES[a]()
    return Part("acc", ACC_W, ACC_H, ACC_PIVOT, items, {}, "accessories over the face (glasses, moustache); head pixel (x, y) is (x + 20, y + 80)")


def _glasses():
    c = "#4A3A5A"
    return [circ(ax(108), ay(174), 46, WHITE, c, 8, op=1, extra='fill-opacity="0.25"'), circ(ax(212), ay(174), 46, WHITE, c, 8, extra='fill-opacity="0.25"'),
            path("M%d %d Q%d %d %d %d" % (ax(154), ay(168), ax(160), ay(160), ax(166), ay(168)), None, c, 8)]


def _moustache_grey():
    c, o = "#D8D8E0", "#8A8A98"
    return [path("M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Z" % (
        ax(160), ay(244), ax(120), ay(232), ax(100), ay(262), ax(130), ay(270), ax(160), ay(254), ax(190), ay(270), ax(220), ay(262), ax(200), ay(232), ax(160), ay(244)), c, o, 4)]


def _moustache_brown():
    c, o = "#5A3A2A", "#3A2418"
    return [path("M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Z" % (
        ax(160), ay(244), ax(128), ay(236), ax(112), ay(258), ax(136), ay(264), ax(160), ay(252), ax(184), ay(264), ax(208), ay(258), ax(192), ay(236), ax(160), ay(244)), c, o, 4)]


def _brows_white():
    return [path("M%d %d Q%d %d %d %d" % (ax(70), ay(118), ax(104), ay(100), ax(138), ay(116)), None, "#E8E8F0", 12),
            path("M%d %d Q%d %d %d %d" % (ax(182), ay(116), ax(216), ay(100), ax(250), ay(118)), None, "#E8E8F0", 12)]


def _earrings():
    return [circ(ax(30), ay(214), 10, GOLD, shade(GOLD, 0.6), 3), circ(ax(290), ay(214), 10, GOLD, shade(GOLD, 0.6), 3)]


ACCESSORIES = {"glasses": _glasses, "moustache_grey": _moustache_grey, "moustache_brown": _moustache_brown,
               "brows_white": _brows_white, "earrings": _earrings}

CAST_SPECS = {
    "mom": ("Rosa, the Hero's mum (front view)", {
        "skin": "#F4C8A0", "hair": "#6A3A2A", "hairstyle": "bun", "iris": "#6A4A2A",
        "top": "#F2F2F8", "armcol": "#B06ACB", "sleeve": "long", "bottom": "skirt", "bcol": "#4A7AC8", "shoecol": "#8A5A9A", "sock": None,
        "extras": ["cardigan"], "cardigan": "#B06ACB", "acc": ["glasses", "earrings"]}),
    "boss": ("Mr. Stone, the boss (front view)", {
        "skin": "#E8B890", "hair": "#9A9AA8", "hairstyle": "side", "iris": "#4A5A7A",
        "top": "#4A4A5A", "armcol": "#4A4A5A", "sleeve": "long", "bottom": "trousers", "bcol": "#4A4A5A", "shoecol": "#3A2A20",
        "neck": "vee", "shirt": "#FFFFFF", "extras": ["blazer", "tie"], "jacket": "#4A4A5A", "tiecol": "#E0504A",
        "acc": ["moustache_grey"]}),
    "grandpa": ("Mr. Green, the neighbour (front view)", {
        "skin": "#F0C8A8", "hair": "#E8E8F0", "hairstyle": "bald", "iris": "#5A7A4A",
        "top": "#FFF4D6", "armcol": "#6AA86A", "sleeve": "long", "bottom": "trousers", "bcol": "#8A7A6A", "shoecol": "#6A4A2A",
        "neck": "collar", "extras": ["cardigan", "bowtie"], "cardigan": "#6AA86A", "tiecol": "#E0504A",
        "acc": ["glasses", "brows_white", "moustache_grey"]}),
}


def cast_person(look):
    parts = [head_part(look), Part("torso", 240, 330, (120, 300), torso_part(look),
                                   {"neck": (120, 22), "shoulder_l": (34, 62), "shoulder_r": (206, 62), "hip_l": (78, 290), "hip_r": (162, 290)},
                                   "torso with clothes; root of the skeleton (pivot = hip centre)")]
    parts += limb_parts(look)
    parts += eyes_parts(look["iris"])
    parts += mouth_parts()
    parts.append(acc_part(look))
    return parts


# The Hero's outfits (the girl's body): torso, arms, hands and legs for each skin, plus a hat
# laid over the head (same frame as the accessories).
HERO_BASE = {"skin": "#FFD3B0", "hair": "#B8542C"}
OUTFITS = {
    "casual": None,  # the girl's own clothes
    "work": {"top": "#FFFFFF", "armcol": "#3A5A9A", "sleeve": "long", "bottom": "trousers", "bcol": "#4A5A7A", "shoecol": "#3A2A20",
             "neck": "vee", "shirt": "#FFFFFF", "extras": ["blazer"], "jacket": "#3A5A9A", "hat": None},
    "pajamas": {"top": "#9CC8F4", "sleeve": "long", "bottom": "trousers", "bcol": "#9CC8F4", "shoecol": "#F2A0C0", "shoe": "slipper",
                "pattern": "stars", "patcol": "#FFF4A0", "extras": ["buttons"], "hat": "nightcap"},
    "sport": {"top": "#57C84D", "sleeve": "short", "bottom": "shorts", "bcol": "#3A5AB8", "legstripe": WHITE, "shoecol": "#FF8A3D", "sock": WHITE,
              "pattern": "sport", "patcol": WHITE, "patcol2": "#FFC83D", "hat": "headband"},
    "apron": {"top": "#FF7F6E", "sleeve": "short", "bottom": "trousers", "bcol": "#5A8AD8", "shoecol": "#FF5A8A", "extras": ["apron"],
              "apron": "#FFD25A", "hat": "bandana"},
    "swimsuit": {"top": "#FFD3B0", "sleeve": "none", "bottom": "swim", "swimsuit": "#3DC8C8", "shoecol": "#FF8A3D", "shoe": "sandal", "hat": "sunhat"},
    "winter": {"top": "#E8504A", "sleeve": "long", "bottom": "trousers", "bcol": "#4A4A6A", "shoecol": "#8A5A3A", "shoe": "boot",
               "extras": ["buttons", "scarf"], "buttons": "#FFD25A", "scarf": "#3DA9F5", "mittens": "#3DA9F5", "hat": "beanie"},
    "party": {"top": "#8E6CFF", "sleeve": "none", "bottom": "dress", "bcol": "#8E6CFF", "shoecol": "#FFC83D", "pattern": "sparkle", "patcol": "#FFF4A0",
              "hat": "partyhat"},
}


def hat_part(kind):
    items = []
    if kind == "beanie":
        c, o = "#3DA9F5", shade("#3DA9F5", 0.6)
        items = [path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (ax(30), ay(130), ax(40), ay(-10), ax(160), ay(-14), ax(280), ay(-10), ax(290), ay(130)), c, o, LW),
                 rr(ax(22), ay(100), 276, 52, 26, WHITE, shade(WHITE, 0.7), LW),
                 path("M%d %d V%d M%d %d V%d M%d %d V%d" % (ax(100), ay(20), ay(96), ax(160), ay(6), ay(96), ax(220), ay(20), ay(96)), None, shade(c, 0.8), 8),
                 circ(ax(160), ay(-24), 30, WHITE, shade(WHITE, 0.7), LW)]
    elif kind == "partyhat":
        c, o = "#FF8A3D", shade("#FF8A3D", 0.6)
        items = [poly([(ax(96), ay(60)), (ax(176), ay(-60)), (ax(212), ay(48))], c, o, LW),
                 path("M%d %d L%d %d M%d %d L%d %d" % (ax(120), ay(28), ax(196), ay(10), ax(146), ay(-12), ax(184), ay(-22)), None, "#FFF4A0", 9),
                 circ(ax(176), ay(-64), 20, GOLD, shade(GOLD, 0.6), LW),
                 path("M%d %d Q%d %d %d %d" % (ax(96), ay(60), ax(150), ay(80), ax(212), ay(48)), None, WHITE, 8)]
    elif kind == "headband":
        c = "#F25555"
        items = [path("M%d %d Q%d %d %d %d" % (ax(34), ay(130), ax(160), ay(70), ax(286), ay(130)), None, shade(c, 0.6), 34),
                 path("M%d %d Q%d %d %d %d" % (ax(34), ay(130), ax(160), ay(70), ax(286), ay(130)), None, c, 24),
                 path("M%d %d Q%d %d %d %d" % (ax(40), ay(130), ax(160), ay(74), ax(280), ay(130)), None, WHITE, 5, 0.7)]
    elif kind == "sunhat":
        c, o = "#FFE08A", shade("#FFE08A", 0.6)
        items = [ell(ax(160), ay(96), 200, 46, c, o, LW), path("M%d %d Q%d %d %d %d Z" % (ax(60), ay(96), ax(160), ay(-40), ax(260), ay(96)), c, o, LW),
                 path("M%d %d Q%d %d %d %d" % (ax(64), ay(80), ax(160), ay(100), ax(256), ay(80)), None, "#FF7F6E", 16)]
    elif kind == "nightcap":
        c, o = "#9CC8F4", shade("#9CC8F4", 0.6)
        items = [path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (ax(40), ay(104), ax(120), ay(-60), ax(330), ay(10), ax(240), ay(40), ax(286), ay(104)), c, o, LW),
                 rr(ax(30), ay(84), 262, 44, 22, WHITE, shade(WHITE, 0.7), LW), circ(ax(326), ay(20), 24, WHITE, shade(WHITE, 0.7), LW),
                 rounded_star(ax(150), ay(30), 14, 6, fill="#FFF4A0"), rounded_star(ax(220), ay(44), 11, 5, fill="#FFF4A0")]
    elif kind == "bandana":
        c, o = "#F25555", shade("#F25555", 0.6)
        items = [path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (ax(34), ay(120), ax(40), ay(20), ax(160), ay(22), ax(280), ay(20), ax(286), ay(120)), c, o, LW),
                 path("M%d %d L%d %d L%d %d Z" % (ax(270), ay(96), ax(330), ay(130), ax(300), ay(150)), c, o, LW)] + \
                [circ(ax(x), ay(y), 8, WHITE, op=0.85) for x, y in [(90, 70), (150, 50), (210, 66), (250, 96), (120, 100)]]
    return Part("hat_" + kind, ACC_W, ACC_H, ACC_PIVOT, items, {}, "the Hero's %s, laid over the head" % kind)


def outfit_parts():
    """{skin: [parts]} for every outfit that is not the girl's own."""
    out = {}
    for name, o in OUTFITS.items():
        if o is None:
            continue
        look = dict(HERO_BASE)
        look.update(o)
        parts = [Part("torso", 240, 330, (120, 300), torso_part(look), {}, "torso (%s outfit)" % name)] + limb_parts(look)
        for p in parts:
            p.what = "%s outfit: %s" % (name, p.what)
        out[name] = parts
    return out


# --- Buddy the dog (side view, facing right; the cat's rig) ---------------------

def dog():
    fur, o, white, dark = "#D9A066", shade("#D9A066", 0.55), "#FFF4E0", "#8A5A34"
    parts = []
    body = [ell(160, 100, 150, 74, fur, o, LW), ell(200, 124, 86, 40, white), ell(90, 70, 46, 30, dark, op=0.7),
            path("M262 50 Q282 84 262 130", None, "#E0504A", 22), path("M262 50 Q282 84 262 130", None, shade("#E0504A", 0.6), 4),
            circ(278, 118, 12, GOLD, shade(GOLD, 0.6), 3)]
    parts.append(Part("body", 320, 190, (160, 100), body,
                      {"neck": (270, 62), "tail": (18, 70), "front_near": (228, 124), "front_far": (252, 118), "back_near": (74, 124), "back_far": (98, 118)}, "dog body with a red collar; root of the skeleton"))
    head = [ell(112, 106, 90, 80, fur, o, LW), ell(166, 140, 62, 42, white, shade(white, 0.7), LW),
            ell(214, 120, 20, 16, "#3A2A20"), circ(208, 114, 5, WHITE),
            path("M40 40 Q4 60 14 150 Q22 186 52 170 Q70 110 74 60 Z", dark, shade(dark, 0.6), LW),
            ell(110, 40, 30, 18, dark, op=0.5)]
    parts.append(Part("head", 220, 200, (90, 176), head, {"eyes": (116, 106), "mouth": (120, 146)}, "dog head with a floppy ear"))
    eo = []
    for cx in (34, 98):
        eo += [ell(cx, 30, 18, 22, "#3A2A20"), circ(cx - 5, 22, 7, WHITE), circ(cx + 6, 38, 3, WHITE)]
    parts.append(Part("eyes_open", 132, 60, (66, 30), eo, what="dog eyes, open"))
    parts.append(Part("eyes_closed", 132, 60, (66, 30), [path("M16 30 Q34 46 52 30", None, BROWN, 6), path("M80 30 Q98 46 116 30", None, BROWN, 6)], what="dog eyes, closed"))
    parts.append(Part("mouth_smile", 70, 46, (35, 20), [path("M10 12 Q35 34 60 12", None, BROWN, 5), path("M32 24 Q34 44 46 42 Q56 38 50 22 Z", "#F28A8A", BROWN, 3)], what="dog mouth, smile with the tongue out"))
    parts.append(Part("mouth_open", 70, 46, (35, 20), [path("M10 8 Q35 4 60 8 Q56 42 35 42 Q14 42 10 8 Z", "#C8404A", BROWN, 4), ell(36, 34, 14, 7, "#F28A8A")], what="dog mouth, open (bark)"))
    parts.append(Part("tail_1", 56, 150, (28, 124), [capsule(6, 4, 44, 142, fur, o)], {"tip": (28, 30)}, "tail, base segment (points up at rest)"))
    parts.append(Part("tail_2", 56, 140, (28, 114), [capsule(8, 4, 40, 132, fur, o), capsule(8, 4, 40, 40, white, o)], {}, "tail, white tip"))
    for side, f in (("near", 1.0), ("far", 0.86)):
        c = shade(fur, f)
        parts.append(Part("leg_upper_" + side, 64, 116, (32, 30), [capsule(4, 4, 56, 108, c, o)], {"knee": (32, 86)}, "dog upper leg (%s side)" % side))
        parts.append(Part("leg_lower_" + side, 80, 104, (32, 24), [capsule(6, 4, 52, 92, c, o), ell(44, 88, 30, 15, white, o, LW),
                                                                  path("M40 96 V84 M52 96 V84", None, o, 3)], {}, "dog lower leg with a white paw (%s side)" % side))
    return parts


# --- props the story cast holds and the effects around them ---------------------

def prop_parts():
    P = []
    box, bo = "#D8A868", shade("#D8A868", 0.6)
    P.append(Part("box", 250, 200, (125, 100), [rr(6, 20, 238, 174, 12, box, bo, LW), path("M6 60 H244", None, bo, 4),
                                                 path("M100 20 V60 H150 V20", shade(box, 0.85), bo, 4), path("M40 120 H110 M40 140 H90", None, bo, 6)],
                  what="cardboard box, held at the chest in both hands"))
    P.append(Part("book", 240, 150, (120, 80), [path("M120 30 Q70 6 8 16 V136 Q70 128 120 148 Z", "#FFFFFF", shade(WHITE, 0.6), LW),
                                                 path("M120 30 Q170 6 232 16 V136 Q170 128 120 148 Z", "#FFFFFF", shade(WHITE, 0.6), LW),
                                                 path("M4 12 V140 Q70 132 120 152 Q170 132 236 140 V12", None, "#3DA9F5", 8),
                                                 path("M30 50 H100 M30 74 H96 M30 98 H100 M140 50 H210 M144 74 H210 M140 98 H200", None, GREY, 5)],
                  what="open book, held at the chest"))
    P.append(Part("pan", 280, 100, (24, 50), [rr(0, 40, 110, 20, 10, "#5A4A3A", shade("#5A4A3A", 0.6), 4),
                                               ell(190, 52, 86, 40, "#4A4A58", shade("#4A4A58", 0.6), LW), ell(190, 46, 70, 28, "#6A6A78"),
                                               ell(190, 44, 40, 20, WHITE, shade(WHITE, 0.7), 3), circ(194, 42, 12, GOLD)],
                  what="frying pan with an egg; the handle end sits in the hand"))
    P.append(Part("phone", 70, 120, (35, 84), [rr(4, 4, 62, 112, 14, "#3A3A48", shade("#3A3A48", 0.6), 4), rr(12, 16, 46, 80, 6, "#8ED0F4")],
                  what="smartphone; held at the lower end"))
    P.append(Part("roller", 120, 260, (60, 240), [rr(10, 8, 100, 46, 20, "#8ED07A", shade("#8ED07A", 0.6), LW), path("M60 54 V120", None, "#8A8A98", 10),
                                                   rr(48, 120, 24, 136, 12, "#F25555", shade("#F25555", 0.6), 4), ell(40, 44, 12, 8, WHITE, op=0.5)],
                  what="paint roller with green paint; the handle end sits in the hand"))
    P.append(Part("shovel", 100, 320, (50, 290), [rr(42, 60, 16, 250, 8, "#B07A50", shade("#B07A50", 0.6), 4),
                                                   path("M14 40 Q50 -10 86 40 L80 80 Q50 100 20 80 Z", "#A8B0C0", shade("#A8B0C0", 0.6), LW),
                                                   rr(26, 296, 48, 20, 10, "#B07A50", shade("#B07A50", 0.6), 4)],
                  what="garden spade, blade up; the grip sits in the hand"))
    P.append(Part("notepad", 150, 180, (75, 150), [rr(6, 10, 138, 164, 10, "#FFF4A0", shade("#FFF4A0", 0.6), LW), path("M20 10 V0 M50 10 V0 M80 10 V0 M110 10 V0", None, GREY, 6),
                                                    path("M24 56 H120 M24 84 H110 M24 112 H120 M24 140 H90", None, "#8AA0C8", 5)],
                  what="notepad, held in the left hand"))
    P.append(Part("pencil", 40, 170, (20, 150), [rr(10, 20, 20, 130, 4, GOLD, shade(GOLD, 0.6), 4), poly([(10, 20), (20, 0), (30, 20)], "#FFE0B0", BROWN, 3),
                                                  rr(10, 150, 20, 16, 4, "#F28AA0", shade("#F28AA0", 0.6), 3)],
                  what="pencil, point up; held in the right hand"))
    gift, go = "#F25555", shade("#F25555", 0.6)
    P.append(Part("gift", 200, 200, (100, 120), [rr(10, 60, 180, 130, 14, gift, go, LW), rect(88, 60, 24, 130, GOLD), rect(10, 110, 180, 20, GOLD),
                                                  path("M100 60 Q60 10 52 40 Q48 62 100 60 Q140 10 148 40 Q152 62 100 60 Z", GOLD, shade(GOLD, 0.6), 4)],
                  what="gift box with a gold ribbon, held at the chest"))
    P.append(Part("ball", 80, 80, (40, 40), [circ(40, 40, 34, "#F25555", shade("#F25555", 0.6), LW), path("M10 30 Q40 50 70 30 M10 50 Q40 70 70 50", None, WHITE, 6)],
                  what="red ball"))
    P.append(Part("zzz", 160, 180, (20, 170), [path("M20 130 H60 L20 170 H60", None, "#5A6AC8", 9), path("M70 70 H120 L70 120 H120", None, "#5A6AC8", 11),
                                                path("M100 10 H150 L100 60 H150", None, "#5A6AC8", 9)],
                  what="sleeping Zs rising from the lower left"))
    P.append(Part("hearts", 200, 160, (100, 150), [path("M60 70 C60 40 20 40 20 70 C20 100 60 116 60 130 C60 116 100 100 100 70 C100 40 60 40 60 70 Z", "#FF6A8A", shade("#FF6A8A", 0.6), 4),
                                                    path("M150 34 C150 14 124 14 124 34 C124 54 150 66 150 76 C150 66 176 54 176 34 C176 14 150 14 150 34 Z", "#FF8AA8", shade("#FF8AA8", 0.6), 4)],
                  what="two hearts"))
    P.append(Part("notes", 200, 180, (40, 170), [circ(40, 140, 20, VIOLET, shade(VIOLET, 0.6), 4), path("M58 140 V50 L98 40", None, shade(VIOLET, 0.6), 7),
                                                  circ(140, 100, 18, BLUE, shade(BLUE, 0.6), 4), circ(184, 88, 18, BLUE, shade(BLUE, 0.6), 4),
                                                  path("M156 100 V20 L200 8 V88", None, shade(BLUE, 0.6), 7)],
                  what="music notes"))
    P.append(Part("thought", 260, 230, (30, 220), [circ(30, 210, 12, WHITE, GREY, 4), circ(58, 180, 18, WHITE, GREY, 4),
                                                    path("M90 120 Q70 70 120 60 Q140 20 190 40 Q250 40 240 100 Q260 150 200 160 Q170 190 130 166 Q80 170 90 120 Z", WHITE, GREY, LW),
                                                    circ(130, 110, 9, GREY), circ(164, 110, 9, GREY), circ(198, 110, 9, GREY)],
                  what="thought bubble with three dots"))
    P.append(Part("bulb", 140, 180, (70, 170), [circ(70, 64, 46, "#FFE98A", shade(GOLD, 0.6), LW), rr(50, 104, 40, 34, 8, "#A8B0C0", shade("#A8B0C0", 0.6), 4),
                                                 path("M70 4 V-10 M14 30 L0 20 M126 30 L140 20", None, GOLD, 8), path("M56 70 Q70 50 84 70", None, WHITE, 6)],
                  what="light bulb: an idea"))
    P.append(Part("exclaim", 80, 170, (40, 160), [rr(24, 10, 32, 100, 16, "#FF8A3D", shade("#FF8A3D", 0.6), 4), circ(40, 140, 18, "#FF8A3D", shade("#FF8A3D", 0.6), 4)],
                  what="exclamation mark"))
    conf = []
    for i, (x, y, c, a) in enumerate([(30, 60, RED, 20), (90, 20, GOLD, -30), (150, 70, BLUE, 45), (220, 30, GREEN, -10), (270, 90, VIOLET, 30),
                                      (60, 140, GOLD, -40), (130, 150, VIOLET, 10), (200, 130, RED, -25), (250, 170, BLUE, 60)]):
        conf.append(rr(x - 14, y - 7, 28, 14, 4, c, extra='transform="rotate(%d %d %d)"' % (a, x, y)))
    P.append(Part("confetti", 300, 200, (150, 100), conf, what="confetti"))
    P.append(Part("stool", 260, 200, (130, 20), [rr(10, 4, 240, 40, 20, "#E07A4A", shade("#E07A4A", 0.6), LW),
                                                  path("M40 40 L24 196 M220 40 L236 196 M80 40 L90 180 M180 40 L170 180", None, "#8A5A3A", 14)],
                  what="stool; the seat top sits under the hips"))
    P.append(Part("dirt", 260, 110, (130, 100), [path("M0 108 Q30 30 130 20 Q230 30 260 108 Z", "#9A6A40", shade("#9A6A40", 0.6), LW),
                                                  circ(80, 70, 8, shade("#9A6A40", 0.7)), circ(160, 56, 10, shade("#9A6A40", 0.7)), circ(200, 84, 7, shade("#9A6A40", 0.7))],
                  what="heap of earth"))
    P.append(Part("steam", 120, 200, (60, 196), [path("M40 190 Q10 150 40 110 Q70 70 40 30", None, WHITE, 14, 0.8), path("M84 190 Q54 150 84 110 Q114 70 84 40", None, WHITE, 12, 0.6)],
                  what="steam curls"))
    P.append(Part("splash", 200, 160, (100, 80), [path("M100 20 Q150 10 170 50 Q200 80 160 110 Q150 150 100 136 Q50 150 40 110 Q0 80 34 50 Q50 10 100 20 Z", "#8ED07A", shade("#8ED07A", 0.6), 4),
                                                   circ(20, 30, 10, "#8ED07A"), circ(186, 140, 12, "#8ED07A")],
                  what="splash of green paint"))
    P.append(Part("sweat", 60, 80, (30, 70), [path("M30 4 Q56 44 50 58 Q44 76 30 76 Q16 76 10 58 Q4 44 30 4 Z", "#8ED0F4", shade("#8ED0F4", 0.6), 4)],
                  what="drop of sweat (effort, surprise)"))
    return P


STORY_CAST = [
    ("mom", CAST_SPECS["mom"][0], lambda: cast_person(CAST_SPECS["mom"][1]), PERSON_RIG, PERSON_ORDER),
    ("boss", CAST_SPECS["boss"][0], lambda: cast_person(CAST_SPECS["boss"][1]), PERSON_RIG, PERSON_ORDER),
    ("grandpa", CAST_SPECS["grandpa"][0], lambda: cast_person(CAST_SPECS["grandpa"][1]), PERSON_RIG, PERSON_ORDER),
    ("dog", "Buddy, the dog (side view, facing right)", dog, CAT_RIG, CAT_ORDER),
]


def build_story_cast():
    """The story's cast, the Hero's outfits and hats, and the props; returns the cast docs."""
    docs = []
    for key, what, make, rig, order in STORY_CAST:
        parts = make()
        for p in parts:
            d = Doc(p.w, p.h)
            d.add(p.items)
            save("Image/characters/%s/%s" % (key, p.name), d, "%s: %s" % (key, p.what))
        docs.append((key, what, parts, rig, order))
    for skin, parts in outfit_parts().items():
        for p in parts:
            d = Doc(p.w, p.h)
            d.add(p.items)
            save("Image/characters/outfits/%s/%s" % (skin, p.name), d, p.what)
    for name, o in OUTFITS.items():
        if o and o.get("hat"):
            p = hat_part(o["hat"])
            d = Doc(p.w, p.h)
            d.add(p.items)
            save("Image/characters/outfits/%s/hat" % name, d, p.what)
    for p in prop_parts():
        d = Doc(p.w, p.h)
        d.add(p.items)
        save("Image/characters/props/%s" % p.name, d, "prop: %s; pivot (%s, %s)" % (p.what, fmt(p.pivot[0]), fmt(p.pivot[1])))
    return docs


def prop_pivots():
    """{prop name: (w, h, pivot)} for the skeleton generator."""
    return {p.name: (p.w, p.h, p.pivot) for p in prop_parts()}
