"""The skill shop."""
from common import *
from ui import *
from world import *

L = "Layar"
V = "Pratinjau"

pages = []
for k, (title, skills) in enumerate(SKILLS, start=1):
    h = "%s/Halaman%d" % (L, k)
    pages.append(node("Halaman%d" % k, [rect((0.5, 0), (0, 0), (1280, 330), pivot=(0.5, 0)),
                                        {"type": "SistemSkillShop", "KataKunci": "skill%d" % k, "TombolBeli": h + "/Beli",
                                         "TeksDuit": L + "/Koin/Teks", "Tombol": {"template": "TombolSkill"},
                                         "TempatTombol": h + "/Daftar",
                                         "InfoSkin": skill_records(skills)},
                                        entrance([h + "/Beli"], wait=0.2)], [
        label("Kategori", "SLOT %d · %s" % (k, title), rect((1, 0.5), (-190, 70), (300, 40)), 26, MUTED),
        node("Daftar", [rect((0.5, 0.5), (-120, -10), (700, 170)), {"type": "HorizontalLayout", "spacing": 24}]),
        button("Beli", "", [call(h, "TombolUtama", component="SistemSkillShop")], rect((1, 0.5), (-190, -10), (280, 72)), PRIMARY, 28),
    ], active=False))

tabs = node("Tab", [rect((0.5, 1), (0, -118), (660, 56)), entrance([L + "/Tab/Tab%d" % k for k in (1, 2, 3)], each=0.08, wait=0.3)], [
    node("Tab%d" % k, [rect((0.5, 0.5), (-220 + 220 * (k - 1), 0), (210, 52)), image([1, 1, 1, 1], "pictures/tab_mati.png", raycast=True),
                       {"type": "Button", "onClick": [click(), call("Toko", "BtnSetKategori", k - 1, "SistemKameraSkillShop")]}],
         [label("Teks", SKILLS[k - 1][0], stretch(), 24, LIGHT)]) for k in (1, 2, 3)])

layar = node(L, [canvas(10)], [
    label("Judul", "TOKO SKILL", rect((0.5, 1), (0, -50), (600, 70)), 52, GOLD),
    coin_label("Koin", rect((1, 1), (-130, -50), (220, 54)), L + "/Koin", None),
    button("Kembali", "KEMBALI", [go("MainMenu")], rect((0, 1), (110, -50), (180, 56)), SECONDARY, 24, key="Escape"),
    tabs, *pages,
])


def effect(slot, template):
    spin = [loop("RotY", 360, 4, "Incremental", "Linear")]
    if slot == 1:
        return node("Efek", spin, [{"template": template, "name": "Isi"}], position=[1.3, 1.4, -0.4])
    if slot == 2:
        return node("Efek", [], [{"template": template, "name": "Isi", "position": [0, 0, 0], "rotation": [180, 0, 0],
                                  "scale": [0.06011675] * 3}], position=[0, 0.4, 0])
    return node("Efek", [], [{"template": template, "name": "Isi", "rotation": [-16.574, -180, 0], "scale": [0.06011676] * 3}],
                position=[0, 1.9, -0.3], rotation=[0, 180, 0])


def preview(slot, i, skill):
    """The previewed skill played round the ghost, with its name and what it does beside it (inside
    the view of a 4:3 screen too)."""
    name, info, _, _, template = skill
    return node("Skill%d" % i, [], [
        effect(slot, template),
        node("Nama", [{"type": "TextMesh3D", "text": name, "characterSize": 0.18, "color": GOLD, "bold": True,
                       "anchor": "MiddleLeft"}], position=[-3.45, 2.25, 0.4]),
        node("Info", [{"type": "TextMesh3D", "text": info, "characterSize": 0.12, "color": [0.9, 0.86, 0.96, 1],
                       "anchor": "MiddleLeft"}], position=[-3.45, 1.92, 0.4]),
    ], active=False)


categories = [node("Kategori%d" % k, [], [preview(k, i, skill) for i, skill in enumerate(skills)], active=False)
              for k, (_, skills) in enumerate(SKILLS, start=1)]
shop = node("Toko", [{"type": "SistemKameraSkillShop", "Kategori": 0,
                      "KategoriObject": ["%s/Halaman%d" % (L, k) for k in (1, 2, 3)],
                      "Tombol": ["%s/Tab/Tab%d" % (L, k) for k in (1, 2, 3)],
                      "GambarTombol": ["pictures/tab_mati.png", "pictures/tab_pilih.png"],
                      "SkillKategori": [{"SkillKategori": "%s/Kategori%d" % (V, k),
                                         "SkillList": ["%s/Kategori%d/Skill%d" % (V, k, i) for i in range(3)]} for k in (1, 2, 3)]}])

display = node(V, [{"type": "AutoHideKarakter", "Karakter": [V + "/Pocong", V + "/Kunti"]},
                   {"type": "SetSkin", "MenuKhusus": True, "SkinKarakter": [
                       {"NamaKarakter": "SkinPocong", "RenderKarakter": V + "/Pocong", "Mat": materials(POCONG_SKINS)},
                       {"NamaKarakter": "SkinKunti", "RenderKarakter": V + "/Kunti", "Mat": materials(KUNTI_SKINS)}]}], [
    mesh("Alas", "cylinder", [0, 0.05, 0], [3, 0.05, 3], material="materials/Batu.json"),
    {"template": "ModelPocong", "name": "Pocong", "position": [0, 0.1, 0], "rotation": [0, 180, 0]},
    {"template": "ModelKunti", "name": "Kunti", "position": [0, 0.1, 0], "rotation": [0, 180, 0]},
    *categories,
], position=[0, 0, 0])

objects = common() + [
    camera([0, 2.2, -6.2], [10, 0, 0], 45),
    shop, display,
    *scenery(trees=[([-5, 0, 6], 2.0), ([5, 0, 6.5], 2.3), ([0, 0, 11], 2.8), ([-8.5, 0, 11], 2.5), ([8.5, 0, 11], 2.5)],
             stones=[([-3, 0, 2], 6), ([3.2, 0, 2.4], -12)],
             lamps=[[-2.4, 0, 1], [2.4, 0, 1]]),
    layar,
    {"template": "Transisi"},
]

PATH = "scenes/TokoSkill.json"
COMMENT = "The skill shop: a tab per skill slot, each slot's page of skills, and the previewed skill\nplayed round the chosen ghost. Bought skills go into the player's slots in the next game (docs/menus.md)."
