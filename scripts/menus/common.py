"""What the menu scenes share: scene changes, the coin label, the sky and the scenery, the
skins and skills on sale."""
from ui import *
from world import *


def go(scene_name, transition="Transisi"):
    return call(transition, "Btn_Pindah", scene_name, "UI_Control")


def click(transition="Transisi"):
    return call(transition, "CustomSuara", 0, "UI_Control")


def coin_label(name, r, path, component="TextDuit"):
    """The stored coins with a coin icon at `path`: TextDuit groups thousands, BarUang plain digits."""
    comps = [r, image([0.08, 0.05, 0.1, 0.75])]
    if component:
        comps.append({"type": component})
    if component == "TextDuit":
        comps[-1]["Teks"] = path + "/Teks"
    return node(name, comps, [
        node("Ikon", [rect((0, 0.5), (28, 0), (40, 40)), image([1, 1, 1, 1], "pictures/koin.png")]),
        label("Teks", "0", rect((0, 0), (22, 0), (-44, 0), anchor_max=(1, 1)), 28, GOLD)])


# The skins of each character, in skin-number order (the skin shop's InfoSkin uses the same).
POCONG_SKINS = [
    ("Kafan Putih", "Tukang Kafan Desa", "Kain kafan bersih, diikat rapi.", 0, "skin_pocong_putih", "Kafan"),
    ("Kafan Lusuh", "Penggali Kubur", "Lama terkubur, penuh lumpur makam.", 150, "skin_pocong_lusuh", "SkinKafanLusuh"),
    ("Kafan Malam", "Penjaga Malam", "Ungu senja dengan tali emas.", 250, "skin_pocong_malam", "SkinKafanMalam"),
    ("Kafan Batik", "Pembatik Tua", "Motif parang cokelat keemasan.", 400, "skin_pocong_batik", "SkinKafanBatik"),
    ("Kafan Arwah", "Dukun Gunung", "Bercahaya biru di kegelapan.", 900, "skin_pocong_arwah", "SkinKafanArwah"),
]
KUNTI_SKINS = [
    ("Gaun Putih", "Penjahit Kampung", "Gaun panjang putih pucat.", 0, "skin_kunti_putih", "Gaun"),
    ("Gaun Merah", "Penari Malam", "Merah darah, tak pernah kering.", 200, "skin_kunti_merah", "SkinGaunMerah"),
    ("Gaun Melati", "Gadis Kebun", "Bertabur bunga melati harum.", 450, "skin_kunti_melati", "SkinGaunMelati"),
    ("Gaun Rembulan", "Dukun Gunung", "Bercahaya hijau bulan purnama.", 1000, "skin_kunti_rembulan", "SkinGaunRembulan"),
]


def materials(skins):
    return ["materials/%s.json" % s[5] for s in skins]


def common(shown_models=None):
    """Sky, lights, sounds, the menus' music, the ad starter and the scene-change curtain."""
    music = {"name": "Musik", "components": [{"type": "AudioSource", "clip": "sounds/musik_menu.wav", "loop": True,
                                              "playOnAwake": True, "group": "Music", "volume": 0.45}]}
    return [atmosphere(), *lights(), {"template": "Suara"}, music, {"name": "Iklan", "components": [{"type": "Iklan"}]}]


def scenery(trees, stones, lamps):
    out = [ground()]
    out += [prop("Pohon", "Pohon%d" % (i + 1), p, scale=s) for i, (p, s) in enumerate(trees)]
    out += [prop("Nisan", "Nisan%d" % (i + 1), p, rotation=[0, r, 0]) for i, (p, r) in enumerate(stones)]
    out += [prop("Lampu", "Lampu%d" % (i + 1), p) for i, p in enumerate(lamps)]
    return out


def spirit_orbs(prefix, points):
    """Floating spirit lights that bob, each at its own pace."""
    return [mesh(prefix + str(i + 1), "sphere", p, [0.18, 0.18, 0.18], material="materials/Arwah.json",
                 components=[loop("PosY", 0.35, 2.2 + 0.4 * i, random=True)]) for i, p in enumerate(points)]


# Per slot: (category title, [(name, maker line, price, icon, template)]).
SKILLS = [
    ("SERANGAN", [("Bola Arwah", "Satu bola arwah yang memburu sasaran.", 0, "skill_bola_arwah", "Skill1"),
                  ("Arwah Kembar", "Tiga bola berjajar, sapuan lebar.", 300, "skill_arwah_kembar", "Skill1Tiga"),
                  ("Arwah Raksasa", "Satu bola besar yang menerjang.", 650, "skill_arwah_raksasa", "Skill1Raksasa")]),
    ("KABUT", [("Kabut Kafan", "Kabut rapat di sekitar badan.", 0, "skill_kabut_kafan", "Skill2Kabut"),
               ("Kabut Melati", "Kelopak melati, jangkauan dua kali.", 350, "skill_kabut_melati", "Skill2Melati"),
               ("Badai Arwah", "Tiga pusaran arwah berputar.", 700, "skill_badai_arwah", "Skill2Badai")]),
    ("JERITAN", [("Jeritan", "Gelombang kejut di depan wajah.", 0, "skill_jerit", "Skill3Jerit"),
                 ("Jeritan Panjang", "Sinar sempit, tiga kali lebih jauh.", 400, "skill_jerit_panjang", "Skill3Panjang"),
                 ("Gelombang Jerit", "Cincin yang menyebar ke segala arah.", 800, "skill_gelombang_jerit", "Skill3Gelombang")]),
]


def skill_records(skills):
    """A slot's skills as the skill shop's records (SistemSkillShop.SkinSetup)."""
    return [{"NamaSkin": n, "NamaPembuat": info, "HargaSkin": price, "GambarSkin": "pictures/%s.png" % icon}
            for n, info, price, icon, _ in skills]
