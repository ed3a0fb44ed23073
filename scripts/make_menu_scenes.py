#!/usr/bin/env python3
"""Writes the demo's menu scenes (content/scenes/Menu.json and
content/scenes/LevelSelect.json) and the level UI template
(content/templates/LevelUI.json): the objects are built here so that the
buttons, panels and labels share one shape. Run from the repository root."""

import json
from pathlib import Path

CONTENT = Path(__file__).resolve().parent.parent / "content"
INK = [0.12, 0.1, 0.16, 1]
SKY = [0.62, 0.82, 0.97, 1]
# Labels take their text from the translation table by key.
TRANSLATED = True
# Keys of the labels: (category, entry) in content/resources/TranslationsAsset.json.
CATEGORIES = ["Menu", "LevelSelect", "Languages", "ParentalGate", "Shell", "Game", "Demo"]
KEYS = {
    "title": (0, 0, "Title"), "play": (0, 1, "Play"), "back": (0, 2, "Back"), "language": (0, 4, "Language"),
    "choose_level": (1, 0, "ChooseLevel"), "world_1": (1, 1, "World1"), "world_2": (1, 2, "World2"),
    "level_1": (1, 3, "Level1"), "level_2": (1, 4, "Level2"), "level_3": (1, 5, "Level3"),
    "gate_hint": (3, 0, "Title"), "ok": (3, 5, "Ok"),
    "rate": (4, 0, "RateUs"), "more_games": (4, 1, "MoreGames"), "mail_us": (4, 2, "MailUs"),
    "rate_enjoy": (4, 3, "RatePrompt"), "later": (4, 4, "Later"),
    "yes": (6, 0, "Yes"), "no": (6, 1, "No"), "rate_feedback": (6, 2, "FeedbackQuestion"),
    "help_levels": (6, 3, "HelpLevels"), "pause": (6, 4, "Pause"), "pause_help": (6, 5, "PauseHelp"),
    "continue": (6, 6, "Continue"), "menu": (6, 7, "Menu"), "home": (6, 8, "Home"),
    "level_road": (6, 9, "Road"), "level_selectors": (6, 10, "Selectors"), "level_playback": (6, 11, "Playback"),
    "level_cameras": (6, 12, "Cameras")}



def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(value, font, name="Label", color=INK, align="MiddleCenter", key=None, oid=None, **placement):
    o = {"name": name, "components": [rect(**placement) if placement else rect(stretch=True),
                                      {"type": "Text", "text": value, "fontSize": font, "alignment": align,
                                       "color": color, "raycastTarget": False}]}
    if oid:
        o["id"] = oid
    if key and TRANSLATED:
        cat, entry, name = KEYS[key]
        o["components"].append({"type": "Oskavel.Tools.Translation", "category": cat, "catName": CATEGORIES[cat],
                                "entry": entry, "entName": name})
    return o


def button(name, label, on_click, anchor, pos, size, color="#FFFFFFE0", font=30, key=None, oid=None,
           extra=(), kind="Button", bounce=False):
    comps = [rect(anchor, pos, size), {"type": "Image", "color": color}]
    b = {"type": kind, "onClick": on_click}
    comps.append(b)
    comps.extend(extra)
    o = {"name": name, "components": comps, "children": [text(label, font, key=key)]}
    if oid:
        o["id"] = oid
    if bounce:
        o.setdefault("id", name.lower().replace(" ", ""))
        comps.append({"type": "Oskavel.Tools.TouchCovfefe", "id": "bounce", "effects": [
            {"movement": "scale", "valueMax": [1.15, 0.85], "time": 0.5, "movementQt": 3}]})
        b["onPointerDown" if kind != "Button" else "onClick"] = \
            [{"target": o["id"] + "#bounce", "operation": "StartCase", "argument": 0}] + \
            ([] if kind != "Button" else on_click)
    return o


def call(target, operation, argument=None):
    c = {"target": target, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def mesh(name, shape, material, pos, scale, rotation=None, oid=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "sharedMesh": "meshes/" + shape},
                        {"type": "MeshRenderer", "sharedMaterials": ["materials/" + material]}]}
    if rotation:
        o["rotation"] = rotation
    if oid:
        o["id"] = oid
    return o


