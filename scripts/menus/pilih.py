"""The character selection."""
from common import *
from ui import *
from world import *

# UI_Control.Btn_Pindah of the object named "CanvasSelesai" starts a tried character's game
# (BtnTestKarakter.v_BehasilPakai), so this scene's curtain carries that name.
T = "CanvasSelesai"
L = "Layar"


def choose(k):
    on, off = ("Panggung/SorotPocong", "Panggung/SorotKunti") if k == 0 else ("Panggung/SorotKunti", "Panggung/SorotPocong")
    return [call(T, "v_SetIdKarakter", k, "UI_Control"), call(on, "SetActive", True), call(off, "SetActive", False)]


def card(name, x, title, stats, children):
    return node(name, [rect((0.5, 0), (x, 150), (360, 200)), image(PANEL)], [
        label("Nama", title, rect((0.5, 1), (0, -32), (340, 50)), 36, GOLD),
        label("Stat", stats, rect((0.5, 1), (0, -78), (340, 34)), 22, MUTED, False)] + children)


k = L + "/Kunti"
pocong_card = card("Pocong", -330, "POCONG", "Darah 150 · Lari 9 · Gratis", [
    button("Pilih", "PILIH", [click(T)] + choose(0), rect((0.5, 0), (0, 48), (220, 58)), PRIMARY)])
kunti_card = card("Kunti", 330, "KUNTI", "Darah 120 · Lari 10", [
    node("Beli", [rect((0.5, 0), (-84, 48), (170, 58)), image(PRIMARY, raycast=True),
                  {"type": "Button", "onClick": [call(k + "/Beli", "v_Beli", component="BtnBeliKarakter")]},
                  {"type": "BtnBeliKarakter", "IDKarakter": "Kunti", "Harga": 1500, "TeksNya": k + "/Beli/Teks",
                   "OnSudahTerbeli": [click(T)] + choose(1),
                   # Owned: the button names her, without the price's coin mark.
                   "OnTerbeli": [call(k + "/Kunci", "SetActive", False), call(k + "/Coba", "SetActive", False),
                                 call(k + "/Beli", "SetActive", True), call(k + "/Beli/Koin", "SetActive", False)],
                   # A tried kunti lasts one run: without owning her the choice goes back to the pocong.
                   "OnBelumTerbeli": choose(0)}],
         [node("Koin", [rect((0, 0.5), (22, 0), (30, 30)), image([1, 1, 1, 1], "pictures/koin.png")]),
          label("Teks", "", rect((0, 0), (14, 0), (-30, 0), anchor_max=(1, 1)), 26, LIGHT)]),
    node("Coba", [rect((0.5, 0), (90, 48), (160, 58)), image(GREEN, raycast=True),
                  {"type": "Button", "onClick": [call(k + "/Coba", "v_Coba", component="BtnTestKarakter")]},
                  {"type": "BtnTestKarakter", "OnVideoSukses": [call(T, "v_SetIdKarakter", 1, "UI_Control"),
                                                                 call(k + "/Coba", "v_BehasilPakai", component="BtnTestKarakter")]}],
         [node("Video", [rect((0, 0.5), (24, 0), (34, 34)), image([1, 1, 1, 1], "pictures/video.png")]),
          label("Teks", "COBA", rect((0, 0), (16, 0), (-34, 0), anchor_max=(1, 1)), 24, LIGHT)]),
    node("Kunci", [rect((1, 1), (-30, -30), (44, 44)), image([1, 1, 1, 1], "pictures/kunci.png"), loop("RotZ", 8, 0.9)]),
])

layar = node(L, [canvas(10), entrance([L + "/Pocong", L + "/Kunti", L + "/Main", L + "/Kembali"], each=0.1, length=0.4, wait=0.5)], [
    label("Judul", "PILIH HANTU", rect((0.5, 1), (0, -54), (700, 80)), 58, GOLD, extra=[loop("ScaleXYZ", 0.03, 1.8)]),
    coin_label("Koin", rect((1, 1), (-130, -50), (220, 54)), L + "/Koin", "BarUang"),
    pocong_card, kunti_card,
    button("Main", "MAIN", [call(T, "CheckNewGame", True, "UI_Control"), go("Game", T)],
           rect((0.5, 0), (0, 60), (240, 70)), GREEN, 34, key="Enter"),
    button("Kembali", "KEMBALI", [go("MainMenu", T)], rect((0, 1), (110, -54), (180, 56)), SECONDARY, 24, key="Escape"),
])

ring_glow = lambda name, x, colour: mesh(name, "cylinder", [x, 0.62, 0], [1.6, 0.02, 1.6], color=colour,
                                         material="materials/Arwah.json", components=[loop("ScaleXZ", 0.12, 1.1)])
stage = node("Panggung", [{"type": "AutoHideKarakter", "Karakter": ["Panggung/SorotPocong", "Panggung/SorotKunti"]},
                          {"type": "SetSkin", "MenuKhusus": True, "SkinKarakter": [
                              {"NamaKarakter": "SkinPocong", "RenderKarakter": "Panggung/Pocong", "Mat": materials(POCONG_SKINS)},
                              {"NamaKarakter": "SkinKunti", "RenderKarakter": "Panggung/Kunti", "Mat": materials(KUNTI_SKINS)}]}], [
    mesh("Lantai", "cylinder", [0, 0.3, 0], [5.6, 0.3, 3.2], material="materials/Batu.json"),
    ring_glow("SorotPocong", -1.35, None), ring_glow("SorotKunti", 1.35, None),
    {"template": "ModelPocong", "name": "Pocong", "position": [-1.35, 0.6, 0], "rotation": [0, 195, 0]},
    {"template": "ModelKunti", "name": "Kunti", "position": [1.35, 0.6, 0], "rotation": [0, 165, 0]},
], position=[0, 0, 0])

objects = common() + [
    camera([0, 2.0, -6.4], [8, 0, 0], 42),
    stage,
    *scenery(trees=[([-5.5, 0, 7], 2.0), ([5.5, 0, 8], 2.2), ([-9, 0, 13], 2.6), ([8.5, 0, 14], 2.4), ([0, 0, 16], 3.0)],
             stones=[([-3.6, 0, 3], 10), ([3.8, 0, 3.4], -8)],
             lamps=[[-3, 0, 1], [3, 0, 1]]),
    *spirit_orbs("Arwah", [[-2.6, 2.3, 1.5], [2.8, 2.6, 2], [0, 3.2, 3]]),
    layar,
    {"template": "Transisi", "name": T},
]

PATH = "scenes/PilihKarakter.json"
COMMENT = "The character selection: both ghosts on a stone stage, a light ring under the chosen one.\nThe pocong is free; the kunti is bought with coins or tried for one run after a video (docs/menus.md)."
