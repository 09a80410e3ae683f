"""The templates the menu scenes and the Game scene's panels share."""
import copy
import json

from fmt import template
from ui import *

FILES = {}


def write(name, comment, o):
    FILES["templates/" + name + ".json"] = template(comment, o)


# The two ghosts as models for the menus: the Game scene's bodies, bones and animators, without
# the player's relay of animation events and without the player's step sounds (which listen to
# the scene's Player, absent from the menus).
PLAYER_ONLY = ("TavroDevAction", "SuaraGerak")
def player_models(game_scene):
    """The bodies under the Game scene's Player/Karakter3D."""
    player = next(o for o in game_scene["objects"] if o["name"] == "Player")
    holder = next(c for c in player["children"] if c["name"] == "Karakter3D")
    return holder["children"]


def models(game_scene):
    """The two ghosts for the menus, made from the player's own bodies, bones and animators
    (without what only the player uses), so a menu shows what the game shows."""
    for m in player_models(game_scene):
        m = copy.deepcopy(m)
        name = m["name"]
        m.pop("position", None)
        m = json.loads(json.dumps(m).replace("Player/Karakter3D/" + name, name))
        m["components"] = [c for c in m["components"] if c["type"] not in PLAYER_ONLY]
        write("Model" + name, "The " + name.lower() + " for menu scenes, written by scripts/make-menus from the player's own model\n"
              "in the Game scene (docs/menus.md).", m)

# The closing transition of every scene: a dusk curtain that rises when the scene opens
# ("buka") and falls when a button changes the scene ("end", whose last moment loads it).
write("Transisi", "The scene-change curtain. UI_Control's scene changes play \"end\" on this object's animator;\nthe curtain falls and the event at its end loads the next scene (animators/TiraiAdegan.json).",
      node("Transisi", [canvas(900, turned=True), {"type": "UI_Control"}, {"type": "Animator", "controller": "animators/TiraiAdegan.json"}],
           [node("Tirai", [stretch(), image([0.09, 0.06, 0.15, 1], raycast=True)],
                 [label("Judul", "HANTU", rect((0.5, 0.5), (0, 20), (800, 120)), 72, [0.55, 0.42, 0.68, 1]),
                  node("Bulan", [rect((0.5, 0.5), (0, 130), (90, 90)), image([0.95, 0.9, 0.75, 0.9], "pictures/bulat.png")])])]))

# The shared sound player: ids 0 press, 1 success, 2 coins after a video, 3 failure.
write("Suara", "The interface sounds of a menu scene (KumpulanSuara ids 0 press, 1 success, 2 coins after a\nvideo, 3 failure).",
      node("Suara", [{"type": "AudioSource", "playOnAwake": False},
                     {"type": "KumpulanSuara", "source": "Suara",
                      "clips": ["sounds/click.wav", "sounds/success.wav", "sounds/coins.wav", "sounds/failure.wav"]}]))

# A skin button: picture, price tag, check mark on the worn skin, try mark while not owned.
def item_button(name, press, comment, try_mark):
    kids = [node("Gambar", [rect((0.5, 0.5), (0, 12), (104, 104)), image([1, 1, 1, 1])]),
            node("Centang", [rect((1, 1), (-16, -16), (40, 40)), image([0.45, 0.85, 0.5, 1], "pictures/centang.png")], active=False),
            node("Label", [rect((0.5, 0), (0, 20), (132, 34)), image([0.08, 0.05, 0.1, 0.85])],
                 [node("Koin", [rect((0, 0.5), (16, 0), (26, 26)), image([1, 1, 1, 1], "pictures/koin.png")]),
                  label("Harga", "0", rect((0.5, 0.5), (12, 0), (96, 34)), 22, GOLD)])]
    if try_mark:
        kids.append(node("Coba", [rect((0, 1), (18, -16), (40, 40)), image([1, 1, 1, 1], "pictures/video.png")], active=False))
    fields = {"type": "TombolSkin", "Img_Pocong": name + "/Gambar", "Harga": name + "/Label/Harga",
              "Obj_Centang": name + "/Centang", "Obj_Harga": name + "/Label"}
    if try_mark:
        fields["Obj_TombolCoba"] = name + "/Coba"
    o = node(name, [{"type": "RectTransform", "sizeDelta": [150, 160]}, image([0.2, 0.15, 0.3, 0.95], raycast=True),
                    {"type": "Button", "onClick": [call(name, press, component="TombolSkin")]}, fields], kids)
    write(name, comment, o)