def panel(name, oid, children, size=(640, 380), color="#FFF6E8F0"):
    """A centred panel over a dimmed screen, closed by the back key first."""
    return {"name": name, "id": oid, "active": False,
            "components": [rect(stretch=True), {"type": "Image", "color": "#00000070"},
                           {"type": "Oskavel.Tools.BackButtonRegister", "id": "register", "toRegister": [oid]}],
            "children": [{"name": name + " Box", "components": [rect((0.5, 0.5), (0, 0), size),
                                                               {"type": "Image", "color": color}],
                          "children": children}]}


def camera(blur):
    comps = [{"type": "Camera", "orthographic": True, "orthographicSize": 5, "backgroundColor": SKY}]
    if blur:
        comps += [{"type": "LensBlur", "strength": 1, "sizeTop": 0.3, "sizeBottom": 0.25},
                  {"type": "LensBlurRenderer"}]
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": comps}


def scenery():
    """Hills, trees and a sun drawn with the fading material."""
    kids = [mesh("Grass", "Cube", "MenuGrass", [0, -4.6, 2], [30, 2, 2]),
            mesh("Hill", "Sphere", "MenuHill", [-6, -4.4, 4], [9, 5, 2]),
            mesh("Hill", "Sphere", "MenuHill", [5.5, -4.6, 4], [12, 5, 2]),
            mesh("Sun", "Sphere", "MenuSun", [6.8, 3.4, 6], [1.8, 1.8, 1])]
    for x in (-8.2, -5.2, 7.6):
        kids.append(mesh("Trunk", "Cube", "MenuTrunk", [x, -2.6, 1], [0.35, 1.6, 0.35]))
        kids.append(mesh("Crown", "Sphere", "MenuHill", [x, -1.5, 1], [1.5, 1.5, 1.5]))
    return kids


def pastry(name, oid, pos, scale, extra_components=()):
    return {"name": name, "id": oid, "position": pos, "scale": [scale] * 3,
            "components": list(extra_components),
            "children": [mesh("Body", "Sphere", "Grey", [0, 0, 0], [1, 1, 1], oid=oid + "Body"),
                         dict(mesh("Topping", "Cylinder", "Yellow", [0, 0.45, 0], [0.8, 0.1, 0.8],
                                   oid=oid + "Topping"), active=False),
                         {"name": "Glitter", "id": oid + "Glitter"},
                         {"name": "Decoration", "id": oid + "Decoration"}]}


def gate():
    """The parental gate: its first child is the panel, an answer closes it."""
    answers = []
    for i, x in enumerate((-170, 0, 170)):
        answers.append(button(f"Answer {i + 1}", "?", [call("gate#ParentalCheckManager", "ButtonAnswer", i),
                                                        call("gatePanel#register", "ManualResolve")],
                              (0.5, 0.5), (x, -40), (130, 90), color="#FFE08AF0", font=44))
    close = button("Gate Close", "X", [call("gatePanel#register", "ManualResolve")], (1, 1), (-10, -10),
                   (56, 56), color="#F08080F0")
    close["components"][0]["pivot"] = [1, 1]
    box = [text("Ask a grown-up", 30, name="Hint", key="gate_hint", anchor=(0.5, 1), pos=(0, -40),
                size=(560, 40)),
           text("1 + 1 ?", 48, name="Question", anchor=(0.5, 1), pos=(0, -100), size=(560, 60))] + answers + [close]
    return {"name": "Parental Gate", "id": "gate",
            "components": [{"type": "Canvas", "sortingOrder": 50}, {"type": "RectTransform"},
                           {"type": "Oskavel.Tools.ParentalCheckManager"}],
            "children": [panel("Gate Panel", "gatePanel", box, size=(620, 360))]}


