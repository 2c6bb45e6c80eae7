"""Writes the story content: skeletons, animator controllers and the three story templates.

Usage: python3 tools/story/make_story.py

Reads the cast, states, skins and places from tools/levelgen/storyline.json and the body parts
from tools/art/characters.py, and writes

  assets/Skeletons/story_*.json       one skeleton per story object (cast member with the Hero
                                      beside them, the Hero alone, the places' scenery)
  assets/Animations/Story*.json       one animator controller per story object
  assets/Prefabs/AnimMiniStory*.json  the story templates the gameplay screen places

Every state the storyline names is a skeleton animation of the same name. A story state plays
once and hands over to "Finale" (the longer ending of a mini story's last level, when the
animator's "finale" flag is set) or straight to "Done", whose loop raises complete_animation.
Places play "scenebackground": a looping clip that shows the place's picture through its
background event, over an ambient skeleton animation. The output is the same for the same
inputs, byte for byte.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import characters as C  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
STORYLINE = os.path.join(ROOT, "tools", "levelgen", "storyline.json")

# Where the stage stands: the story object's origin is the centre of the screen (1080 x 1920
# picture pixels, y up). The characters stand at the back of the floor of the place pictures, so
# their faces show above the answer row of the board, which stays on screen during the story.
FLOOR_Y = -450
SPEAKER_X, PARTNER_X, SOLO_X = -230, 230, -140

# The place pictures: the story events' own pictures where they show the place, a picture of
# its own (with its handler) for the others.
PLACE_EVENTS = {
    "Home": "background3_bg", "Street": "background1_1", "Park": "background13_2", "Office": "background6_bg3",
    "Cafe": "background_cafe", "Market": "background_market", "Beach": "background_beach", "Station": "background_station",
    "Studio": "background_studio", "Garden": "background_garden", "Square": "background_square", "Shelter": "background_shelter",
}


def r2(v):
    v = round(v, 3)
    return int(v) if v == int(v) else v


# --- skeleton building ------------------------------------------------------------

class Skel:
    def __init__(self, name):
        self.name = name
        self.bones = [{"name": "root"}]
        self.slots = []
        self.skins = {"default": {}}
        self.events = {}
        self.animations = {}

    def bone(self, name, parent, x=0, y=0, rotation=0, scale=None):
        b = {"name": name, "parent": parent}
        if x:
            b["x"] = r2(x)
        if y:
            b["y"] = r2(y)
        if rotation:
            b["rotation"] = r2(rotation)
        if scale is not None and scale != 1:
            b["scale"] = r2(scale)
        self.bones.append(b)

    def slot(self, name, bone, attachment=""):
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        self.slots.append(s)

    def region(self, skin, slot, attachment, picture, pivot, x=0, y=0, rotation=0, scale=None):
        reg = {"picture": picture, "pivot": [r2(pivot[0]), r2(pivot[1])]}
        if x:
            reg["x"] = r2(x)
        if y:
            reg["y"] = r2(y)
        if rotation:
            reg["rotation"] = r2(rotation)
        if scale is not None:
            reg["scale"] = r2(scale)
        self.skins.setdefault(skin, {}).setdefault(slot, {})[attachment] = reg

    def write(self):
        doc = {"skeleton": {"name": self.name, "units": "picture pixels, y up, origin at the centre of the screen",
                            "generator": "tools/story/make_story.py"},
               "bones": self.bones, "slots": self.slots, "skins": self.skins,
               "events": {k: self.events[k] for k in sorted(self.events)},
               "animations": {k: self.animations[k] for k in sorted(self.animations)}}
        path = os.path.join(ASSETS, "Skeletons", self.name + ".json")
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


PERSON_SLOTS_BACK = ["upper_leg_l", "lower_leg_l", "upper_leg_r", "lower_leg_r", "torso", "head", "eyes", "mouth"]
PERSON_SLOTS_FRONT = ["upper_arm_l", "lower_arm_l", "hold_l", "hand_l", "upper_arm_r", "lower_arm_r", "hold_r", "hand_r"]
PARTS = {p.name: p for p in C.person("girl")}
PROPS = C.prop_pivots()


def add_person(sk, pf, x, folder, acc=None, hat_skins=None, outfit_folder=None):
    """A person of the girl/boy frame at stage x with its props; bones and slots prefixed pf."""
    sk.bone(pf + "base", "root", x, FLOOR_Y)
    for bone, part, parent, (ox, oy), rot in C.PERSON_RIG:
        sk.bone(pf + bone, pf + (parent or "base"), ox, -oy if parent else 290, -rot)
    sk.bone(pf + "item", pf + "torso", 0, 170)
    sk.bone(pf + "seat", pf + "base", 0, 150)
    sk.bone(pf + "ground", pf + "base", 190, 0)
    sk.bone(pf + "fx", pf + "base", 150, 880)
    sk.bone(pf + "fx2", pf + "base", -170, 820)
    sk.slot(pf + "seat", pf + "seat")
    for s in PERSON_SLOTS_BACK:
        bone = s
        part = {"eyes": "eyes_open", "mouth": "mouth_smile"}.get(s, s)
        sk.slot(pf + s, pf + bone, part)
    sk.slot(pf + "acc", pf + "head", "acc" if acc else "")
    sk.slot(pf + "hat", pf + "head")
    sk.slot(pf + "item", pf + "item")
    for s in PERSON_SLOTS_FRONT:
        bone = {"hold_l": "hand_l", "hold_r": "hand_r"}.get(s, s)
        sk.slot(pf + s, pf + bone, "" if s.startswith("hold") else s)
    sk.slot(pf + "ground", pf + "ground")
    sk.slot(pf + "fx", pf + "fx")
    sk.slot(pf + "fx2", pf + "fx2")
    for p in C.person("girl"):
        slot = {"eyes_open": "eyes", "eyes_closed": "eyes", "eyes_happy": "eyes"}.get(p.name, p.name)
        if p.name.startswith("mouth_"):
            slot = "mouth"
        sk.region("default", pf + slot, p.name, "Image/characters/%s/%s" % (folder, p.name), p.pivot)
    if outfit_folder:
        for part in ("torso", "upper_arm_l", "lower_arm_l", "hand_l", "upper_arm_r", "lower_arm_r", "hand_r",
                     "upper_leg_l", "lower_leg_l", "upper_leg_r", "lower_leg_r"):
            sk.region("default", pf + part, part, "Image/characters/outfits/%s/%s" % (outfit_folder, part), PARTS[part].pivot)
    if acc:
        sk.region("default", pf + "acc", "acc", "Image/characters/%s/acc" % folder, C.ACC_PIVOT)
    for prop, slot in (("box", "item"), ("book", "item"), ("gift", "item"), ("notepad", "hold_l"),
                       ("phone", "hold_r"), ("pan", "hold_r"), ("roller", "hold_r"), ("shovel", "hold_r"), ("pencil", "hold_r"),
                       ("gift", "hold_r"), ("ball", "hold_r"), ("stool", "seat"), ("dirt", "ground"), ("splash", "ground"),
                       ("zzz", "fx"), ("hearts", "fx"), ("notes", "fx"), ("thought", "fx"), ("bulb", "fx"), ("exclaim", "fx"),
                       ("confetti", "fx"), ("sweat", "fx2"), ("steam", "fx2"), ("notes", "fx2"), ("confetti", "fx2"), ("hearts", "fx2")):
        w, h, pivot = PROPS[prop]
        # Hand-held props hang below the hand; these turn them to point along the forearm's grip.
        rot = {"phone": 180, "roller": 180, "shovel": 180, "pencil": 180, "pan": -90}.get(prop, 0) if slot == "hold_r" else 0
        yo = {"hold_r": -52, "hold_l": -40}.get(slot, 0)
        if prop == "gift" and slot == "hold_r":
            rot, yo = 0, -150
        if prop == "ball" and slot == "hold_r":
            yo = -60
        if prop == "notepad":
            rot, yo = 180, -60
        sk.region("default", pf + slot, prop, "Image/characters/props/" + prop, pivot, 0, yo, rot)


def add_dog(sk, pf, x, scale=1.35):
    sk.bone(pf + "base", "root", x, FLOOR_Y, 0, scale)
    for bone, part, parent, (ox, oy), rot in C.CAT_RIG:
        sk.bone(pf + bone, pf + (parent or "base"), ox, -oy if parent else 190, -rot)
    sk.bone(pf + "fx", pf + "base", 120, 430)
    sk.bone(pf + "item", pf + "head", 118, 22)
    parts = {p.name: p for p in C.dog()}
    for bone in C.CAT_ORDER:
        part = [b for b in C.CAT_RIG if b[0] == bone][0][1]
        sk.slot(pf + bone, pf + bone, part)
        if bone not in ("eyes", "mouth"):
            sk.region("default", pf + bone, part, "Image/characters/dog/" + part, parts[part].pivot)
    for e in ("eyes_open", "eyes_closed"):
        sk.region("default", pf + "eyes", e, "Image/characters/dog/" + e, parts[e].pivot)
    for m in ("mouth_smile", "mouth_open"):
        sk.region("default", pf + "mouth", m, "Image/characters/dog/" + m, parts[m].pivot)
    sk.slot(pf + "item", pf + "item")
    w, h, pivot = PROPS["ball"]
    sk.region("default", pf + "item", "ball", "Image/characters/props/ball", pivot)
    sk.slot(pf + "fx", pf + "fx")
    for prop in ("zzz", "hearts", "exclaim", "notes"):
        w, h, pivot = PROPS[prop]
        sk.region("default", pf + "fx", prop, "Image/characters/props/" + prop, pivot)


def hero_skins(sk, pf=""):
    for skin, o in C.OUTFITS.items():
        sk.skins.setdefault(skin, {})
        if o is None:
            # The girl's own clothes are the default attachments; the skin names nothing.
            sk.skins[skin] = {}
            continue
        for part in ("torso", "upper_arm_l", "lower_arm_l", "hand_l", "upper_arm_r", "lower_arm_r", "hand_r",
                     "upper_leg_l", "lower_leg_l", "upper_leg_r", "lower_leg_r"):
            sk.region(skin, pf + part, part, "Image/characters/outfits/%s/%s" % (skin, part), PARTS[part].pivot)
        if o.get("hat"):
            sk.region(skin, pf + "hat", "hat", "Image/characters/outfits/%s/hat" % skin, C.ACC_PIVOT)


# --- animation building -----------------------------------------------------------

EASE = "InOutSine"


class Anim:
    """Per-channel keys: "bone" rotation, "bone.x"/"bone.y" translation, "bone.s" scale (or
    "bone.sx"/"bone.sy"), "@slot" attachment (stepped), "%slot" alpha; events by time."""

    REST = {"": 0.0, ".x": 0.0, ".y": 0.0, ".s": 1.0, ".sx": 1.0, ".sy": 1.0}

    def __init__(self, duration):
        self.duration = duration
        self.ch = {}
        self.att = {}
        self.alpha = {}
        self.events = []

    @staticmethod
    def kind(ch):
        for suffix in (".sx", ".sy", ".s", ".x", ".y"):
            if ch.endswith(suffix):
                return ch[: -len(suffix)], suffix
        return ch, ""

    def value(self, ch, t=None):
        keys = self.ch.get(ch)
        if not keys:
            return self.REST[self.kind(ch)[1]]
        if t is None:
            return keys[-1][1]
        before = [k for k in keys if k[0] <= t + 1e-9]
        return before[-1][1] if before else keys[0][1]

    def key(self, t, changes, ease=EASE):
        for ch, v in changes.items():
            if ch.startswith("@"):
                self.att.setdefault(ch[1:], []).append((t, v))
                continue
            if ch.startswith("%"):
                self.alpha.setdefault(ch[1:], []).append((t, v, ease))
                continue
            keys = self.ch.setdefault(ch, [])
            if not keys and t > 0:
                keys.append((0.0, self.REST[self.kind(ch)[1]], EASE))
            keys.append((t, v, ease))
            keys.sort(key=lambda k: k[0])
        return self

    def hold(self, t, *channels):
        for ch in channels:
            self.key(t, {ch: self.value(ch, t)})
        return self

    def ev(self, t, name, string=None):
        self.events.append((t, name, string))
        return self

    def data(self):
        bones = {}
        for ch in sorted(self.ch):
            bone, suffix = self.kind(ch)
            bones.setdefault(bone, {})
        for bone in sorted(bones):
            tl = {}
            rot = self.ch.get(bone)
            if rot:
                tl["rotate"] = [self._k(t, {"angle": r2(v)}, e) for t, v, e in rot]
            for name, sx, sy in (("translate", ".x", ".y"),):
                xs, ys = self.ch.get(bone + sx, []), self.ch.get(bone + sy, [])
                if xs or ys:
                    times = sorted({k[0] for k in xs} | {k[0] for k in ys})
                    eases = {k[0]: k[2] for k in xs + ys}
                    tl["translate"] = [self._k(t, {"x": r2(self._at(xs, t, 0)), "y": r2(self._at(ys, t, 0))}, eases[t]) for t in times]
            ss, sxs, sys_ = self.ch.get(bone + ".s", []), self.ch.get(bone + ".sx", []), self.ch.get(bone + ".sy", [])
            if ss or sxs or sys_:
                times = sorted({k[0] for k in ss + sxs + sys_})
                eases = {k[0]: k[2] for k in ss + sxs + sys_}
                tl["scale"] = [self._k(t, {"x": r2(self._at(ss, t, 1) * self._at(sxs, t, 1)), "y": r2(self._at(ss, t, 1) * self._at(sys_, t, 1))}, eases[t]) for t in times]
            bones[bone] = tl
        # A clip lasts at least until its last key, so no key is cut off.
        last = max([k[0] for keys in self.ch.values() for k in keys] + [k[0] for keys in self.att.values() for k in keys] +
                   [k[0] for keys in self.alpha.values() for k in keys] + [e[0] for e in self.events] + [0])
        out = {"duration": r2(max(self.duration, last))}
        if bones:
            out["bones"] = bones
        slots = {}
        for slot in sorted(self.att):
            keys = sorted(self.att[slot], key=lambda k: k[0])
            slots.setdefault(slot, {})["attachment"] = [{"t": r2(t), "name": n} for t, n in keys]
        for slot in sorted(self.alpha):
            keys = sorted(self.alpha[slot], key=lambda k: k[0])
            slots.setdefault(slot, {})["color"] = [self._k(t, {"color": "#ffffff%02x" % int(round(a * 255))}, e) for t, a, e in keys]
        if slots:
            out["slots"] = slots
        if self.events:
            out["events"] = []
            for t, n, s in sorted(self.events, key=lambda e: (e[0], e[1])):
                e = {"t": r2(t), "name": n}
                if s is not None:
                    e["string"] = s
                out["events"].append(e)
        return out

    @staticmethod
    def _k(t, values, ease):
        k = {"t": r2(t)}
        k.update(values)
        if ease != "Linear":
            k["ease"] = ease
        return k

    @staticmethod
    def _at(keys, t, rest):
        """The value of a channel at one of its own or another channel's key times."""
        if not keys:
            return rest
        if t <= keys[0][0]:
            return keys[0][1]
        for (t0, v0, e), (t1, v1, _) in zip(keys, keys[1:]):
            if t0 <= t <= t1:
                if t1 == t0:
                    return v1
                u = (t - t0) / (t1 - t0)
                if e == "InOutSine":
                    u = -(math.cos(math.pi * u) - 1) / 2
                elif e == "stepped":
                    u = 0
                return v0 + (v1 - v0) * u
        return keys[-1][1]


