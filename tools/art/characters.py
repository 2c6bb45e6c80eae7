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
        if key != "cat":
            L += ["The root (`torso` pivot, the hip centre) stands 290 px above the soles at rest.",
                  "Mouth shapes: `mouth_smile`, `mouth_open`, `mouth_o`, `mouth_sad`, `mouth_flat`; eyes: `eyes_open`, `eyes_closed`, `eyes_happy`.", ""]
        else:
            L += ["The root (`body` pivot) stands about 190 px above the ground at rest. `leg_upper_near`/`leg_lower_near` serve both near legs,",
                  "`leg_upper_far`/`leg_lower_far` (a shade darker) both far legs.", ""]
    out = os.path.join(IMAGE_DIR, "characters", "PARTS.md")
    with open(out, "w") as f:
        f.write("\n".join(L))
