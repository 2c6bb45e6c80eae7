"""Writes the first-start cartoon: the template assets/Prefabs/AnimIntro.json and its animator
controller assets/Animations/AnimIntro.json.

The cartoon is five states played in order by IntroScreen. Each clip switches on its place, moves
the cast, starts their skeleton animations and sounds, and may hand a line to the intro box
(HasDialogWithContent, NameBtnContinue, ShowBoxDialog); its last event, complete_animation,
either waits for the player's continue (a line was shown) or moves on.

Coordinates are world units below the camera: the template's root sits at the bottom edge of the
screen, the screen is 10.8 wide (x -5.4 .. 5.4) and 19.2 high (y 0 .. 19.2 above the root). The
dialog box covers the bottom third, so the cast stands on y 6.6.

Usage: python3 tools/intro/make_anim_intro.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CAST_SCALE = 0.0078
FLOOR = 6.6
# On the street the cast stands on the pavement and the van waits in the near lane.
SIDEWALK = 6.0
VAN_X, VAN_Y = -1.7, 4.5
PLACES = ["Home", "Packing", "Street", "Town"]
TYPE_TIME = 4.0  # the longest typing a line gets


def sprite(name, picture, pos, order, scale=None, active=True, ppu=100):
    n = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [{"type": "SpriteRenderer", "sprite": picture, "sortingOrder": order, "pixelsPerUnit": ppu}]}
    if scale is not None:
        n["scale"] = [scale[0], scale[1], 1]
    if not active:
        n["active"] = False
    return n


def actor(name, skeleton, pos, order, anim="idle", scale=CAST_SCALE, flip=False):
    return {"name": name, "position": [pos[0], pos[1], 0], "scale": [-1 if flip else 1, 1, 1],
            "components": [{"type": "SkeletonAnimation", "skeletonData": skeleton, "animationName": anim, "loop": True,
                            "scale": scale, "sortingOrder": order}]}


def background(picture):
    return sprite("Bg", picture, (0, 9.7), 0, scale=(1.02, 1.02))


def place(name, children):
    return {"name": name, "active": False, "children": children}


def template():
    home = place("Home", [
        background("Image/background/bedroom"),
        sprite("Suitcase", "Image/intro/suitcase", (2.9, FLOOR + 1.15), 5, scale=(0.95, 0.95)),
        actor("Mia", "Skeletons/girl", (-0.6, FLOOR), 10),
    ])
    packing = place("Packing", [
        background("Image/background/livingroom"),
        sprite("Boxes", "Image/intro/box_stack", (3.1, FLOOR + 1.9), 4, scale=(0.95, 0.95)),
        actor("Mia", "Skeletons/girl", (-2.4, FLOOR), 10),
        actor("Leo", "Skeletons/boy", (0.3, FLOOR - 0.2), 11),
        actor("Miso", "Skeletons/cat", (3.2, FLOOR + 3.5), 6, scale=0.0062, flip=True),
    ])
    street = place("Street", [
        background("Image/background/street"),
        sprite("Van", "Image/intro/van", (VAN_X, VAN_Y), 13, scale=(0.95, 0.95)),
        actor("Leo", "Skeletons/boy", (2.9, SIDEWALK), 11),
        actor("Miso", "Skeletons/cat", (1.3, SIDEWALK - 0.1), 12, scale=0.0062, flip=True),
        actor("Mia", "Skeletons/girl", (-0.3, SIDEWALK), 10),
    ])
    town = place("Town", [
        background("Image/background/park"),
        sprite("Van", "Image/intro/van", (-2.7, FLOOR + 1.7), 8, scale=(0.8, 0.8)),
        actor("Mia", "Skeletons/girl", (0.6, FLOOR), 10),
    ])
    fade = sprite("Fade", "Image/ui/square", (0, 9.7), 100, scale=(40, 66))
    fade["components"][0]["color"] = "#1B2440"
    return {
        "name": "AnimIntro",
        "components": [
            {"type": "Animator", "controller": "Animations/AnimIntro"},
            {"type": "IntroScreen", "enablePopupWhenStart": False, "count": -1,
             "nameAnim": ["intro_morning", "intro_packing", "intro_goodbye", "intro_arrival", "intro_newlife"],
             "animator": {"ref": "."}},
        ],
        "children": [home, packing, street, town, fade],
    }


def show(only):
    return [{"path": p, "property": "active", "keys": [{"t": 0, "v": p == only}]} for p in PLACES]


def fade_in(at=0.0, length=0.45):
    return [{"path": "Fade", "property": "alpha", "keys": [{"t": at, "v": 1, "ease": "InQuad"}, {"t": at + length, "v": 0}]}]


def move(path, keys):
    return {"path": path, "property": "position", "keys": [{"t": t, "v": list(v), **({"ease": e} if e else {})} for t, v, e in keys]}


def bounce(path, start, end, y, height=0.07, step=0.18):
    """The van's springs on the road: a small bob while it drives (after its position curve)."""
    keys, t, up = [], start, False
    while t < end:
        keys.append({"t": round(t, 3), "v": y + (height if up else 0), "ease": "InOutSine"})
        t += step
        up = not up
    keys.append({"t": end, "v": y})
    return {"path": path, "property": "position.y", "keys": keys}