# --- a person's motions (pf: the figure's prefix) -----------------------------------

def blink(a, t, pf="", back="eyes_open"):
    a.key(t, {"@%seyes" % pf: "eyes_closed"}).key(t + 0.12, {"@%seyes" % pf: back})


def face(a, t, pf="", eyes=None, mouth=None):
    if eyes:
        a.key(t, {"@%seyes" % pf: eyes})
    if mouth:
        a.key(t, {"@%smouth" % pf: mouth})


def talk(a, t0, t1, pf="", end="mouth_smile"):
    shapes = ["mouth_open", "mouth_flat", "mouth_o", "mouth_flat", "mouth_open", "mouth_smile"]
    t, i = t0, 0
    while t < t1:
        a.key(t, {"@%smouth" % pf: shapes[i % len(shapes)]})
        t += 0.14
        i += 1
    a.key(t1, {"@%smouth" % pf: end})


def breathe(a, t0, t1, pf="", period=2.4):
    t = t0
    while t + period <= t1 + 1e-9:
        a.key(t, {pf + "torso.sy": 1.0}).key(t + period / 2, {pf + "torso.sy": 1.025}).key(t + period, {pf + "torso.sy": 1.0})
        t += period


def arms(a, t, pf="", l=None, r=None, ll=None, lr=None, ease=EASE):
    ch = {}
    if l is not None:
        ch[pf + "upper_arm_l"] = l
    if r is not None:
        ch[pf + "upper_arm_r"] = r
    if ll is not None:
        ch[pf + "lower_arm_l"] = ll
    if lr is not None:
        ch[pf + "lower_arm_r"] = lr
    a.key(t, ch, ease)


