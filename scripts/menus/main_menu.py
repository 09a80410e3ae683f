"""The title menu."""
from common import *
from ui import *
from world import *

L = "Layar"          # the menu's canvas
M = L + "/Menu"      # its column of buttons

menu_buttons = [
    ("Main", "MAIN", [call("Transisi", "CheckNewGame", True, "UI_Control"), go("Game")], PRIMARY),
    ("Karakter", "KARAKTER", [go("PilihKarakter")], SECONDARY),
    ("Skin", "SKIN", [go("TokoSkin")], SECONDARY),
    ("Skill", "SKILL", [go("TokoSkill")], SECONDARY),
    ("Upgrade", "UPGRADE", [click(), call(L + "/InfoUpgrade", "SetActive", True)], SECONDARY),
]
column = [button(n, caption, hook, rect((0.5, 1), (0, -40 - 74 * i), (330, 62)), colour, 30)
          for i, (n, caption, hook, colour) in enumerate(menu_buttons)]
row = [
    button("Pengaturan", "PENGATURAN", [click(), call("PanelPengaturan/Kartu", "SetActive", True)],
           rect((0, 0), (40, 40), (230, 54), pivot=(0, 0)), SECONDARY, 24),
    button("Komunitas", "KOMUNITAS", [call("Transisi", "Btn_Url", "https://www.example.com/hantu", "UI_Control")],
           rect((0, 0), (282, 40), (210, 54), pivot=(0, 0)), SECONDARY, 24),
    # The downloaded list of player names (scenes/DaftarNama.json, docs/props.md).
    button("Pemain", "PEMAIN", [go("DaftarNama")],
           rect((0, 0), (504, 40), (170, 54), pivot=(0, 0)), SECONDARY, 24),
    button("Keluar", "KELUAR", [call("Transisi", "Btn_ExitGame", component="UI_Control")],
           rect((0, 0), (686, 40), (160, 54), pivot=(0, 0)), [0.45, 0.16, 0.22, 0.96], 24),
]

info_upgrade = node("InfoUpgrade", [stretch(), image(DIM, raycast=True), {"type": "UI_Control"}], [
    node("Isi", [rect((0.5, 0.5), (0, 0), (620, 330)), image(PANEL), pop_up(0.3)], [
        label("Judul", "UPGRADE", rect((0.5, 1), (0, -46), (560, 56)), 40, GOLD),
        label("Pesan", "Darah, lari, skor dan koin di-upgrade\nsaat bermain: tekan JEDA (Esc),\nlalu UPGRADE.",
              rect((0.5, 0.5), (0, 20), (580, 110)), 24, LIGHT, False),
        button("Main", "MAIN", [call("Transisi", "CheckNewGame", True, "UI_Control"), go("Game")],
               rect((0.5, 0), (-130, 50), (220, 60)), PRIMARY),
        button("Tutup", "TUTUP", [call(L + "/InfoUpgrade", "close", component="UI_Control")],
               rect((0.5, 0), (130, 50), (220, 60)), SECONDARY)])], active=False)

kunti_badge = node("LencanaKunti", [rect((0.5, 1), (250, -114), (150, 62)), image([0.3, 0.2, 0.34, 0.96], raycast=True),
                                     {"type": "Button", "onClick": [call(L + "/Menu/LencanaKunti", "v_Beli", component="BtnBeliKarakter")]},
                                     {"type": "BtnBeliKarakter", "IDKarakter": "Kunti", "Harga": 1500,
                                      "TeksNya": M + "/LencanaKunti/Harga",
                                      "OnSudahTerbeli": [go("PilihKarakter")],
                                      "OnTerbeli": [call(M + "/LencanaKunti/Kunci", "SetActive", False)],
                                      # A tried kunti lasts one run: the menu falls back to the pocong.
                                      "OnBelumTerbeli": [call("Transisi", "v_SetIdKarakter", 0, "UI_Control"),
                                                         call("Hantu/Pocong", "SetActive", True),
                                                         call("Hantu/Kunti", "SetActive", False)]}],
                   [node("Kunci", [rect((0, 0.5), (24, 0), (34, 34)), image([1, 1, 1, 1], "pictures/kunci.png")]),
                    label("Harga", "", rect((0.5, 0.5), (14, 0), (110, 50)), 22, GOLD)])

