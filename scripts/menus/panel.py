"""The Game scene's panels: scenes/Game/Panel.json."""
from common import *
from ui import *
from world import *

C = "CanvasSelesai"
J = "CanvasJeda"
U = "CanvasUpgrade"

# Results: shown by the hub (GameSystem.UI_Selesai) when the player has died.
k = C + "/Kartu"
claims = [k + "/Tombol/Ambil", k + "/Tombol/AmbilVideo", k + "/Tombol/Dobel"]
results = node(C, [canvas(200, turned=True), {"type": "CanvasSelesai", "Teks_Score": k + "/Skor/Nilai", "Teks_Highscore": k + "/Terbaik/Nilai",
                                 "Teks_Koin_Bonus": k + "/Bonus/Nilai", "Teks_Koin_Double": k + "/Tombol/Dobel/Nilai",
                                 "Transisi": "Transisi", "TombolKlaim": claims},
                   {"type": "UI_Control", "OnEnables": [call("TombolJeda", "SetActive", False)]}], [
    node("Latar", [stretch(), image(DIM, raycast=True)]),
    node("Kartu", [rect((0.5, 0.5), (0, 0), (720, 600)), image(PANEL), pop_up(0.4)], [
        label("Judul", "PERMAINAN SELESAI", rect((0.5, 1), (0, -52), (680, 64)), 46, GOLD),
        node("Skor", [rect((0.5, 1), (-170, -140), (300, 90))], [
            label("Label", "SKOR", rect((0.5, 1), (0, -16), (300, 30)), 22, MUTED),
            label("Nilai", "0", rect((0.5, 0), (0, 24), (300, 50)), 44, LIGHT)]),
        node("Terbaik", [rect((0.5, 1), (170, -140), (300, 90))], [
            label("Label", "SKOR TERBAIK", rect((0.5, 1), (0, -16), (300, 30)), 22, MUTED),
            label("Nilai", "0", rect((0.5, 0), (0, 24), (300, 50)), 44, LIGHT)]),
        node("Bonus", [rect((0.5, 1), (0, -250), (420, 84)), image([0.06, 0.04, 0.1, 0.9])], [
            label("Label", "BONUS KOIN", rect((0.5, 1), (0, -14), (400, 26)), 20, MUTED),
            node("Ikon", [rect((0.5, 0), (-70, 28), (40, 40)), image([1, 1, 1, 1], "pictures/koin.png"), loop("RotY", 20, 0.8)]),
            label("Nilai", "00", rect((0.5, 0), (20, 28), (200, 48)), 40, GOLD)]),
        node("Tombol", [rect((0.5, 0), (0, 40), (680, 260), pivot=(0.5, 0)),
                        entrance([k + "/Tombol/" + n for n in ("Ambil", "AmbilVideo", "Dobel", "MainLagi", "Menu")],
                                 each=0.1, length=0.35, wait=0.35, hidden=True)], [
            button("Ambil", "AMBIL", [call(C, "Claim", False, "CanvasSelesai")], rect((0.5, 1), (-170, -40), (320, 64)), PRIMARY),
            button("AmbilVideo", "AMBIL (VIDEO)", [call(C, "Iklan", False, "CanvasSelesai")],
                   rect((0.5, 1), (170, -40), (320, 64)), GREEN, 26,
                   children=[node("Video", [rect((0, 0.5), (26, 0), (34, 34)), image([1, 1, 1, 1], "pictures/video.png")])]),
            # The button itself grows in with the entrance; a loop of its own scale would start
            # from the entrance's nothing and keep it there, so its video mark pulses instead.
            button("Dobel", "x2 + MAIN LAGI", [call(C, "Iklan", True, "CanvasSelesai")], rect((0.5, 1), (0, -116), (660, 64)),
                   [0.7, 0.45, 0.18, 0.96], 28,
                   children=[node("Video", [rect((0, 0.5), (34, 0), (44, 44)), image([1, 1, 1, 1], "pictures/video.png"),
                                            loop("ScaleXYZ", 0.18, 0.7)]),
                             label("Nilai", "00", rect((1, 0.5), (-60, 0), (110, 50)), 30, GOLD)]),
            button("MainLagi", "MAIN LAGI", [call("Transisi", "Btn_Restart", component="UI_Control")],
                   rect((0.5, 1), (-170, -192), (320, 60)), SECONDARY, 26),
            # Leaving the run for the menu shows an advertisement (no reward) over the change.
            button("Menu", "MENU UTAMA", [call("Transisi", "Fungsi_Iklan", component="UI_Control"), go("MainMenu")],
                   rect((0.5, 1), (170, -192), (320, 60)), SECONDARY, 26)])])],
    active=False)