def rest_arms(a, t, pf=""):
    arms(a, t, pf, 0, 0, 0, 0)


def wave(a, t0, t1, pf="", side="r"):
    s = 1 if side == "r" else -1
    up = pf + "upper_arm_" + side
    lo = pf + "lower_arm_" + side
    a.key(t0, {up: a.value(up, t0), lo: a.value(lo, t0)})
    a.key(t0 + 0.3, {up: 125 * s, lo: 25 * s}, "OutBack")
    t, k = t0 + 0.45, 0
    while t < t1 - 0.3:
        a.key(t, {lo: (-15 if k % 2 == 0 else 25) * s})
        t += 0.16
        k += 1
    a.key(t1 - 0.3, {lo: 20 * s, up: 120 * s})
    a.key(t1, {up: 0, lo: 0})


def hop(a, t, pf="", height=60, dur=0.4):
    a.key(t, {pf + "base.y": a.value(pf + "base.y", t), pf + "base.sy": 1.0})
    a.key(t + dur * 0.25, {pf + "base.y": 0, pf + "base.sy": 0.92}, "OutQuad")
    a.key(t + dur * 0.6, {pf + "base.y": height, pf + "base.sy": 1.05}, "InQuad")
    a.key(t + dur, {pf + "base.y": 0, pf + "base.sy": 1.0}, "OutQuad")


def cheer(a, t0, pf="", hold=0.8):
    arms(a, t0, pf, a.value(pf + "upper_arm_l", t0), a.value(pf + "upper_arm_r", t0), a.value(pf + "lower_arm_l", t0), a.value(pf + "lower_arm_r", t0))
    arms(a, t0 + 0.15, pf, 20, -20, 0, 0, "OutBack")
    arms(a, t0 + 0.4, pf, -140, 140, -20, 20)
    face(a, t0 + 0.15, pf, "eyes_happy", "mouth_open")
    hop(a, t0 + 0.1, pf, 110, 0.6)
    arms(a, t0 + 0.7 + hold * 0.5, pf, -125, 125, -35, 35)
    arms(a, t0 + 0.7 + hold, pf, -140, 140, -15, 15)
    a.ev(t0 + 0.15, "whoosch")


def clap(a, t0, n, pf=""):
    t = t0
    arms(a, t, pf, a.value(pf + "upper_arm_l", t), a.value(pf + "upper_arm_r", t), a.value(pf + "lower_arm_l", t), a.value(pf + "lower_arm_r", t))
    for i in range(n):
        arms(a, t + 0.12, pf, 40, -40, 95, -95, "OutQuad")
        arms(a, t + 0.24, pf, 28, -28, 120, -120, "InQuad")
        a.ev(t + 0.24, "blip")
        t += 0.3
    return t


def laugh(a, t0, t1, pf=""):
    face(a, t0, pf, "eyes_happy", "mouth_open")
    a.key(t0, {pf + "torso": a.value(pf + "torso", t0), pf + "head": a.value(pf + "head", t0)})
    arms(a, t0 + 0.2, pf, 30, -30, 70, -70)
    t, k = t0 + 0.2, 0
    while t < t1:
        a.key(t, {pf + "torso": 4 if k % 2 else -4, pf + "head": 8 if k % 2 else -6, pf + "torso.y": 0 if k % 2 else 10})
        t += 0.18
        k += 1
    a.key(t1, {pf + "torso": 0, pf + "head": 0, pf + "torso.y": 0})


def walk_in(a, t0, t1, pf="", dx=-500, sound="footsteps_room"):
    """Walks from dx to the place the figure stands (x offset 0)."""
    a.key(t0, {pf + "base.x": dx}, "Linear").key(t1, {pf + "base.x": 0}, "OutQuad")
    t, k = t0, 0
    while t < t1 - 0.2:
        s = 1 if k % 2 == 0 else -1
        a.key(t, {pf + "torso.y": 0, pf + "upper_leg_l": -3 * s, pf + "upper_leg_r": 3 * s,
                  pf + "upper_arm_l": 14 * s, pf + "upper_arm_r": 14 * s})
        a.key(t + 0.2, {pf + "torso.y": 12, pf + "lower_leg_l": -18 if s > 0 else 0, pf + "lower_leg_r": 18 if s < 0 else 0})
        t += 0.4
        k += 1
    a.key(t1, {pf + "torso.y": 0, pf + "upper_leg_l": 0, pf + "upper_leg_r": 0, pf + "lower_leg_l": 0, pf + "lower_leg_r": 0,
               pf + "upper_arm_l": 0, pf + "upper_arm_r": 0})
    a.ev(t0, "walk_on").ev(t1 - 0.1, "walk_off")
    if sound:
        a.ev(t0 + 0.05, sound)


def sit_down(a, t, pf="", dur=0.5):
    a.key(t, {"@%sseat" % pf: "stool"})
    a.key(t, {pf + "torso.y": a.value(pf + "torso.y", t), pf + "upper_leg_l.sy": 1, pf + "upper_leg_r.sy": 1,
              pf + "upper_leg_l": a.value(pf + "upper_leg_l", t), pf + "upper_leg_r": a.value(pf + "upper_leg_r", t)})
    a.key(t + dur, {pf + "torso.y": -120, pf + "upper_leg_l.sy": 0.38, pf + "upper_leg_r.sy": 0.38,
                    pf + "upper_leg_l": -8, pf + "upper_leg_r": 8}, "OutQuad")


def stand_up(a, t, pf="", dur=0.45):
    a.hold(t, pf + "torso.y", pf + "upper_leg_l.sy", pf + "upper_leg_r.sy", pf + "upper_leg_l", pf + "upper_leg_r")
    a.key(t + dur, {pf + "torso.y": 0, pf + "upper_leg_l.sy": 1, pf + "upper_leg_r.sy": 1, pf + "upper_leg_l": 0, pf + "upper_leg_r": 0}, "OutBack")


def fx(a, t0, t1, name, pf="", slot="fx", rise=60, pop=True):
    ch = pf + slot
    a.key(t0, {"@" + ch: name, ch + ".s": 0.2 if pop else 1, ch + ".y": 0, "%" + ch: 1.0})
    a.key(t0 + 0.25, {ch + ".s": 1.0}, "OutBack")
    a.key(t1 - 0.25, {ch + ".y": rise, "%" + ch: 1.0})
    a.key(t1, {"%" + ch: 0.0, ch + ".y": rise * 1.2})
    a.key(t1 + 0.01, {"@" + ch: ""})


def line(a, t, text, extra_sound=None):
    """The level's line (the director says it) and, on the tutorial levels, the closing line."""
    a.ev(t, "say", text).ev(t + 0.001, "showdialog", text)
    if extra_sound:
        a.ev(t, extra_sound)


# --- the Hero's states ---------------------------------------------------------------