def rate_prompt():
    def page(name, oid, question, key, respond, active):
        row = [button(label, label, [call("rating#RateMe", respond, arg)], (0.5, 0), (x, 40), (150, 64),
                      key=lkey)
               for label, arg, x, lkey in (("Yes", "yes", -170, "yes"), ("No", "no", 0, "no"),
                                           ("Later", "quit", 170, "later"))]
        for b in row:
            b["components"][0]["pivot"] = [0.5, 0]
        return {"name": name, "id": oid, "active": active,
                "components": [rect(stretch=True)],
                "children": [text(question, 34, name="Question Text", key=key, anchor=(0.5, 1), pos=(0, -50),
                                  size=(580, 120))] + row}
    return {"name": "Rating", "id": "rating",
            "components": [{"type": "Canvas", "sortingOrder": 40}, {"type": "RectTransform"},
                           {"type": "Oskavel.Tools.RateMe",
                            "storePageGoogle": "https://play.google.com/store/apps/details?id=com.oskavel.tumbo",
                            "storePageAmazon": "https://www.amazon.com/gp/mas/dl/android?p=com.oskavel.tumbo",
                            "container": "ratePrompt", "enjoy": "enjoyPage", "feedback": "feedbackPage",
                            "emailAddress": "feedback@oskavel.com", "subject": "Tumbo feedback",
                            "text": "Hello, here is what we think of the game:"}],
            "children": [{"name": "Rate Prompt", "id": "ratePrompt", "active": False,
                          "components": [rect(stretch=True), {"type": "Image", "color": "#00000070"}],
                          "children": [{"name": "Rate Box", "components": [rect((0.5, 0.5), (0, 0), (640, 320)),
                                                                             {"type": "Image", "color": "#FFF6E8F0"}],
                                        "children": [
                                            page("Enjoy Page", "enjoyPage", "Do you enjoy the game?", "rate_enjoy",
                                                 "EnjoyResponse", True),
                                            page("Feedback Page", "feedbackPage", "Would you tell us why by mail?",
                                                 "rate_feedback", "FeedBackResponse", False)]}]}]}


def curtain():
    return {"template": "Curtain", "name": "Curtain"}


def menu():
    title = text("<b>Tumbo</b> <color=#E8643C>Kruffel</color>", 84, name="Title", key="title",
                 color=[1, 1, 1, 1], anchor=(0.5, 1), pos=(0, -30), size=(1000, 120), oid="title")
    names = [("English", "English"), ("Français", "French"), ("简体中文", "ChineseSimplified"),
             ("繁體中文", "ChineseTraditional")]
    language = {"name": "Language", "id": "language",
                "components": [rect((0, 1), (16, -16), (220, 48), pivot=(0, 1)), {"type": "Image", "color": "#FFFFFFE0"},
                               {"type": "Dropdown", "options": [{"text": n} for n, _ in names],
                                "captionText": "languageCaption", "itemHeight": 44,
                                "onValueChanged": [call("language#Oskavel.TumboKruffel.DemoLanguageChoice", "Choose")]},
                               {"type": "Oskavel.TumboKruffel.DemoLanguageChoice", "languages": [l for _, l in names],
                                "dropdown": "language", "label": "title"}],
                "children": [text("English", 26, name="Caption", oid="languageCaption")]}
    play = button("Play Button", "Play", [call("menuUi#toLevels", "Load")], (0.5, 0.5), (-250, 0), (320, 120),
                  color="#FFD24AF0", font=60, key="play", bounce=True)
    row = [button("Rate Button", "Rate", [call("rating#RateMe", "StartRateMe")], (0.5, 0), (-380, 40),
                  (300, 72), key="rate"),
           button("More Games Button", "More games", [], (0.5, 0), (0, 40), (300, 72), key="more_games",
                  extra=[{"type": "Oskavel.Tools.LaunchLink", "link": "https://www.oskavel.com/games"}]),
           button("Mail Button", "Mail us", [], (0.5, 0), (380, 40), (300, 72), key="mail_us",
                  extra=[{"type": "Oskavel.Tools.SendMail", "email": "support@oskavel.com",
                          "body": "Tell us what happened:"}])]
    for b in row:
        b["components"][0]["pivot"] = [0.5, 0]
    ui = {"name": "Menu UI", "id": "menuUi",
          "components": [{"type": "Canvas", "sortingOrder": 10}, {"type": "RectTransform"},
                         {"type": "Oskavel.Tools.LoadScene", "id": "toLevels", "sceneToLoad": "LevelSelect",
                          "delay": 0.2}],
          "children": [title, play, language] + row + [
              # The promotion (stamp and list) over the screen above the bottom buttons.
              {"name": "Promotion", "id": "promotion",
               "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                               "anchoredPosition": [0, 60], "sizeDelta": [0, -120]}],
               "children": [{"template": "PromoPanel", "name": "Promo Panel"}]}]}
    return {"objects": [
        camera(blur=True),
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Frame Rate", "components": [{"type": "Oskavel.TumboKruffel.FPSLimit", "targetFps": "Target_60"}]},
        {"name": "Scenery", "id": "scenery",
         "components": [{"type": "Oskavel.TumboKruffel.MainMenuFadeIn", "id": "fade", "timeFade": 1.5}],
         "children": scenery()},
        {"name": "Menu Intro", "components": [{"type": "Timeline", "signals": [
            {"time": 0.2, "call": [call("scenery#fade", "DoFade")]}]}]},
        pastry("Menu Pastry", "menuPastry", [3.2, -0.6, -1], 2.6,
               [{"type": "Oskavel.TumboKruffel.MenuBase", "baseRenderer": "menuPastryBody",
                 "toppingRenderer": "menuPastryTopping", "glitterRenderer": "menuPastryGlitter",
                 "decorationRenderer": "menuPastryDecoration"}]),
        {"template": "Clock", "name": "Clock", "position": [-7.7, 2.4, 0], "scale": [1, 1, 1]},
        ui, rate_prompt(), gate(), curtain()]}