def line_events(at, text, button):
    """A line for the box: its text, the button's label, then the typing starts."""
    return [{"t": at, "name": "HasDialogWithContent", "arg": text},
            {"t": at, "name": "NameBtnContinue", "arg": button},
            {"t": at + 0.05, "name": "ShowBoxDialog"}]


def clip(length, curves, events, skeleton=()):
    events = sorted(events + [{"t": length, "name": "complete_animation"}], key=lambda e: e["t"])
    return {"length": length, "loop": False, "curves": curves, "events": events, "skeleton": list(skeleton)}


def key(t, path, animation, loop=True):
    return {"t": t, "path": path, "animation": animation, "loop": loop, "track": 0}


def controller():
    say1 = 1.2
    morning = clip(say1 + 0.05 + TYPE_TIME + 0.3, show("Home") + fade_in(0, 0.8) + [
        move("Home/Mia", [(0, (-0.6, FLOOR), "OutSine"), (1.0, (-0.2, FLOOR), None)]),
    ], [
        {"t": 0.15, "name": "alarm_clock"},
        {"t": 0.9, "name": "yawn"},
    ] + line_events(say1, "Meet <color=#E0584A>Mia</color>. Today is a big day: she is moving to a town she has never seen!", "Next"),
        [key(0, "Home/Mia", "idle"), key(0.9, "Home/Mia", "happy", False), key(2.0, "Home/Mia", "talk")])

    say2 = 1.4
    packing = clip(say2 + 0.05 + TYPE_TIME + 0.3, show("Packing") + fade_in() + [
        move("Packing/Miso", [(0, (3.2, FLOOR + 3.5), "OutBack"), (0.6, (3.0, FLOOR + 3.7), "InOutSine"), (1.2, (3.2, FLOOR + 3.5), None)]),
    ], [
        {"t": 0.3, "name": "cloth"},
        {"t": 0.9, "name": "laugh2"},
    ] + line_events(say2, "Her brother <color=#3D7FD6>Leo</color> helps her pack, and <color=#E08A2E>Miso</color> the cat keeps climbing into the boxes.", "Next"),
        [key(0, "Packing/Mia", "talk"), key(0, "Packing/Leo", "idle"), key(0.8, "Packing/Leo", "cheer", False),
         key(0, "Packing/Miso", "meow", False), key(1.4, "Packing/Miso", "idle"), key(2.2, "Packing/Leo", "idle_cheer")])

    goodbye = clip(5.0, show("Street") + fade_in() + [
        move("Street/Mia", [(0, (-0.3, SIDEWALK), None), (1.6, (-0.3, SIDEWALK), "InOutSine"), (2.4, (-1.6, SIDEWALK - 0.6), None)]),
        {"path": "Street/Mia", "property": "active", "keys": [{"t": 0, "v": True}, {"t": 2.45, "v": False}]},
        move("Street/Van", [(0, (VAN_X, VAN_Y), None), (2.6, (VAN_X, VAN_Y), "InQuad"), (4.6, (11.0, VAN_Y), None)]),
        bounce("Street/Van", 2.6, 4.6, VAN_Y),
    ], [
        {"t": 0.3, "name": "kiss"},
        {"t": 1.6, "name": "walk_on"},
        {"t": 2.4, "name": "walk_off"},
        {"t": 2.5, "name": "door_opening"},
        {"t": 2.9, "name": "horn_beep"},
        {"t": 3.1, "name": "traffic"},
    ], [key(0, "Street/Mia", "wave", False), key(1.6, "Street/Mia", "walk"), key(0, "Street/Leo", "wave", False),
        key(1.8, "Street/Leo", "idle_wave"), key(2.8, "Street/Leo", "wave", False), key(0, "Street/Miso", "idle"),
        key(2.9, "Street/Miso", "meow", False)])

    arrival = clip(3.6, show("Town") + fade_in() + [
        move("Town/Van", [(0, (-9.0, FLOOR + 1.7), "OutQuad"), (1.6, (-2.7, FLOOR + 1.7), None)]),
        bounce("Town/Van", 0, 1.6, FLOOR + 1.7),
        {"path": "Town/Mia", "property": "active", "keys": [{"t": 0, "v": False}, {"t": 1.9, "v": True}]},
        move("Town/Mia", [(1.9, (-1.8, FLOOR), "InOutSine"), (3.4, (0.6, FLOOR), None)]),
    ], [
        {"t": 0.2, "name": "traffic"},
        {"t": 1.5, "name": "motorcycle_engine_stop"},
        {"t": 1.85, "name": "door_opening"},
        {"t": 1.95, "name": "footsteps_grass"},
        {"t": 2.8, "name": "bird"},
    ], [key(1.9, "Town/Mia", "walk"), key(3.4, "Town/Mia", "idle")])

    say5 = 1.0
    newlife = clip(say5 + 0.05 + TYPE_TIME + 0.3, show("Town") + [
        {"path": "Town/Mia", "property": "active", "keys": [{"t": 0, "v": True}]},
        move("Town/Mia", [(0, (0.6, FLOOR), None)]),
        move("Town/Van", [(0, (-2.7, FLOOR + 1.7), None)]),
        {"path": "Fade", "property": "alpha", "keys": [{"t": 0, "v": 0}]},
    ], [
        {"t": 0.1, "name": "smile"},
        {"t": 0.6, "name": "bird2"},
    ] + line_events(say5, "A new home, new friends, a first job... Every word you spell moves <color=#E0584A>Mia</color>'s story along!", "Let's play!"),
        [key(0, "Town/Mia", "cheer", False), key(1.2, "Town/Mia", "idle_cheer")])

    idle = {"length": 0, "curves": show("") + [{"path": "Fade", "property": "alpha", "keys": [{"t": 0, "v": 1}]}]}
    clips = {"Waiting": idle, "intro_morning": morning, "intro_packing": packing, "intro_goodbye": goodbye,
             "intro_arrival": arrival, "intro_newlife": newlife}
    return {
        "comment": "The first-start cartoon, written by tools/intro/make_anim_intro.py. IntroScreen plays the states in order.",
        "parameters": {},
        "clips": clips,
        "layers": [{"name": "Base", "default": "Waiting", "states": {n: n for n in clips}, "transitions": []}],
    }


def write(rel, data):
    out = os.path.join(ROOT, "assets", rel)
    with open(out, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("Prefabs/AnimIntro.json", template())
    write("Animations/AnimIntro.json", controller())
    print("wrote Prefabs/AnimIntro.json and Animations/AnimIntro.json")