def hero_state(name, pf=""):
    a = Anim(4.2)
    p = pf
    face(a, 0, p, "eyes_open", "mouth_smile")
    if name == "wave":
        a.duration = 3.6
        wave(a, 0.2, 2.4, p)
        face(a, 0.2, p, "eyes_happy", "mouth_open")
        talk(a, 0.6, 1.8, p)
        face(a, 2.4, p, "eyes_open", "mouth_smile")
        blink(a, 3.0, p)
        line(a, 0.3, "Hello there!", "popup")
    elif name == "walk":
        a.duration = 4.0
        walk_in(a, 0, 2.4, p, -520, "footsteps_road")
        face(a, 2.4, p, "eyes_happy", "mouth_open")
        arms(a, 2.6, p, -30, 40, -20, 60)
        arms(a, 3.6, p, 0, 0, 0, 0)
        line(a, 0.3, "What a nice walk!")
    elif name == "cheer":
        a.duration = 3.6
        cheer(a, 0.2, p, 1.2)
        hop(a, 1.4, p, 70, 0.45)
        arms(a, 3.2, p, 0, 0, 0, 0)
        face(a, 3.2, p, "eyes_happy", "mouth_smile")
        line(a, 0.3, "Hooray!", "laugh")
    elif name == "think":
        a.duration = 4.2
        arms(a, 0.3, p, 0, -40, 0, -120)
        a.key(0.3, {p + "head": 0}).key(0.8, {p + "head": 8})
        face(a, 0.4, p, "eyes_open", "mouth_flat")
        fx(a, 0.6, 2.6, "thought", p)
        fx(a, 2.6, 3.8, "bulb", p, rise=30)
        face(a, 2.6, p, "eyes_happy", "mouth_open")
        a.key(2.6, {p + "head": 8}).key(2.9, {p + "head": -4})
        arms(a, 2.7, p, 0, 130, 0, 40, "OutBack")
        arms(a, 3.8, p, 0, 0, 0, 0)
        a.ev(0.6, "hmm").ev(2.6, "popup1")
        line(a, 0.5, "Hmm, let me think.")
    elif name == "carry_box":
        a.duration = 4.0
        a.key(0, {"@" + p + "item": "box"})
        arms(a, 0, p, 32, -32, 40, -40)
        walk_in(a, 0, 2.2, p, -480, "footsteps_room")
        arms(a, 0.01, p, 32, -32, 40, -40)
        arms(a, 2.2, p, 32, -32, 40, -40)
        a.key(2.2, {p + "torso.y": 0}).key(2.5, {p + "torso.y": -30}).key(2.8, {p + "torso.y": 0})
        face(a, 2.5, p, "eyes_closed", "mouth_o")
        face(a, 2.9, p, "eyes_happy", "mouth_open")
        fx(a, 2.5, 3.4, "sweat", p, "fx2", 20, False)
        line(a, 0.3, "This box is heavy!", "cloth")
    elif name == "cook":
        a.duration = 4.4
        a.key(0, {"@" + p + "hold_r": "pan"})
        arms(a, 0, p, 0, 30, 0, 70)
        t = 0.4
        while t < 3.4:
            arms(a, t, p, None, 34, None, 80)
            arms(a, t + 0.15, p, None, 26, None, 58, "OutQuad")
            t += 0.5
        arms(a, 0.4, p, -20, None, -40, None)
        fx(a, 0.6, 3.6, "steam", p, "fx2", 40, False)
        face(a, 1.2, p, "eyes_happy", "mouth_open")
        face(a, 2.4, p, "eyes_open", "mouth_smile")
        a.ev(0.3, "noodle").ev(1.4, "popup2")
        line(a, 0.4, "Something smells good!")
    elif name == "read":
        a.duration = 4.2
        a.key(0, {"@" + p + "item": "book"})
        arms(a, 0, p, 28, -28, 60, -60)
        a.key(0, {p + "head": 0}).key(0.5, {p + "head": -6, p + "eyes.y": -8})
        blink(a, 1.6, p)
        a.key(2.4, {p + "head": -6}).key(2.8, {p + "head": 6})
        face(a, 2.8, p, "eyes_happy", "mouth_open")
        a.key(3.6, {p + "head": 0, p + "eyes.y": 0})
        a.ev(0.3, "cloth_flap").ev(1.8, "cloth_flap")
        line(a, 0.4, "What a good book!")
    elif name == "dance":
        a.duration = 4.4
        t, k = 0.2, 0
        fx(a, 0.3, 3.8, "notes", p, rise=50)
        face(a, 0.2, p, "eyes_happy", "mouth_open")
        while t < 3.8:
            s = 1 if k % 2 == 0 else -1
            a.key(t, {p + "torso": 8 * s, p + "head": -10 * s, p + "base.x": 30 * s, p + "torso.y": 0,
                      p + "upper_arm_l": -100 if s > 0 else -40, p + "upper_arm_r": 40 if s > 0 else 100,
                      p + "lower_arm_l": -40, p + "lower_arm_r": 40,
                      p + "upper_leg_l": -10 * s, p + "upper_leg_r": -10 * s})
            a.key(t + 0.25, {p + "torso.y": -16})
            t += 0.5
            k += 1
        a.key(3.9, {p + "torso": 0, p + "head": 0, p + "base.x": 0, p + "torso.y": 0, p + "upper_leg_l": 0, p + "upper_leg_r": 0})
        rest_arms(a, 3.9, p)
        a.ev(0.2, "hum").ev(2.2, "whistling_on").ev(3.8, "whistling_off")
        line(a, 0.3, "Let's dance!")
    elif name == "sleep":
        a.duration = 4.6
        sit_down(a, 0, p, 0.01)
        arms(a, 0, p, 20, -20, 50, -50)
        face(a, 0, p, "eyes_closed", "mouth_flat")
        t = 0.2
        while t < 4.2:
            a.key(t, {p + "head": 14, p + "torso.sy": 1.0}).key(t + 0.9, {p + "head": 8, p + "torso.sy": 1.03})
            t += 1.8
        fx(a, 0.5, 2.4, "zzz", p, rise=80)
        fx(a, 2.4, 4.3, "zzz", p, rise=80)
        a.ev(0.5, "sleep").ev(2.4, "sleep")
        line(a, 0.3, "Zzz... sweet dreams.")
    elif name == "wakeup":
        a.duration = 4.2
        sit_down(a, 0, p, 0.01)
        arms(a, 0, p, 20, -20, 50, -50)
        face(a, 0, p, "eyes_closed", "mouth_flat")
        a.key(0, {p + "head": 14}).key(0.8, {p + "head": 14})
        fx(a, 0.2, 1.1, "exclaim", p, rise=20)
        a.ev(0.2, "alarm_clock")
        face(a, 0.9, p, "eyes_open", "mouth_o")
        a.key(1.1, {p + "head": 0})
        arms(a, 1.2, p, -160, 160, -20, 20)
        a.key(1.2, {p + "torso.sy": 1.0}).key(1.7, {p + "torso.sy": 1.06})
        face(a, 1.3, p, "eyes_closed", "mouth_open")
        a.ev(1.3, "yawn")
        stand_up(a, 2.4, p)
        face(a, 2.5, p, "eyes_happy", "mouth_smile")
        a.key(2.6, {p + "torso.sy": 1.0})
        rest_arms(a, 2.8, p)
        a.key(2.9, {"@" + p + "seat": ""})
        line(a, 1.0, "Good morning!")
    elif name == "phone":
        a.duration = 4.2
        a.key(0, {"@" + p + "hold_r": "phone"})
        arms(a, 0, p, 0, 0, 0, 0)
        arms(a, 0.4, p, None, 30, None, 150, "OutBack")
        a.key(0.4, {p + "head": 0}).key(0.7, {p + "head": -8})
        talk(a, 0.8, 3.2, p)
        arms(a, 1.0, p, -20, None, -60, None)
        arms(a, 1.8, p, -40, None, -90, None)
        arms(a, 2.6, p, -20, None, -60, None)
        face(a, 1.0, p, "eyes_happy")
        blink(a, 2.2, p, "eyes_happy")
        arms(a, 3.5, p, 0, 0, 0, 0)
        a.ev(0.2, "blip")
        line(a, 0.6, "Hello? Yes, it's me!")
    elif name == "paint":
        a.duration = 4.2
        a.key(0, {"@" + p + "hold_r": "roller"})
        arms(a, 0, p, 0, 60, 0, 40)
        t = 0.3
        while t < 3.3:
            arms(a, t, p, None, 130, None, 20)
            arms(a, t + 0.4, p, None, 60, None, 50)
            t += 0.8
        a.key(0.3, {"@" + p + "ground": "splash", p + "ground.s": 0.2, p + "ground.y": 420, p + "ground.x": 60})
        a.key(3.2, {p + "ground.s": 1.6}, "Linear")
        face(a, 1.0, p, "eyes_happy", "mouth_open")
        a.ev(0.3, "board_draw_on").ev(3.3, "board_draw_off").ev(3.4, "finish_draw")
        line(a, 0.4, "A fresh new colour!")
    elif name == "dig":
        a.duration = 4.2
        a.key(0, {"@" + p + "hold_r": "shovel"})
        a.key(0, {"@" + p + "ground": "dirt", p + "ground.s": 0.3})
        t = 0.3
        arms(a, 0, p, -20, 20, -60, 40)
        while t < 3.2:
            arms(a, t, p, -30, 10, -70, 30)
            a.key(t, {p + "torso": -6, p + "torso.y": -30})
            arms(a, t + 0.35, p, -10, 60, -40, 70, "OutQuad")
            a.key(t + 0.35, {p + "torso": 4, p + "torso.y": 0})
            a.ev(t + 0.2, "footsteps_grass")
            t += 0.7
        a.key(3.3, {p + "ground.s": 1.0, p + "torso": 0, p + "torso.y": 0})
        face(a, 3.3, p, "eyes_happy", "mouth_open")
        fx(a, 2.0, 3.0, "sweat", p, "fx2", 20, False)
        line(a, 0.4, "Dig, dig, dig!")
    elif name == "jump":
        a.duration = 3.8
        face(a, 0.2, p, "eyes_happy", "mouth_open")
        for k, t in enumerate((0.3, 1.1, 1.9)):
            a.key(t, {p + "base.y": 0, p + "base.sy": 1.0})
            a.key(t + 0.15, {p + "base.sy": 0.88}, "OutQuad")
            a.key(t + 0.45, {p + "base.y": 170, p + "base.sy": 1.06}, "OutQuad")
            a.key(t + 0.75, {p + "base.y": 0, p + "base.sy": 1.0}, "InQuad")
            arms(a, t + 0.15, p, 30, -30, 20, -20)
            arms(a, t + 0.45, p, -150, 150, -10, 10, "OutBack")
            arms(a, t + 0.75, p, -40, 40, 0, 0)
            a.ev(t + 0.15, "swing")
        rest_arms(a, 3.0, p)
        line(a, 0.3, "Yippee!", "laugh2")
    elif name == "laugh":
        a.duration = 3.8
        laugh(a, 0.2, 3.2, p)
        rest_arms(a, 3.4, p)
        face(a, 3.4, p, "eyes_happy", "mouth_smile")
        line(a, 0.3, "Ha ha ha! That's so funny!", "laugh")
    elif name == "sit":
        a.duration = 4.0
        sit_down(a, 0.2, p)
        arms(a, 0.2, p, 0, 0, 0, 0)
        arms(a, 0.7, p, 20, -20, 50, -50)
        face(a, 0.8, p, "eyes_happy", "mouth_smile")
        a.key(1.0, {p + "head": 0}).key(1.8, {p + "head": 6}).key(2.8, {p + "head": -4}).key(3.6, {p + "head": 0})
        blink(a, 2.2, p, "eyes_happy")
        a.ev(0.6, "cloth")
        line(a, 0.4, "Ah, time for a little rest.")
    elif name == "write":
        a.duration = 4.2
        a.key(0, {"@" + p + "hold_l": "notepad", "@" + p + "hold_r": "pencil"})
        arms(a, 0, p, 30, -30, 100, -100)
        a.key(0, {p + "head": 0}).key(0.5, {p + "head": -5})
        t = 0.4
        while t < 3.2:
            arms(a, t, p, None, -26, None, -96)
            arms(a, t + 0.15, p, None, -34, None, -108)
            t += 0.3
        face(a, 0.4, p, "eyes_open", "mouth_flat")
        face(a, 3.2, p, "eyes_happy", "mouth_open")
        a.ev(0.4, "draw").ev(1.8, "draw").ev(3.2, "finish_draw")
        line(a, 0.5, "Let me write that down.")
    elif name == "clap":
        a.duration = 3.6
        face(a, 0.2, p, "eyes_happy", "mouth_open")
        end = clap(a, 0.2, 8, p)
        hop(a, 0.4, p, 40, 0.4)
        rest_arms(a, end + 0.3, p)
        line(a, 0.3, "Well done!")
    else:
        raise SystemExit("no motion written for the Hero's state %r" % name)
    return a