item_button("TombolSkin", "PencetTombol", "A skin button of the skin shop (cloned once per skin by SistemSkin).", True)
item_button("TombolSkill", "PencetTombolSkill", "A skill button of a skill shop page (cloned once per skill by SistemSkillShop).", False)


# The settings panel: the root stays active so its Pengaturan applies the stored settings when
# the scene starts; "Kartu" is what a settings button shows and "TUTUP" hides.
def slider_row(name, caption, y, lo, hi):
    base = "PanelPengaturan/Kartu/Isi/" + name
    return node(name, [rect((0.5, 0.5), (0, y), (560, 90))], [
        label("Judul", caption, rect((0, 1), (0, 0), (300, 36), pivot=(0, 1)), 26, LIGHT, align="MiddleLeft"),
        label("Nilai", "100%", rect((1, 1), (0, 0), (160, 36), pivot=(1, 1)), 26, GOLD, align="MiddleRight"),
        node("Geser", [rect((0.5, 0), (0, 18), (540, 26)), image([0.06, 0.04, 0.1, 0.9], raycast=True),
                       {"type": "Slider", "minValue": lo, "maxValue": hi, "wholeNumbers": True, "value": 100,
                        "fillImage": base + "/Geser/Isi", "handle": base + "/Geser/Pegangan",
                        "onValueChanged": [call("PanelPengaturan", "UbahPengaturan", component="Pengaturan")]}],
             [node("Isi", [stretch((6, 6)), image([0.78, 0.45, 0.62, 1])]),
              node("Pegangan", [rect((1, 0.5), (0, 0), (34, 44)), image([1, 0.9, 0.7, 1], "pictures/bulat.png")])])])


k = "PanelPengaturan/Kartu"
i = k + "/Isi"
write("PanelPengaturan", "The settings panel: music and effects volume and camera sensitivity, applied at once and kept\nin the saved progress (docs/saved-progress.md). Show it by activating its \"Kartu\".",
      node("PanelPengaturan", [canvas(600, turned=True), {"type": "Pengaturan",
            "SliderMusik": i + "/Musik/Geser", "SliderEfek": i + "/Efek/Geser", "SliderSensitivitas": i + "/Sensitivitas/Geser",
            "TeksMusik": i + "/Musik/Nilai", "TeksEfek": i + "/Efek/Nilai", "TeksSensitivitas": i + "/Sensitivitas/Nilai"}],
           [node("Kartu", [stretch(), image(DIM, raycast=True), {"type": "UI_Control"}], [
               node("Isi", [rect((0.5, 0.5), (0, 0), (660, 520)), image(SOLID), pop_up(0.3, real_time=True)], [
                   label("Judul", "PENGATURAN", rect((0.5, 1), (0, -50), (600, 60)), 40, GOLD),
                   slider_row("Musik", "Musik", 115, 0, 100),
                   slider_row("Efek", "Efek Suara", 7, 0, 100),
                   slider_row("Sensitivitas", "Sensitivitas Kamera", -101, 25, 300),
                   button("Tutup", "TUTUP", [call(k, "close", component="UI_Control")], rect((0.5, 0.5), (0, -200), (240, 60)),
                          SECONDARY)])], active=False)]))


# Skills of the shop. SetSkill puts a slot-2 clone at the player's T_Kentut turned (180, 0, 0)
# and scaled 0.06011675, and a slot-3 clone at T_Teriak turned (-16.574, -180, 0) and scaled
# 0.06011676; each template's "Isi" undoes that turn and scale (both turns are half turns, so
# each is its own inverse), so what is inside is laid out in the anchor's own frame.
UNSCALE = round(1 / 0.06011675, 4)


def particles(rate, life, speed, size, end_size, colour, direction=(0, 1, 0), spread=85, burst=0, most=300):
    p = {"type": "ParticleSystem", "emissionRate": rate, "lifetime": life, "startSpeed": speed, "startSize": size,
         "endSize": end_size, "startColor": colour, "endColor": colour[:3] + [0], "direction": list(direction),
         "spreadAngle": spread, "maxParticles": most}
    if burst:
        p["burstCount"] = burst
    return p


def skill_effect(name, slot, comment, turn, offset, parts):
    # The clone is hidden until the skill runs; the player switches it on and off.
    isi = {"name": "Isi", "rotation": turn, "scale": [UNSCALE] * 3, "children": parts}
    root = {"name": name, "children": [isi]}
    if offset:
        # Slot-2 clones keep the template's own position, in the anchor's frame.
        root["position"] = offset
    write(name, comment, root)