# The pause menu: showing it pauses the game (its UI_Control sets the time scale to 0 when
# enabled and back to 1 when hidden); it enters on real time because the game is paused.
q = J + "/Kartu"
pause = node(J, [canvas(300, turned=True), {"type": "UI_Control",
                               "OnEnables": [call(J, "SetTime", 0.0, "UI_Control"), call("TombolJeda", "SetActive", False)],
                               "OnDisables": [call(J, "SetTime", 1.0, "UI_Control"), call("TombolJeda", "SetActive", True)]}], [
    node("Latar", [stretch(), image(DIM, raycast=True)]),
    node("Kartu", [rect((0.5, 0.5), (0, 0), (440, 500)), image(PANEL),
                   entrance([q + "/" + n for n in ("Lanjut", "Upgrade", "Pengaturan", "MainUlang", "Menu")],
                            each=0.06, length=0.3, real_time=True)], [
        label("Judul", "JEDA", rect((0.5, 1), (0, -52), (400, 64)), 50, GOLD),
        button("Lanjut", "LANJUT", [call(J, "close", component="UI_Control")], rect((0.5, 1), (0, -140), (340, 62)), PRIMARY,
               key="Escape"),
        button("Upgrade", "UPGRADE", [click(J), call(U, "SetActive", True)], rect((0.5, 1), (0, -214), (340, 62)), SECONDARY),
        button("Pengaturan", "PENGATURAN", [click(J), call("PanelPengaturan/Kartu", "SetActive", True)],
               rect((0.5, 1), (0, -288), (340, 62)), SECONDARY),
        # The curtain's animation needs the clock running: close the pause first.
        button("MainUlang", "MAIN ULANG", [call(J, "close", component="UI_Control"), call("Transisi", "Btn_Restart", component="UI_Control")],
               rect((0.5, 1), (0, -362), (340, 62)), SECONDARY),
        button("Menu", "MENU UTAMA", [call(J, "close", component="UI_Control"), go("MainMenu")],
               rect((0.5, 1), (0, -436), (340, 62)), [0.45, 0.16, 0.22, 0.96])])], active=False)

pause_button = node("TombolJeda", [canvas(100, turned=True)], [
    button("Jeda", None, [call(J, "SetActive", True)], rect((0, 1), (34, -92), (100, 100), pivot=(0, 1)), [0.15, 0.12, 0.25, 0.85],
           key="Escape", children=[node("Ikon", [rect((0.5, 0.5), (0, 0), (52, 52)), image([1, 1, 1, 1], "pictures/jeda.png")])])])

# Upgrades, opened from the pause menu over it.
u = U + "/Kartu"


def frame(i, x):
    f = "%s/Frame%d" % (u, i)
    return node("Frame%d" % i, [rect((0.5, 0.5), (x, -10), (250, 330)), image([0.18, 0.13, 0.27, 0.96]),
                                {"type": "FrameBeliUpgrade", "ID": i, "TeksAtas": f + "/Judul", "GambarTengah": f + "/Ikon",
                                 "TeksLevel": f + "/Level", "TeksTombol": f + "/Beli/Teks", "Tombol": f + "/Beli",
                                 "IkonHarga": f + "/Beli/Koin"}], [
        label("Judul", "", rect((0.5, 1), (0, -32), (230, 40)), 28, GOLD),
        node("Ikon", [rect((0.5, 1), (0, -118), (96, 96)), image([1, 1, 1, 1]), loop("ScaleXYZ", 0.06, 1.2 + 0.15 * i)]),
        label("Level", "", rect((0.5, 0), (0, 112), (230, 34)), 24, LIGHT),
        button("Beli", "", [call(f, "FungsiTombol", component="FrameBeliUpgrade")], rect((0.5, 0), (0, 48), (210, 60)), PRIMARY, 26,
               children=[node("Koin", [rect((0, 0.5), (22, 0), (28, 28)), image([1, 1, 1, 1], "pictures/koin.png")])])])


upgrades = node(U, [canvas(400), {"type": "CanvasUpgrade", "CharData": "data/UpgradeKarakter.json",
                                  "TombolBeli": ["%s/Frame%d" % (u, i) for i in range(4)]},
                    {"type": "UI_Control"}], [
    node("Latar", [stretch(), image(DIM, raycast=True)]),
    node("Kartu", [rect((0.5, 0.5), (0, 0), (1160, 560)), image(SOLID),
                   entrance(["%s/Frame%d" % (u, i) for i in range(4)], slide=True, each=0.07, length=0.4, real_time=True)], [
        label("Judul", "UPGRADE", rect((0.5, 1), (0, -48), (600, 60)), 46, GOLD),
        coin_label("Koin", rect((1, 1), (-140, -48), (220, 54)), u + "/Koin", "BarUang"),
        *[frame(i, -405 + 270 * i) for i in range(4)],
        button("Kembali", "KEMBALI", [call(U, "close", component="UI_Control")], rect((0.5, 0), (0, 48), (240, 60)), SECONDARY)])],
    active=False)

# What reaches the player when the scene starts: worn skin, equipped skills, bought upgrades.
shop_systems = node("SistemToko", [
    {"type": "SetSkin", "SkinKarakter": [
        {"NamaKarakter": "SkinPocong", "RenderKarakter": "Player/Karakter3D/Pocong", "Mat": materials(POCONG_SKINS)},
        {"NamaKarakter": "SkinKunti", "RenderKarakter": "Player/Karakter3D/Kunti", "Mat": materials(KUNTI_SKINS)}]},
    {"type": "SetSkill",
     "Temp_Skill1": [{"template": t} for _, _, _, _, t in SKILLS[0][1]],
     "Temp_Skill2": [{"template": t} for _, _, _, _, t in SKILLS[1][1]],
     "Temp_Skill3": [{"template": t} for _, _, _, _, t in SKILLS[2][1]],
     # A bought skill names its button (the skill shop's own records).
     **{"InfoSkill%d" % k: skill_records(skills) for k, (_, skills) in enumerate(SKILLS, start=1)}},
    {"type": "SistemUpgrade", "CharData": "data/UpgradeKarakter.json"}])

# The ad starter, for a game started straight in this scene; after a menu it removes itself.
ads = {"name": "Iklan", "components": [{"type": "Iklan"}]}

objects = [shop_systems, ads, pause_button, results, pause, upgrades, {"template": "PanelPengaturan"}, {"template": "Transisi"}]

PATH = "scenes/Game/Panel.json"
PART = True
COMMENT = ("The Game scene's panels over the game screen: results, pause, upgrades, settings, the scene-change\n"
           "curtain, and what applies the worn skin, equipped skills and bought upgrades (docs/menus.md).")