canvas_menu = node(L, [canvas(10)], [
    label("Judul", "HANTU", rect((0, 1), (60, -40), (520, 130), pivot=(0, 1)), 112, GOLD, align="MiddleLeft",
          extra=[loop("ScaleXYZ", 0.04, 1.6)]),
    label("SubJudul", "Teror di Kampung Senja", rect((0, 1), (66, -160), (520, 40), pivot=(0, 1)), 28, MUTED,
          False, "MiddleLeft"),
    node("Menu", [rect((0, 1), (60, -220), (330, 380), pivot=(0, 1)), entrance([M + "/" + b["name"] for b in column],
                                                                              slide=True, each=0.07, length=0.45, wait=0.5)],
         column + [kunti_badge]),
    node("Bawah", [rect((0, 0), (0, 0), (700, 130), pivot=(0, 0)), entrance([L + "/Bawah/" + b["name"] for b in row], each=0.08, wait=0.9)],
         row),
    coin_label("Koin", rect((1, 1), (-130, -50), (220, 54)), L + "/Koin"),
    button("GratisKoin", "GRATIS +50", [call("Transisi", "IklanGratisDuit", 50, "UI_Control")],
           rect((1, 1), (-130, -120), (220, 54)), GREEN, 24,
           children=[node("Video", [rect((0, 0.5), (-26, 0), (44, 44)), image([1, 1, 1, 1], "pictures/video.png"),
                                    loop("ScaleXYZ", 0.12, 0.8)])],
           extra=[loop("PosY", 4, 1.4)]),
    info_upgrade,
])

# The chosen ghost stands by the path, in its worn skin; spirit lights drift round it.
ghosts = node("Hantu", [{"type": "AutoHideKarakter", "Karakter": ["Hantu/Pocong", "Hantu/Kunti"]},
                        {"type": "SetSkin", "MenuKhusus": True, "SkinKarakter": [
                            {"NamaKarakter": "SkinPocong", "RenderKarakter": "Hantu/Pocong", "Mat": materials(POCONG_SKINS)},
                            {"NamaKarakter": "SkinKunti", "RenderKarakter": "Hantu/Kunti", "Mat": materials(KUNTI_SKINS)}]}],
              [{"template": "ModelPocong", "name": "Pocong"}, {"template": "ModelKunti", "name": "Kunti"}],
              position=[1.7, 0, 0], rotation=[0, 205, 0])

objects = common() + [
    camera([0, 1.9, -7.4], [7, 0, 0], 42),
    ghosts,
    mesh("Jalan", "plane", [1.4, 0.01, 5], [0.25, 1, 1.4], color=[0.34, 0.28, 0.24]),
    *scenery(trees=[([-7, 0, 12], 1.8), ([-3.5, 0, 17], 2.2), ([6.5, 0, 13], 2.0), ([10, 0, 19], 2.6), ([-11, 0, 20], 2.4), ([2, 0, 24], 2.8)],
             stones=[([-2.6, 0, 3.2], 8), ([-1.4, 0, 4.6], -6), ([-3.4, 0, 5.8], 14), ([4.2, 0, 4.8], -10)],
             lamps=[[-0.6, 0, 2.2], [3.4, 0, 2.6]]),
    *spirit_orbs("Arwah", [[-1.2, 1.6, 3], [2.6, 2.2, 3.6], [0.4, 2.6, 6], [4.5, 1.4, 5.5]]),
    canvas_menu,
    {"template": "PanelPengaturan"},
    {"template": "Transisi"},
]

PATH = "scenes/MainMenu.json"
COMMENT = "The title menu: the chosen ghost by a graveyard path at dusk, and the way to everything:\nplay, characters, skins, skills, upgrades, free coins, settings, the web page, the list\nof players and quit\n(docs/menus.md)."