def hero_finale(pf="", partner=None):
    """The longer ending of a mini story's last level: a happy celebration with confetti."""
    a = Anim(3.4)
    fx(a, 0.1, 3.2, "confetti", pf, rise=-40)
    cheer(a, 0.2, pf, 1.0)
    hop(a, 1.3, pf, 90, 0.5)
    hop(a, 2.0, pf, 60, 0.45)
    arms(a, 3.0, pf, -30, 30, -20, 20)
    face(a, 3.0, pf, "eyes_happy", "mouth_smile")
    a.ev(0.2, "popup_show").ev(1.0, "laugh3")
    if partner is not None:
        cheer(a, 0.35, partner, 1.0)
        clap(a, 1.5, 4, partner)
        face(a, 1.4, partner, "eyes_happy", "mouth_open")
        arms(a, 3.0, partner, 0, 0, 0, 0)
    return a


def person_idle(pf="", partner=None, duration=2.4):
    a = Anim(duration)
    for p in [pf] + ([partner] if partner is not None else []):
        a.key(0, {p + "torso.sy": 1.0, p + "head": 0}).key(duration / 2, {p + "torso.sy": 1.02, p + "head": 2}).key(duration, {p + "torso.sy": 1.0, p + "head": 0})
        face(a, 0, p, "eyes_open", "mouth_smile")
        blink(a, duration * 0.6, p)
    return a


def rest(idle):
    """"Done" plays this: the idle loop that ends the story each pass."""
    idle.ev(0.05, "complete_animation")
    return idle


# --- the cast with the Hero beside them ----------------------------------------------

H = "hero_"


def cast_state(cast, name):
    """A cast member (unprefixed, on the left) acting with the Hero (prefix hero_, on the right)."""
    a = Anim(4.2)
    face(a, 0, "", "eyes_open", "mouth_smile")
    face(a, 0, H, "eyes_open", "mouth_smile")
    if name == "wave":
        a.duration = 3.8
        wave(a, 0.2, 2.4, "", "l")
        face(a, 0.2, "", "eyes_happy", "mouth_open")
        talk(a, 0.6, 1.8, "")
        wave(a, 0.8, 2.8, H, "r")
        face(a, 0.8, H, "eyes_happy", "mouth_open")
        face(a, 2.8, H, "eyes_open", "mouth_smile")
        blink(a, 3.2, "")
        line(a, 0.3, "Hi! Nice to see you!", "popup")
    elif name == "talk":
        a.duration = 4.2
        talk(a, 0.3, 2.6, "")
        arms(a, 0.3, "", -30, 0, -60, 0, "OutBack")
        arms(a, 1.2, "", -50, 0, -80, 0)
        arms(a, 2.0, "", -30, 0, -50, 0)
        arms(a, 2.8, "", 0, 0, 0, 0)
        a.key(0.3, {"head": 0}).key(0.8, {"head": -5}).key(1.6, {"head": 3}).key(2.6, {"head": 0})
        a.key(0.8, {H + "head": 0}).key(1.2, {H + "head": 6}).key(1.5, {H + "head": 0}).key(1.8, {H + "head": 6}).key(2.1, {H + "head": 0})
        face(a, 2.8, H, "eyes_happy", "mouth_open")
        talk(a, 2.9, 3.8, H)
        blink(a, 1.4, H)
        line(a, 0.3, "Let me tell you something.")
    elif name == "laugh":
        a.duration = 3.8
        laugh(a, 0.2, 3.0, "")
        laugh(a, 0.5, 3.2, H)
        rest_arms(a, 3.3, "")
        rest_arms(a, 3.4, H)
        face(a, 3.3, "", "eyes_happy", "mouth_smile")
        face(a, 3.4, H, "eyes_happy", "mouth_smile")
        line(a, 0.3, "Ha ha! You are so funny!", "laugh2")
    elif name == "dance":
        a.duration = 4.4
        fx(a, 0.3, 3.8, "notes", "", rise=50)
        for p, phase in (("", 0), (H, 1)):
            face(a, 0.2, p, "eyes_happy", "mouth_open")
            t, k = 0.2, phase
            while t < 3.8:
                s = 1 if k % 2 == 0 else -1
                a.key(t, {p + "torso": 8 * s, p + "head": -10 * s, p + "base.x": 24 * s, p + "torso.y": 0,
                          p + "upper_arm_l": -100 if s > 0 else -40, p + "upper_arm_r": 40 if s > 0 else 100,
                          p + "lower_arm_l": -40, p + "lower_arm_r": 40})
                a.key(t + 0.25, {p + "torso.y": -16})
                t += 0.5
                k += 1
            a.key(3.9, {p + "torso": 0, p + "head": 0, p + "base.x": 0, p + "torso.y": 0})
            rest_arms(a, 3.9, p)
        a.ev(0.2, "hum").ev(2.0, "whistling_on").ev(3.8, "whistling_off")
        line(a, 0.3, "Come on, let's dance!")
    elif name == "give_gift":
        a.duration = 4.4
        a.key(0, {"@hold_r": "gift"})
        arms(a, 0, "", 0, 10, 0, 60)
        arms(a, 0.6, "", None, 80, None, 30, "OutBack")
        a.key(0.6, {"base.x": 0}).key(1.2, {"base.x": 120})
        talk(a, 0.4, 1.6, "")
        arms(a, 1.2, H, -70, None, -30, None, "OutBack")
        a.key(1.6, {"@hold_r": "", "@" + H + "item": "gift"})
        arms(a, 1.6, "", None, 0, None, 0)
        arms(a, 1.6, H, 30, -30, 50, -50)
        a.key(1.6, {"base.x": 120}).key(2.2, {"base.x": 0})
        face(a, 1.7, H, "eyes_happy", "mouth_open")
        fx(a, 1.8, 3.4, "hearts", H, rise=60)
        hop(a, 2.0, H, 50, 0.4)
        a.ev(1.6, "popup1").ev(2.0, "kiss")
        line(a, 0.3, "This is for you!")
    elif name == "cheer":
        a.duration = 3.6
        cheer(a, 0.2, "", 1.2)
        cheer(a, 0.4, H, 1.0)
        arms(a, 3.1, "", 0, 0, 0, 0)
        arms(a, 3.2, H, 0, 0, 0, 0)
        line(a, 0.3, "Hooray! We did it!", "laugh3")
    elif name == "clap":
        a.duration = 3.6
        face(a, 0.2, "", "eyes_happy", "mouth_open")
        end = clap(a, 0.2, 8, "")
        rest_arms(a, end + 0.2, "")
        face(a, 0.6, H, "eyes_happy", "mouth_open")
        a.key(0.6, {H + "head": 0}).key(1.0, {H + "head": 8}).key(1.6, {H + "head": -4}).key(2.2, {H + "head": 0})
        line(a, 0.3, "Bravo! Well done!")
    elif name == "hug":
        a.duration = 4.2
        a.key(0.2, {"base.x": 0, H + "base.x": 0}).key(1.0, {"base.x": 150, H + "base.x": -150}, "OutQuad")
        arms(a, 0.2, "", 0, 0, 0, 0)
        arms(a, 0.2, H, 0, 0, 0, 0)
        arms(a, 0.9, "", -60, 70, -40, 80, "OutBack")
        arms(a, 0.9, H, -70, 60, -80, 40, "OutBack")
        face(a, 1.0, "", "eyes_closed", "mouth_smile")
        face(a, 1.0, H, "eyes_closed", "mouth_smile")
        a.key(1.0, {"torso": 0, H + "torso": 0}).key(1.6, {"torso": -6, H + "torso": 6}).key(2.2, {"torso": 4, H + "torso": -4}).key(2.8, {"torso": 0, H + "torso": 0})
        fx(a, 1.2, 3.0, "hearts", "", rise=70)
        a.key(2.8, {"base.x": 150, H + "base.x": -150}).key(3.4, {"base.x": 0, H + "base.x": 0}, "OutQuad")
        rest_arms(a, 3.2, "")
        rest_arms(a, 3.2, H)
        face(a, 3.2, "", "eyes_happy", "mouth_open")
        face(a, 3.2, H, "eyes_happy", "mouth_open")
        a.ev(1.0, "kiss")
        line(a, 0.3, "Come here, give me a hug!")
    elif name == "nod":
        a.duration = 3.8
        for t in (0.4, 0.9, 1.4):
            a.key(t, {"head": 0, "head.y": 0}).key(t + 0.22, {"head": 0, "head.y": -14}, "OutQuad").key(t + 0.45, {"head.y": 0})
        arms(a, 0.3, "", 0, -20, 0, -100)
        arms(a, 2.2, "", 0, 60, 0, 40, "OutBack")
        arms(a, 3.2, "", 0, 0, 0, 0)
        face(a, 0.4, "", "eyes_happy", "mouth_smile")
        face(a, 2.0, H, "eyes_happy", "mouth_open")
        hop(a, 2.2, H, 40, 0.4)
        a.ev(0.4, "hmm")
        line(a, 0.3, "Yes. Very good.")
    elif name == "handshake":
        a.duration = 4.2
        a.key(0.2, {"base.x": 0, H + "base.x": 0}).key(1.0, {"base.x": 110, H + "base.x": -110}, "OutQuad")
        arms(a, 0.8, "", 0, 72, 0, 24, "OutBack")
        arms(a, 0.8, H, -72, 0, -24, 0, "OutBack")
        for t in (1.2, 1.6, 2.0):
            arms(a, t, "", None, 60, None, 20)
            arms(a, t, H, -60, None, -20, None)
            arms(a, t + 0.2, "", None, 80, None, 30)
            arms(a, t + 0.2, H, -80, None, -30, None)
        face(a, 1.0, "", "eyes_happy", "mouth_open")
        face(a, 1.0, H, "eyes_happy", "mouth_open")
        talk(a, 1.1, 2.3, "")
        rest_arms(a, 2.8, "")
        rest_arms(a, 2.8, H)
        a.key(2.8, {"base.x": 110, H + "base.x": -110}).key(3.4, {"base.x": 0, H + "base.x": 0}, "OutQuad")
        a.ev(1.2, "cloth")
        line(a, 0.3, "Welcome to the team!")
    else:
        raise SystemExit("no motion written for the cast state %r" % name)
    return a