def hit(name, tag, collider, look, position=(0, 0, 0)):
    return {"name": name, "tag": tag, "position": list(position), "components": [collider, look]}


def sphere(r):
    return {"type": "SphereCollider", "isTrigger": True, "radius": r}


def boxc(size, centre=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(centre)}


# Slot 2, round the body while the spin lasts (the anchor is behind the hips: the mist is
# centred 0.5 ahead of it, on the body).
body = [0, -0.2, 0.5]
skill_effect("Skill2Kabut", 2, "Slot-2 skill \"Kabut Kafan\": a close shroud mist that hurts what stands right by the body.",
             [180, 0, 0], body,
             [hit("Kabut", "Skill2", sphere(2.2), particles(55, 1.3, 1.6, 0.7, 1.8, [0.78, 0.92, 0.78, 0.55]))])
skill_effect("Skill2Melati", 2, "Slot-2 skill \"Kabut Melati\": a wide ring of jasmine petals that reaches twice as far, thinly.",
             [180, 0, 0], body,
             [hit("Kelopak", "Skill2", sphere(4.5), particles(80, 1.8, 3.2, 0.35, 0.6, [1, 0.95, 0.97, 0.8], (0, 0.3, 1), 180, 0, 400))])
skill_effect("Skill2Badai", 2, "Slot-2 skill \"Badai Arwah\": three spirit whirls round the body, each a hit of its own.",
             [180, 0, 0], body,
             [hit("Pusaran" + str(i), "Skill2", sphere(1.1), particles(45, 0.8, 1.2, 0.45, 0.1, [0.5, 0.6, 1, 0.8], (0, 1, 0), 40),
                  (1.8 * dx, 0, 1.8 * dz)) for i, (dx, dz) in enumerate([(0, 1), (0.87, -0.5), (-0.87, -0.5)])])

# Slot 3, from the head forward during the leap.
skill_effect("Skill3Jerit", 3, "Slot-3 skill \"Jeritan\": a shock a few steps ahead of the face.",
             [-16.574, 180, 0], None,
             [hit("Gelombang", "Skill3", boxc((2.4, 2.4, 4), (0, 0, 2)),
                  particles(50, 0.7, 7, 0.5, 1.2, [0.85, 0.7, 1, 0.8], (0, 0, 1), 35, 40))])
skill_effect("Skill3Panjang", 3, "Slot-3 skill \"Jeritan Panjang\": a narrow beam that reaches three times as far.",
             [-16.574, 180, 0], None,
             [hit("Sinar", "Skill3", boxc((1, 1, 12), (0, 0, 6)),
                  particles(90, 0.9, 14, 0.3, 0.5, [1, 0.55, 0.75, 0.85], (0, 0, 1), 6, 60))])
skill_effect("Skill3Gelombang", 3, "Slot-3 skill \"Gelombang Jerit\": a ring that spreads all round the landing ghost.",
             [-16.574, 180, 0], None,
             [hit("Cincin", "Skill3", sphere(3.8),
                  particles(0, 0.6, 6, 0.6, 1.4, [1, 0.85, 0.5, 0.8], (0, 0, 1), 180, 90))])

# Slot 1 shots beside the orb (templates/Skill1.json): three orbs side by side, or one giant.
def orb(name, scale, radius, position=(0, 0, 0)):
    return {"name": name, "tag": "Skill1", "position": list(position), "components": [sphere(radius)], "children": [
        {"name": "Inti", "scale": [scale] * 3, "components": [
            {"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer", "materials": ["materials/Arwah.json"]}]},
        {"name": "Aura", "components": [particles(60, 0.5, 0.6, 0.45 * scale * 2, 0.05, [0.55, 0.5, 1, 0.7], (0, 0, -1), 70)]}]}


def shot(name, comment, parts):
    write(name, comment, {"name": name, "tag": "Skill1", "components": [
        {"type": "Rigidbody", "mass": 1, "useGravity": False, "angularDrag": 0}], "children": parts})


shot("Skill1Tiga", "Slot-1 skill \"Arwah Kembar\": three spirit orbs side by side, a wider volley.",
     [orb("Kiri", 0.4, 0.4, (-1, 0, 0)), orb("Tengah", 0.4, 0.4), orb("Kanan", 0.4, 0.4, (1, 0, 0))])
shot("Skill1Raksasa", "Slot-1 skill \"Arwah Raksasa\": one giant orb that sweeps a broad path.",
     [orb("Inti", 1.3, 1.4)])