LEVELS = [("World 1", "world_1", [("Level1", "Level 1", "level_1"), ("Level2", "Level 2", "level_2")]),
          ("World 2", "world_2", [("Level3", "Level 3", "level_3"), ("Road", "The road", "level_road"),
                                  ("Selectors", "Selectors", "level_selectors"),
                                  ("Playback", "Playback", "level_playback"),
                                  ("Cameras", "Cameras", "level_cameras")])]


def level_select():
    items = []
    for world, wkey, levels in LEVELS:
        items.append(text(world, 40, name=world, key=wkey, color=[1, 1, 1, 1], anchor=(0, 1), pos=(0, 0),
                          size=(520, 56)))
        for scene, label, key in levels:
            entry = button(label, label, [call("entry" + scene + "#select", "Select"), call("levelsUi#loader", "Load")],
                           (0, 1), (0, 0), (520, 80), color="#FFFFFFE8", font=36, key=key, oid="entry" + scene,
                           kind="Oskavel.Tools.ButtonRepeatable", bounce=True,
                           extra=[{"type": "Oskavel.TumboKruffel.MenuLevelSelect", "id": "select",
                                   "levelToSelect": scene, "sceneLoader": "levelsUi#loader"}])
            items.append(entry)
    content = {"name": "Content", "id": "listContent",
               "components": [rect((0.5, 1), (0, 0), (520, 600), pivot=(0.5, 1)),
                              {"type": "VerticalLayoutGroup", "spacing": 14,
                               "padding": {"top": 10, "bottom": 10}, "childAlignment": 1,
                               "childForceExpandWidth": False, "childForceExpandHeight": False},
                              {"type": "Oskavel.Tools.VerticalLayoutExpand"}],
               "children": items}
    scroll = {"name": "Level List", "id": "levelList",
              "components": [rect((0.5, 0), (0, 40), (560, 520), pivot=(0.5, 0)), {"type": "Image", "color": "#FFFFFF40"},
                             {"type": "ScrollRect", "content": "listContent", "vertical": True}],
              "children": [content]}
    back = button("Back Button", "Back", [call("levelsUi#setter", "SetMainMenuValue"), call("levelsUi#home", "Load")],
                  (0, 1), (16, -16), (180, 72), color="#FFFFFFE0", key="back", bounce=True)
    back["components"][0]["pivot"] = [0, 1]
    help_button = button("Help Button", "?", [call("helpPanel", "SetActive", True)], (1, 1), (-16, -16), (72, 72),
                         color="#FFE08AF0", font=44)
    help_button["components"][0]["pivot"] = [1, 1]
    help_box = [text("Tap a level to play it. Drag the list to see more.", 32, name="Help Text", key="help_levels",
                     anchor=(0.5, 1), pos=(0, -40), size=(560, 200)),
                dict(button("Help Close", "OK", [call("helpPanel#register", "ManualResolve")], (0.5, 0), (0, 30),
                            (160, 64), key="ok"))]
    help_box[1]["components"][0]["pivot"] = [0.5, 0]
    ui = {"name": "Levels UI", "id": "levelsUi",
          "components": [{"type": "Canvas", "sortingOrder": 10}, {"type": "RectTransform"},
                         {"type": "Oskavel.Tools.LoadScene", "id": "loader", "delay": 0.2},
                         {"type": "Oskavel.Tools.LoadScene", "id": "home", "sceneToLoad": "Menu", "delay": 0.2},
                         {"type": "Oskavel.TumboKruffel.MainMenuSetter", "id": "setter", "camera": "MainMenu_Static"},
                         {"type": "Oskavel.TumboKruffel.HomeButton",
                          "onPressBack": [call("levelsUi#setter", "SetMainMenuValue"), call("levelsUi#home", "Load")]}],
          "children": [text("Choose a level", 56, name="Title", key="choose_level", color=[1, 1, 1, 1],
                            anchor=(0.5, 1), pos=(0, -24), size=(800, 80)),
                       scroll, back, help_button, panel("Help Panel", "helpPanel", help_box)]}
    return {"objects": [camera(blur=False), {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
                        {"name": "Scenery", "children": scenery()}, ui, curtain()]}


def level_ui():
    """The home and pause buttons of a level with the pause panel."""
    home = button("Home Button", "Home", [call("levelUi#setter", "SetMainMenuValue"), call("levelUi#home", "Load")],
                  (1, 1), (-16, -16), (120, 64), key="home")
    pause = button("Pause Button", "II", [call("pausePanel", "SetActive", True)], (1, 1), (-152, -16), (80, 64),
                   font=34)
    for b in (home, pause):
        b["components"][0]["pivot"] = [1, 1]
    box = [text("Pause", 48, name="Pause Title", key="pause", anchor=(0.5, 1), pos=(0, -40), size=(560, 64)),
           text("The <b>back key</b> closes this panel, then goes home.", 28, name="Pause Text", key="pause_help",
                anchor=(0.5, 1), pos=(0, -120), size=(560, 90)),
           button("Continue Button", "Continue", [call("pausePanel#register", "ManualResolve")], (0.5, 0), (-120, 30),
                  (200, 70), key="continue"),
           button("Menu Button", "Menu", [call("levelUi#setter", "SetMainMenuValue"), call("levelUi#home", "Load")],
                  (0.5, 0), (120, 30), (200, 70), key="menu")]
    for b in box[2:]:
        b["components"][0]["pivot"] = [0.5, 0]
    return {"name": "Level UI", "id": "levelUi",
            "components": [{"type": "Canvas", "sortingOrder": 20}, {"type": "RectTransform"},
                           {"type": "Oskavel.Tools.LoadScene", "id": "home", "sceneToLoad": "Menu", "delay": 0.2},
                           {"type": "Oskavel.TumboKruffel.MainMenuSetter", "id": "setter", "camera": "Value_1"},
                           {"type": "Oskavel.TumboKruffel.HomeButton",
                            "onPressBack": [call("levelUi#setter", "SetMainMenuValue"), call("levelUi#home", "Load")]}],
            "children": [home, pause, panel("Pause Panel", "pausePanel", box)]}


def dump(obj):
    """One object per line at the top, as the hand-written scenes are."""
    if "objects" in obj:
        return '{"objects": [\n  ' + ",\n  ".join(json.dumps(o, ensure_ascii=False) for o in obj["objects"]) + "\n]}\n"
    return json.dumps(obj, ensure_ascii=False) + "\n"


if __name__ == "__main__":
    (CONTENT / "scenes" / "Menu.json").write_text(dump(menu()))
    (CONTENT / "scenes" / "LevelSelect.json").write_text(dump(level_select()))
    (CONTENT / "templates" / "LevelUI.json").write_text(dump(level_ui()))