# --- Buddy the dog, with the Hero beside him -----------------------------------------

def dog_state(name):
    a = Anim(4.0)
    face(a, 0, "", "eyes_open", "mouth_smile")
    face(a, 0, H, "eyes_open", "mouth_smile")
    wag = lambda t0, t1, amp=30, step=0.12: _wag(a, t0, t1, amp, step)
    if name == "wag":
        wag(0.2, 3.6, 35, 0.1)
        a.key(0.2, {"body.y": 0}).key(0.5, {"body.y": 10}).key(0.8, {"body.y": 0}).key(1.1, {"body.y": 10}).key(1.4, {"body.y": 0})
        a.key(0.3, {"head": 0}).key(0.6, {"head": 10}).key(1.2, {"head": 0})
        arms(a, 0.8, H, None, 20, None, 110, "OutBack")
        face(a, 0.8, H, "eyes_happy", "mouth_open")
        fx(a, 1.0, 3.2, "hearts", "", rise=50)
        rest_arms(a, 3.2, H)
        a.ev(0.5, "smile")
        line(a, 0.3, "Look at that happy tail!")
    elif name == "bark":
        for t in (0.4, 1.2, 2.0):
            a.key(t, {"head": 0, "body": 0}).key(t + 0.12, {"head": 18, "body": 4}, "OutQuad").key(t + 0.4, {"head": 0, "body": 0})
            face(a, t + 0.1, "", None, "mouth_open")
            face(a, t + 0.4, "", None, "mouth_smile")
            a.ev(t + 0.1, "popup")
        fx(a, 0.4, 2.6, "exclaim", "", rise=30)
        wag(0.2, 3.4, 25, 0.14)
        face(a, 0.5, H, "eyes_open", "mouth_o")
        face(a, 2.2, H, "eyes_happy", "mouth_open")
        line(a, 0.3, "Woof! Woof!")
    elif name == "fetch":
        a.duration = 4.6
        a.key(0, {"@" + H + "hold_r": "ball"})
        arms(a, 0.2, H, None, 0, None, 0)
        arms(a, 0.5, H, None, 150, None, 20, "OutBack")
        a.key(0.6, {"@" + H + "hold_r": ""})
        arms(a, 1.0, H, None, 0, None, 0)
        a.ev(0.6, "whoosch")
        a.key(0.7, {"base.x": 0}, "InQuad").key(1.5, {"base.x": 700})
        a.key(0.7, {"base.sx": 1.0}, "stepped").key(1.6, {"base.sx": -1.0}, "stepped").key(2.8, {"base.sx": 1.0}, "stepped")
        a.key(1.6, {"@item": "ball"})
        a.key(1.7, {"base.x": 700}).key(2.7, {"base.x": 0}, "OutQuad")
        _run(a, 0.7, 2.7)
        wag(2.8, 4.2, 35, 0.1)
        face(a, 2.8, H, "eyes_happy", "mouth_open")
        arms(a, 3.0, H, -40, 40, -60, 60)
        rest_arms(a, 4.0, H)
        a.ev(2.9, "laugh")
        line(a, 0.3, "Fetch the ball, Buddy!")
    elif name == "nap":
        a.duration = 4.6
        a.key(0, {"body.y": 0, "head": 0}).key(0.6, {"body.y": -70, "head": -14}, "OutQuad")
        for leg in ("leg_front_near_upper", "leg_front_far_upper", "leg_back_near_upper", "leg_back_far_upper"):
            a.key(0, {leg: 0}).key(0.6, {leg: 70 if "front" in leg else -70}, "OutQuad")
        face(a, 0.6, "", "eyes_closed", "mouth_smile")
        t = 0.8
        while t < 4.2:
            a.key(t, {"body.sy": 1.0}).key(t + 0.8, {"body.sy": 1.05})
            t += 1.6
        fx(a, 0.9, 2.6, "zzz", "", rise=60)
        fx(a, 2.6, 4.3, "zzz", "", rise=60)
        face(a, 0.8, H, "eyes_happy", "mouth_smile")
        a.key(0.8, {H + "head": 0}).key(1.4, {H + "head": 10})
        a.ev(0.9, "sleep").ev(2.6, "sleep")
        line(a, 0.3, "Shh... Buddy is taking a nap.")
    elif name == "jump":
        for t in (0.3, 1.1, 1.9):
            a.key(t, {"base.y": 0, "body": 0}).key(t + 0.35, {"base.y": 190, "body": 16}, "OutQuad").key(t + 0.7, {"base.y": 0, "body": 0}, "InQuad")
            a.ev(t + 0.1, "swing")
        wag(0.2, 3.4, 30, 0.12)
        face(a, 0.3, "", None, "mouth_open")
        face(a, 2.8, "", None, "mouth_smile")
        face(a, 0.5, H, "eyes_happy", "mouth_open")
        laugh(a, 0.6, 2.6, H)
        rest_arms(a, 2.8, H)
        line(a, 0.3, "Up, up, up! Good jump!")
    elif name == "roll":
        a.duration = 4.0
        # Turning on through 720 degrees: a whole turn looks the same as none.
        a.key(0.3, {"body": 0, "body.y": 0}).key(0.8, {"body.y": 60}).key(1.3, {"body": 360, "body.y": 0})
        a.key(1.6, {"body": 360, "body.y": 0}).key(2.1, {"body.y": 60}).key(2.6, {"body": 720, "body.y": 0})
        wag(2.6, 3.8, 30, 0.12)
        face(a, 0.3, "", "eyes_closed", "mouth_open")
        face(a, 2.7, "", "eyes_open", "mouth_smile")
        face(a, 0.6, H, "eyes_happy", "mouth_open")
        clap(a, 1.0, 5, H)
        rest_arms(a, 2.8, H)
        a.ev(0.3, "whoosch").ev(1.6, "whoosch").ev(2.8, "laugh")
        line(a, 0.3, "Roll over! What a clever dog!")
    else:
        raise SystemExit("no motion written for the Pet's state %r" % name)
    return a


