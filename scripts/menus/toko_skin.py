"""The skin shop."""
from common import *
from ui import *
from world import *

L = "Layar"


def skin_records(skins):
    return [{"NamaSkin": n, "NamaPembuat": "Pembuat: " + maker, "TulisanInfo": info, "HargaSkin": price,
             "GambarSkin": "pictures/%s.png" % pic, "MaterialSkin": "materials/%s.json" % mat}
            for n, maker, info, price, pic, mat in skins]


def switch_to(k):
    # Another character's skins: choose it and open the shop again for it.
    return [call("Transisi", "v_SetIdKarakter", k, "UI_Control"), call("Transisi", "Btn_Restart", component="UI_Control")]


def tab(name, caption, k, x):
    return node(name, [rect((0.5, 0.5), (x, 0), (200, 48)), image([1, 1, 1, 1], "pictures/tab_mati.png", raycast=True),
                       {"type": "Button", "onClick": switch_to(k)}],
                [node("Pilih", [stretch(), image([1, 1, 1, 1], "pictures/tab_pilih.png")]), label("Teks", caption, stretch(), 24, LIGHT)])


layar = node(L, [canvas(10)], [
    label("Judul", "TOKO SKIN", rect((0.5, 1), (0, -50), (600, 70)), 52, GOLD),
    coin_label("Koin", rect((1, 1), (-130, -50), (220, 54)), L + "/Koin", None),
    button("Kembali", "KEMBALI", [go("MainMenu")], rect((0, 1), (110, -50), (180, 56)), SECONDARY, 24, key="Escape"),
    # The shown character's tab is framed (AutoHideKarakter shows the frame of the chosen one).
    node("Tab", [rect((0.5, 1), (0, -112), (420, 50)), entrance([L + "/Tab/Pocong", L + "/Tab/Kunti"], each=0.08, wait=0.4),
                 {"type": "AutoHideKarakter", "Karakter": [L + "/Tab/Pocong/Pilih", L + "/Tab/Kunti/Pilih"]}], [
        tab("Pocong", "POCONG", 0, -105), tab("Kunti", "KUNTI", 1, 105)]),
    node("Daftar", [rect((0.5, 0), (0, 120), (1000, 170)), {"type": "HorizontalLayout", "spacing": 18}]),
    node("Aksi", [rect((1, 0.5), (-170, 40), (280, 260)), entrance([L + "/Aksi/Beli", L + "/Aksi/Coba"], each=0.1, wait=0.5)], [
        button("Beli", "", [call("Toko", "TombolUtama", component="SistemSkin")], rect((0.5, 0.5), (0, 60), (260, 72)),
               PRIMARY, 28, children=[]),
        node("Coba", [rect((0.5, 0.5), (0, -30), (260, 60)), image(GREEN, raycast=True),
                      {"type": "Button", "onClick": [call(L + "/Aksi/Coba", "v_Coba", component="BtnTestKarakter")]},
                      # After a watched video the previewed skin is worn without buying it.
                      # The shop then shows it as the worn skin: its check mark, and "SKIN TERPAKAI".
                      {"type": "BtnTestKarakter", "OnVideoSukses": [call(L + "/Aksi/Coba", "v_SetSkinNya", component="TombolSkin"),
                                                                     call("Toko", "CheckSkin", component="SistemSkin"),
                                                                     call("Toko", "CheckTombol", component="SistemSkin")]},
                      {"type": "TombolSkin"}],
             [node("Video", [rect((0, 0.5), (30, 0), (38, 38)), image([1, 1, 1, 1], "pictures/video.png")]),
              label("Teks", "COBA (VIDEO)", rect((0, 0), (22, 0), (-44, 0), anchor_max=(1, 1)), 22, LIGHT)], active=False)]),
])

P = "Pajangan"
shop = node("Toko", [{"type": "SistemSkin", "Karakter": P + "/Karakter", "Tombol": {"template": "TombolSkin"},
                      "TombolCoba": L + "/Aksi/Coba", "TombolBeli": L + "/Aksi/Beli", "TempatTombol": L + "/Daftar",
                      "TeksDuit": L + "/Koin/Teks", "TeksPembuat": P + "/Pembuat", "TeksInfo": P + "/Info",
                      "SkinKarakter": [
                          {"NamaKarakter": "SkinPocong", "ObjKarakter": P + "/Karakter/Pocong", "ObjRenderer": P + "/Karakter/Pocong",
                           "InfoSkin": skin_records(POCONG_SKINS)},
                          {"NamaKarakter": "SkinKunti", "ObjKarakter": P + "/Karakter/Kunti", "ObjRenderer": P + "/Karakter/Kunti",
                           "InfoSkin": skin_records(KUNTI_SKINS)}]}])

display = node(P, [], [
    mesh("Alas", "cylinder", [0, 0.2, 0], [2.2, 0.2, 2.2], material="materials/Batu.json"),
    mesh("Cincin", "cylinder", [0, 0.41, 0], [1.7, 0.01, 1.7], material="materials/Arwah.json",
         components=[loop("ScaleXZ", 0.08, 1.3)]),
    node("Karakter", [], [{"template": "ModelPocong", "name": "Pocong"}, {"template": "ModelKunti", "name": "Kunti"}],
         position=[0, 0.4, 0]),
    # The skin's maker and note start inside the view of a 4:3 screen too.
    node("Pembuat", [{"type": "TextMesh3D", "text": "", "characterSize": 0.15, "color": [1, 0.86, 0.45, 1], "bold": True,
                      "anchor": "MiddleLeft"}], position=[-3.5, 2.3, 0.4]),
    node("Info", [{"type": "TextMesh3D", "text": "", "characterSize": 0.13, "color": [0.9, 0.86, 0.96, 1],
                   "anchor": "MiddleLeft"}], position=[-3.5, 1.98, 0.4]),
])

objects = common() + [
    camera([0, 1.7, -7.2], [5, 0, 0], 40),
    shop, display,
    *scenery(trees=[([-4.5, 0, 6], 2.0), ([4.5, 0, 7], 2.3), ([0, 0, 12], 2.8), ([-8, 0, 12], 2.5), ([8, 0, 12], 2.5)],
             stones=[([-2.8, 0, 2.6], 6), ([3, 0, 2.8], -12)],
             lamps=[[-1.8, 0, 1.6], [1.8, 0, 1.6]]),
    *spirit_orbs("Arwah", [[-1.5, 2.4, 1], [1.6, 2.0, 1.2]]),
    layar,
    {"template": "Transisi"},
]

PATH = "scenes/TokoSkin.json"
COMMENT = "The skin shop: the chosen character on a pedestal, one button per skin below; preview, buy,\nwear or try by video. The tabs switch the character and open the shop again (docs/menus.md)."
