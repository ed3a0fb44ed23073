#!/usr/bin/env python3
"""Writes the recordings that play the demo game through its menus
(content/recordings/game_*.json): fingers on the buttons a child would
press, at the frames the scenes are up. The frames where scenes come up
behind the curtain are measured by tests/game/demo/game_*_test.cpp; a level's
own recording is replayed shifted to the frame its scene loaded. Run from the
repository root."""

import json
from pathlib import Path

RECORDINGS = Path(__file__).resolve().parent.parent / "content" / "recordings"

# Screen positions (pixels, origin bottom-left) of the buttons of
# scripts/make_menu_scenes.py at 1280 x 720.
MENU_PLAY = (390, 360)
MENU_RATE = (260, 76)
MENU_MORE_GAMES = (640, 76)
MENU_MAIL = (1020, 76)
MENU_LANGUAGE = (126, 680)
GATE_ANSWERS = [(470, 320), (640, 320), (810, 320)]
RATE_YES, RATE_NO, RATE_LATER = (470, 272), (640, 272), (810, 272)
LEVELS_BACK = (106, 668)
LEVELS_HELP = (1228, 668)
HELP_OK = (640, 232)
LEVELS_LIST_X = 640
LEVEL_1, LEVEL_2, LEVEL_3 = (640, 440), (640, 346), (640, 182)
LEVEL_HOME = (1204, 672)
LEVEL_PAUSE = (1088, 672)

# The first frame of Level1 in the playthrough: the tap on its entry at 300,
# the curtain closes and the level loads at the end of frame 349.
PLAYTHROUGH_LEVEL1 = 350
# Level1's pastry rolls into the slot machine at its frame 1149; the camera
# flies in and the wheel spins by itself for 2 s. The slot machine scene's
# recording pulls the lever at its frame 360, steps up, down, down and lets
# the pastry go: replayed here from Level1's frame 1389.
LEVEL1_LEVER = 1389
SLOT_SPIN_LEVER = 360


class Recording:
    def __init__(self):
        self.frames = {}
        self.finger = 0

    def _add(self, frame, kind, event):
        self.frames.setdefault(frame, {}).setdefault(kind, []).append(event)

    def tap(self, frame, at, hold=3):
        self.finger += 1
        self._add(frame, "touches", {"finger": self.finger, "phase": "down", "position": list(at)})
        self._add(frame + hold, "touches", {"finger": self.finger, "phase": "up"})
        return frame + hold

    def drag(self, frame, start, end, steps=30):
        self.finger += 1
        self._add(frame, "touches", {"finger": self.finger, "phase": "down", "position": list(start)})
        for i in range(1, steps + 1):
            t = i / steps
            at = [round(start[0] + (end[0] - start[0]) * t, 1), round(start[1] + (end[1] - start[1]) * t, 1)]
            self._add(frame + i, "touches", {"finger": self.finger, "phase": "move", "position": at})
        self._add(frame + steps + 1, "touches", {"finger": self.finger, "phase": "up"})
        return frame + steps + 1

    def key(self, frame, name="escape"):
        self._add(frame, "keys", {"key": name, "phase": "down"})
        self._add(frame + 2, "keys", {"key": name, "phase": "up"})
        return frame + 2

    def replay(self, name, shift):
        """Another recording's touches, moved `shift` frames later, each finger renamed."""
        data = json.loads((RECORDINGS / name).read_text())
        base = self.finger
        top = base
        for entry in data["frames"]:
            for t in entry.get("touches", []):
                t = dict(t, finger=base + 1 + t["finger"])
                top = max(top, t["finger"])
                self._add(entry["frame"] + shift, "touches", t)
        self.finger = top

    def write(self, name):
        frames = [dict(frame=f, **self.frames[f]) for f in sorted(self.frames)]
        text = '{\n  "version": 1,\n  "screen": [1280, 720],\n  "frames": [\n    ' + \
            ",\n    ".join(json.dumps(f) for f in frames) + "\n  ]\n}\n"
        (RECORDINGS / name).write_text(text)


def playthrough():
    """Menu, level select, Level1 through the slot machine to its end, back in the menu."""
    r = Recording()
    r.tap(60, MENU_PLAY)
    r.tap(300, LEVEL_1)
    r.replay("level1_end.json", PLAYTHROUGH_LEVEL1)
    r.replay("slot_spin.json", PLAYTHROUGH_LEVEL1 + LEVEL1_LEVER - SLOT_SPIN_LEVER)
    r.write("game_playthrough.json")


def back_key():
    """The back key closes the newest panel first, then leaves."""
    r = Recording()
    r.tap(60, MENU_PLAY)
    r.tap(300, LEVELS_HELP)                   # the help panel opens
    r.key(340)                                # the back key closes it
    r.tap(380, LEVEL_3)
    r.tap(700, LEVEL_PAUSE)                   # the pause panel opens
    r.key(760)                                # closes the panel, the level goes on
    r.key(820)                                # home: the menu with the pastry
    r.write("game_back_key.json")


def levels_scroll():
    """A drag on the list scrolls it; the last entry comes up and is chosen."""
    r = Recording()
    r.tap(60, MENU_PLAY)
    r.drag(300, (LEVELS_LIST_X, 120), (LEVELS_LIST_X, 520), steps=40)
    r.tap(400, (LEVELS_LIST_X, 90))           # "Cameras", the last entry, once the list is up
    r.write("game_levels_scroll.json")


def gate():
    """A wrong answer opens nothing, the right one opens the page; then the mail."""
    r = Recording()
    r.tap(60, MENU_MORE_GAMES)
    r.tap(100, GATE_ANSWERS[WRONG_FIRST])
    r.tap(160, MENU_MORE_GAMES)
    r.tap(200, GATE_ANSWERS[RIGHT_SECOND])
    r.tap(260, MENU_MAIL)
    r.tap(300, GATE_ANSWERS[RIGHT_THIRD])
    r.write("game_gate.json")


def rate_later():
    """At the rating prompt: "Later"."""
    r = Recording()
    r.tap(60, RATE_LATER)
    r.write("game_rate_later.json")


def rate_yes():
    """At the rating prompt: "Yes", then the right answer at the gate."""
    r = Recording()
    r.tap(60, RATE_YES)
    r.tap(100, GATE_ANSWERS[RIGHT_RATE])
    r.write("game_rate_yes.json")


# The gate's right answers in these runs (the world's generator is seeded):
# measured by the gate test, which checks them.
WRONG_FIRST = 1
RIGHT_SECOND = 1
RIGHT_THIRD = 1
RIGHT_RATE = 0

if __name__ == "__main__":
    playthrough()
    back_key()
    levels_scroll()
    gate()
    rate_later()
    rate_yes()