def _wag(a, t0, t1, amp, step):
    t, k = t0, 0
    while t < t1:
        a.key(t, {"tail_1": amp if k % 2 == 0 else -amp * 0.6, "tail_2": amp * 0.5 if k % 2 == 0 else -amp * 0.4})
        t += step
        k += 1
    a.key(t1, {"tail_1": 0, "tail_2": 0})


def _run(a, t0, t1):
    t, k = t0, 0
    legs = ("leg_front_near_upper", "leg_front_far_upper", "leg_back_near_upper", "leg_back_far_upper")
    while t < t1:
        s = 1 if k % 2 == 0 else -1
        a.key(t, {legs[0]: 30 * s, legs[1]: -30 * s, legs[2]: -30 * s, legs[3]: 30 * s, "body.y": 0 if s > 0 else 16})
        t += 0.15
        k += 1
    a.key(t1, {legs[0]: 0, legs[1]: 0, legs[2]: 0, legs[3]: 0, "body.y": 0})


def dog_idle(duration=2.4):
    a = Anim(duration)
    a.key(0, {"tail_1": -6, "head": 0, "body.sy": 1.0}).key(duration / 2, {"tail_1": 8, "head": 3, "body.sy": 1.02}).key(duration, {"tail_1": -6, "head": 0, "body.sy": 1.0})
    face(a, 0, "", "eyes_open", "mouth_smile")
    blink(a, duration * 0.5, "")
    return a


def dog_finale():
    a = Anim(3.4)
    _wag(a, 0.1, 3.2, 35, 0.1)
    for t in (0.3, 1.1, 1.9):
        a.key(t, {"base.y": 0}).key(t + 0.35, {"base.y": 150}, "OutQuad").key(t + 0.7, {"base.y": 0}, "InQuad")
    fx(a, 0.2, 3.0, "hearts", "", rise=60)
    face(a, 0.2, "", None, "mouth_open")
    cheer(a, 0.2, H, 1.2)
    fx(a, 0.1, 3.2, "confetti", H, rise=-40)
    arms(a, 3.0, H, -30, 30, -20, 20)
    a.ev(0.2, "popup_show").ev(1.0, "laugh3")
    return a


# --- the places' ambient scenery ------------------------------------------------------

def scenery_skeleton(places):
    sk = Skel("story_scenery")
    for bone, x, y in (("cloud_a", -260, 760), ("cloud_b", 300, 620), ("flyer", 0, 700), ("bob_a", 0, 0), ("bob_b", 0, 0), ("twinkle_a", 0, 0), ("twinkle_b", 0, 0)):
        sk.bone(bone, "root", x, y)
        sk.slot(bone, bone)
    # Per place: what each ambient slot shows and where (picture, x, y offset from its bone).
    P = "Image/background/scenery/"
    # Offsets from each slot's bone (the twinkles and bobbers sit at the stage's centre), chosen
    # on the place pictures: a cup's steam over its cup, the sea's foam on the sea, and so on.
    plan = {
        "Home": {"bob_a": ("steam", -265, -300), "twinkle_a": ("sparkle", -300, 520), "twinkle_b": ("sparkle", -150, 120)},
        "Street": {"cloud_a": ("cloud", 0, 0), "cloud_b": ("cloud", 0, 0), "flyer": ("bird", 0, 0)},
        "Park": {"cloud_a": ("cloud", 0, 0), "cloud_b": ("cloud", 0, 0), "flyer": ("butterfly", 0, -420), "twinkle_a": ("sparkle", -310, -540)},
        "Office": {"bob_a": ("steam", 60, -30), "twinkle_a": ("sparkle", -250, 600), "twinkle_b": ("sparkle", 300, 560)},
        "Cafe": {"bob_a": ("steam", -385, 130), "bob_b": ("steam", 130, -170), "twinkle_a": ("sparkle", 240, 520)},
        "Market": {"cloud_a": ("cloud", 0, 0), "cloud_b": ("cloud", 40, 60), "flyer": ("bird", 0, 80), "bob_b": ("balloon", 420, -60)},
        "Beach": {"cloud_a": ("cloud", 0, 0), "cloud_b": ("cloud", 0, 0), "flyer": ("bird", 0, 40), "bob_a": ("wave", -300, -10),
                  "bob_b": ("wave", 300, -120), "twinkle_a": ("sparkle", 300, 40)},
        "Station": {"cloud_a": ("cloud", 0, 80), "cloud_b": ("cloud", 0, 240), "flyer": ("bird", 0, 150), "twinkle_a": ("sparkle", 0, 370)},
        "Studio": {"twinkle_a": ("sparkle", -240, 100), "twinkle_b": ("sparkle", 300, 560)},
        "Garden": {"cloud_a": ("cloud", 0, 0), "cloud_b": ("cloud", 0, 0), "flyer": ("butterfly", 0, -420), "twinkle_a": ("sparkle", 295, -555)},
        "Square": {"cloud_a": ("cloud", 0, 0), "cloud_b": ("cloud", 0, 0), "flyer": ("bird", 0, 0), "bob_a": ("bubble", 0, -100)},
        "Shelter": {"twinkle_a": ("sparkle", -300, 560), "twinkle_b": ("sparkle", 300, 520), "bob_a": ("hearts", 280, -420)},
    }
    # Every slot shows one attachment named as the slot, which each place's skin maps to its own
    # picture; the flyer has two, its wing frames.
    frames = {"bird": ("bird_up", "bird_down"), "butterfly": ("butterfly_a", "butterfly_b")}
    for place in places:
        skin = place.lower()
        sk.skins[skin] = {}
        for slot, (pic, x, y) in plan[place].items():
            if pic in frames:
                for attachment, frame in zip(("frame_a", "frame_b"), frames[pic]):
                    sk.region(skin, slot, attachment, P + frame, SCENERY_PIVOTS[frame], x, y)
            elif pic == "hearts":
                sk.region(skin, slot, slot, "Image/characters/props/hearts", PROPS["hearts"][2], x, y, 0, 0.7)
            else:
                sk.region(skin, slot, slot, P + pic, SCENERY_PIVOTS[pic], x, y)
    for s in sk.slots:
        s["attachment"] = "frame_a" if s["name"] == "flyer" else s["name"]
    a = Anim(12.0)
    a.key(0, {"cloud_a.x": 0, "cloud_b.x": 0}).key(6, {"cloud_a.x": 160, "cloud_b.x": -120}).key(12, {"cloud_a.x": 0, "cloud_b.x": 0})
    # The flyer crosses in six seconds and waits out of sight for the next pass.
    a.key(0, {"flyer.x": -800, "flyer.y": 0}, "Linear").key(6, {"flyer.x": 800, "flyer.y": 80}, "stepped").key(6.01, {"flyer.x": -800, "flyer.y": 0}, "stepped")
    for k in range(60):
        t = k * 0.2
        a.key(t, {"@flyer": "frame_a" if k % 2 == 0 else "frame_b"})
    a.key(0, {"bob_a.y": 0, "bob_a": 0, "bob_b.y": 0}).key(1.5, {"bob_a.y": 14, "bob_a": 4, "bob_b.y": -10}).key(3, {"bob_a.y": 0, "bob_a": 0, "bob_b.y": 0})
    for t0 in (3, 6, 9):
        a.key(t0, {"bob_a.y": 0, "bob_a": 0, "bob_b.y": 0}).key(t0 + 1.5, {"bob_a.y": 14, "bob_a": -4, "bob_b.y": -10}).key(t0 + 3, {"bob_a.y": 0, "bob_a": 0, "bob_b.y": 0})
    for slot, start in (("twinkle_a", 0.0), ("twinkle_b", 1.3)):
        t = start
        while t + 1.2 <= 12:
            a.key(t, {slot + ".s": 0.0}).key(t + 0.5, {slot + ".s": 1.0}, "OutBack").key(t + 1.2, {slot + ".s": 0.0})
            t += 2.6
    sk.animations["scenebackground"] = a.data()
    sk.write()
    return sk


SCENERY_PIVOTS = {}


def scenery_attachment_names(sk):
    names = {}
    for skin, slots in sk.skins.items():
        for slot, atts in slots.items():
            names.setdefault(slot, set()).update(atts)
    return names


# --- skeletons, controllers and templates -------------------------------------------

def controller(name, states, finale=True, place_event=None):
    clips = {"Done": {"length": 0.1}}
    st = {"Idle": {"skeleton": "idle", "loop": True}}
    transitions = []
    if place_event:
        clips = {"Place": {"length": 0.1, "events": [{"t": 0, "name": place_event}]}}
        st = {"Idle": {"skeleton": "scenebackground", "loop": True},
              "scenebackground": {"clip": "Place", "skeleton": "scenebackground", "loop": True}}
    else:
        clips = {}
        for s in states:
            st[s] = {"skeleton": s}
            if finale:
                transitions.append({"from": s, "to": "Finale", "bools": {"finale": True}, "exitTime": 1})
            transitions.append({"from": s, "to": "Done", "exitTime": 1})
        st["Finale"] = {"skeleton": "finale"}
        transitions.append({"from": "Finale", "to": "Done", "exitTime": 1})
        st["Done"] = {"skeleton": "rest", "loop": True}
    doc = {"comment": "Generated by tools/story/make_story.py.",
           "parameters": {"finale": "bool"} if not place_event else {},
           "clips": clips,
           "layers": [{"name": "Base", "default": "Idle", "states": st, "transitions": transitions}]}
    with open(os.path.join(ASSETS, "Animations", name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def story_object(name, skeleton, ctrl, skin=None, director=True):
    comps = [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/" + skeleton, "animationName": "", "loop": True, "scale": 0.01}]
    if skin:
        comps[0]["initialSkin"] = skin
    comps.append({"type": "Animator", "controller": "Animations/" + ctrl})
    comps.append({"type": "AnimCompleteStory", "animator": {"ref": name}, "enablePopupWhenStart": False})
    if director:
        comps.append({"type": "StoryDirector"})
    return {"name": name, "position": [0, 9.7, 0], "components": comps}


def template(name, objects):
    doc = {"name": name, "comment": "Story template placed under the gameplay camera; generated by tools/story/make_story.py.",
           "children": objects}
    with open(os.path.join(ASSETS, "Prefabs", name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def add_events(sk):
    for a in sk.animations.values():
        for e in a.get("events", []):
            sk.events.setdefault(e["name"], {})


def write_lines():
    """Story/StoryLines: each mini story's lines, taken from the lines of its scene."""
    with open(os.path.join(HERE, "lines.json")) as f:
        lines = json.load(f)["scenes"]
    with open(os.path.join(ROOT, "tools", "levelgen", "chapters.json")) as f:
        plan = json.load(f)
    out = {}
    for scene, texts in lines.items():
        if scene not in plan["scenes"]:
            raise SystemExit("lines.json: no scene %s in chapters.json" % scene)
        if len(texts) != len(plan["scenes"][scene]["beats"]):
            raise SystemExit("lines.json: scene %s has %d lines for %d beats" % (scene, len(texts), len(plan["scenes"][scene]["beats"])))
    for chapter in plan["chapters"]:
        for mini in chapter["miniStories"]:
            texts = lines.get(mini["scene"])
            if not texts:
                continue
            if mini["name"] in out:
                raise SystemExit("two mini stories are named %s" % mini["name"])
            beats = plan["scenes"][mini["scene"]]["beats"]
            out[mini["name"]] = [{"beat": b, "line": t} for b, t in zip(beats, texts)]
    os.makedirs(os.path.join(ASSETS, "Story"), exist_ok=True)
    with open(os.path.join(ASSETS, "Story", "StoryLines.json"), "w") as f:
        json.dump({"comment": "Generated by tools/story/make_story.py from tools/story/lines.json.", "miniStories": out}, f, indent=1)
        f.write("\n")


def main():
    with open(STORYLINE) as f:
        plan = json.load(f)
    cast = {c["name"]: c for c in plan["cast"]}
    for name in ("Hero", "Pet", "Friend", "Family", "Boss", "Neighbor"):
        if name not in cast:
            raise SystemExit("storyline.json has no %s" % name)
    for p in plan["places"]:
        if p not in PLACE_EVENTS:
            raise SystemExit("no picture for the place %s" % p)
    missing = set(cast["Hero"]["skins"]) - set(C.OUTFITS)
    if missing:
        raise SystemExit("no outfit drawn for %s" % sorted(missing))

    for pic, (w, h, pivot) in __import__("backgrounds").SCENERY_PARTS.items():
        SCENERY_PIVOTS[pic] = pivot

    # The Hero alone (the skinned story object).
    sk = Skel("story_hero")
    add_person(sk, "", SOLO_X, "girl")
    hero_skins(sk)
    for s in cast["Hero"]["states"]:
        sk.animations[s] = hero_state(s).data()
    sk.animations["idle"] = person_idle().data()
    sk.animations["rest"] = rest(person_idle()).data()
    sk.animations["finale"] = hero_finale().data()
    add_events(sk)
    sk.write()
    controller("StoryHero", cast["Hero"]["states"])

    # The cast members, each with the Hero beside them.
    people = {"Friend": ("boy", None, None), "Family": ("mom", True, None), "Boss": ("boss", True, "work"), "Neighbor": ("grandpa", True, None)}
    for member, (folder, acc, partner_outfit) in people.items():
        sk = Skel("story_" + member.lower())
        add_person(sk, "", SPEAKER_X, folder, acc)
        add_person(sk, H, PARTNER_X, "girl", None, outfit_folder=partner_outfit)
        for s in cast[member]["states"]:
            sk.animations[s] = cast_state(member, s).data()
        sk.animations["idle"] = person_idle("", H).data()
        sk.animations["rest"] = rest(person_idle("", H)).data()
        sk.animations["finale"] = hero_finale(H, "").data()
        add_events(sk)
        sk.write()
        controller("Story" + member, cast[member]["states"])

    # Buddy the dog with the Hero.
    sk = Skel("story_pet")
    add_person(sk, H, SPEAKER_X, "girl")
    add_dog(sk, "", 200)
    for s in cast["Pet"]["states"]:
        sk.animations[s] = dog_state(s).data()
    idle = dog_idle()
    for k, v in person_idle(H).ch.items():
        idle.ch[k] = v
    for k, v in person_idle(H).att.items():
        idle.att[k] = v
    sk.animations["idle"] = idle.data()
    sk.animations["rest"] = rest(idle).data()
    sk.animations["finale"] = dog_finale().data()
    add_events(sk)
    sk.write()
    controller("StoryPet", cast["Pet"]["states"])

    scenery_skeleton(plan["places"])
    for place in plan["places"]:
        controller("StoryPlace" + place, [], place_event=PLACE_EVENTS[place])

    hero = [c for c in plan["cast"] if c["template"] == "AnimMiniStoryWithSkin"]
    template("AnimMiniStoryWithSkin", [story_object("AnimMiniStoryWithSkin_" + c["name"], "story_hero", "StoryHero", c["skins"][0]) for c in hero])
    template("AnimMiniStory0", [story_object("AnimMiniStory0_" + c["name"], "story_" + c["name"].lower(), "Story" + c["name"])
                                for c in plan["cast"] if c["template"] == "AnimMiniStory0"])
    template(plan["backgroundTemplate"], [story_object("%s_%s" % (plan["backgroundTemplate"], p), "story_scenery", "StoryPlace" + p, p.lower(), False)
                                          for p in plan["places"]])
    write_lines()
    print("story content written")


if __name__ == "__main__":
    main()
