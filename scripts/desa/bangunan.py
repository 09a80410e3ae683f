"""The village's buildings: houses, the warung, the gate, the well, the guard post and the
football goals. Each is built facing +z (its front) and turned into place by the layout."""
import math

from bentuk import box_collider, group, shape

GENTENG = (0.55, 0.27, 0.18)
GENTENG_GELAP = (0.42, 0.2, 0.15)
KUSEN = (0.3, 0.2, 0.13)
PINTU = (0.36, 0.22, 0.13)


def roof(width, depth, wall, pitch, color, overhang=0.55):
    """A gable roof along x over walls `wall` high: two slabs and the two gable ends."""
    a = math.radians(pitch)
    h = depth / 2 * math.tan(a)
    run = depth / 2 + overhang
    length = run / math.cos(a)
    mid_z = run / 2
    mid_y = wall + (h - overhang * math.tan(a)) / 2 + 0.08
    kids = []
    for name, sign in (("AtapDepan", 1), ("AtapBelakang", -1)):
        kids.append(shape(name, (0, mid_y, sign * mid_z), (width + 2 * overhang * 0.6, 0.14, length),
                          color=color, rot=(sign * pitch, 0, 0)))
    kids.append(shape("Bubungan", (0, wall + h + 0.12, 0), (0.16, width / 2 + overhang * 0.6, 0.16),
                      mesh="cylinder", color=GENTENG_GELAP, rot=(0, 0, 90)))
    # The gable walls: a square turned on its edge, squashed to the roof's pitch; its lower half
    # lies inside the walls.
    side = depth / math.sqrt(2)
    gable = shape("Segitiga", (0, 0, 0), (width - 0.04, side, side), color=(0.5, 0.42, 0.34),
                  rot=(45, 0, 0))
    kids.append(group("Lisplang", (0, wall, 0), [gable]))
    kids[-1]["scale"] = [1, round(math.tan(a), 3), 1]
    return kids


def window(name, x, y, z, lit):
    glow = "JendelaNyala" if lit else None
    kids = [shape("Kusen", (0, 0, 0), (1.0, 0.9, 0.06), color=KUSEN),
            shape("Kaca", (0, 0, 0.035), (0.8, 0.7, 0.02), material=glow,
                  color=None if lit else (0.14, 0.15, 0.2)),
            shape("Palang", (0, 0, 0.05), (0.06, 0.7, 0.02), color=KUSEN)]
    return group(name, (x, y, z), kids)


def house(name, pos, turn, wall_color, width=7, depth=5, wall=2.7, lit=(True, False),
          roof_color=GENTENG):
    """A village house: plastered walls on a low stone footing, a tiled gable roof, a wooden door
    between two windows (lit ones glow warm), and a small porch step."""
    kids = [
        shape("Pondasi", (0, 0.15, 0), (width + 0.2, 0.3, depth + 0.2), material="Batu"),
        shape("Dinding", (0, wall / 2 + 0.15, 0), (width, wall - 0.3, depth), color=wall_color),
        shape("Pintu", (0, 1.2, depth / 2 + 0.03), (1.0, 2.0, 0.06), color=PINTU),
        shape("Gagang", (0.35, 1.15, depth / 2 + 0.08), (0.08, 0.08, 0.08), mesh="sphere",
              color=(0.8, 0.65, 0.3)),
        shape("Teras", (0, 0.1, depth / 2 + 0.7), (2.2, 0.2, 1.2), material="Batu"),
        window("JendelaKiri", -width / 2 + 1.4, 1.55, depth / 2 + 0.03, lit[0]),
        window("JendelaKanan", width / 2 - 1.4, 1.55, depth / 2 + 0.03, lit[1]),
        window("JendelaSamping", 0, 1.55, 0, False),
    ]
    side = kids[-1]
    side["position"] = [round(width / 2 + 0.03, 3), 1.55, 0]
    side["rotation"] = [0, 90, 0]
    kids += roof(width, depth, wall, 38, roof_color)
    top = wall + depth / 2 * math.tan(math.radians(38))
    return group(name, (pos[0], 0, pos[1]), kids, rot=(0, turn, 0),
                 components=[box_collider((width + 0.2, top, depth + 0.2), (0, top / 2, 0))])


def warung(name, pos, turn):
    """The warung: an open stall on posts under a tin roof, a counter of snacks in jars, a shelf
    of bottles behind, a lamp hanging over the counter, benches in front and its sign."""
    w, d = 6.0, 4.0
    kids = [shape("Lantai", (0, 0.1, 0), (w, 0.2, d), material="Batu"),
            shape("DindingBelakang", (0, 1.45, -d / 2 + 0.1), (w, 2.5, 0.2), color=(0.55, 0.45, 0.32)),
            shape("DindingKiri", (-w / 2 + 0.1, 1.45, -0.6), (0.2, 2.5, d - 1.4), color=(0.55, 0.45, 0.32)),
            shape("DindingKanan", (w / 2 - 0.1, 1.45, -0.6), (0.2, 2.5, d - 1.4), color=(0.55, 0.45, 0.32))]
    for i, x in enumerate((-w / 2 + 0.15, w / 2 - 0.15)):
        kids.append(shape("Tiang%d" % (i + 1), (x, 1.55, d / 2 - 0.15), (0.14, 1.45, 0.14),
                          mesh="cylinder", material="KayuTua"))
    kids.append(group("Atap", (0, 3.05, 0.3), [
        shape("Seng", (0, 0, 0), (w + 0.8, 0.08, d + 1.6), color=(0.44, 0.42, 0.42)),
        shape("Karat", (0.8, 0.045, 0.6), (1.6, 0.02, 1.4), color=(0.5, 0.3, 0.2))],
        rot=(12, 0, 0)))
    kids.append(shape("Meja", (0, 0.6, d / 2 - 0.7), (w - 0.8, 0.9, 0.6), material="Kayu"))
    kids.append(shape("MejaAtas", (0, 1.08, d / 2 - 0.7), (w - 0.6, 0.06, 0.75), material="KayuTua"))
    jars = [(0.85, 0.55, 0.25), (0.9, 0.75, 0.3), (0.7, 0.35, 0.25), (0.95, 0.85, 0.6)]
    for i in range(5):
        x = -2.0 + i
        kids.append(shape("Toples%d" % (i + 1), (x, 1.3, d / 2 - 0.7), (0.3, 0.2, 0.3),
                          mesh="cylinder", color=(0.8, 0.85, 0.82, 0.6)))
        kids.append(shape("Kerupuk%d" % (i + 1), (x, 1.28, d / 2 - 0.7), (0.24, 0.15, 0.24),
                          mesh="sphere", color=jars[i % len(jars)]))
    kids.append(shape("Rak", (0, 1.5, -d / 2 + 0.45), (w - 1, 0.08, 0.5), material="Kayu"))
    bottle = [(0.75, 0.2, 0.18), (0.25, 0.5, 0.3), (0.85, 0.7, 0.25), (0.3, 0.4, 0.7)]
    for i in range(8):
        kids.append(shape("Botol%d" % (i + 1), (-2.2 + i * 0.62, 1.75, -d / 2 + 0.45),
                          (0.14, 0.22, 0.14), mesh="cylinder", color=bottle[i % len(bottle)]))
    kids.append(shape("Lampu", (0, 2.45, d / 2 - 1.1), (0.3, 0.3, 0.3), mesh="sphere",
                      material="JendelaNyala"))
    kids.append(shape("Kabel", (0, 2.75, d / 2 - 1.1), (0.02, 0.3, 0.02), mesh="cylinder",
                      color=(0.1, 0.1, 0.1)))
    for i, x in enumerate((-1.6, 1.6)):
        kids.append(group("Bangku%d" % (i + 1), (x, 0, d / 2 + 1.0), [
            shape("Papan", (0, 0.45, 0), (2.0, 0.08, 0.45), material="Kayu"),
            shape("KakiKiri", (-0.85, 0.22, 0), (0.08, 0.44, 0.4), material="KayuTua"),
            shape("KakiKanan", (0.85, 0.22, 0), (0.08, 0.44, 0.4), material="KayuTua")],
            components=[box_collider((2.0, 0.5, 0.45), (0, 0.25, 0))]))
    # The sign stands on its own post by the road.
    kids.append(group("Papan", (w / 2 + 0.9, 0, d / 2 + 0.9), [
        shape("Tiang", (0, 0.9, 0), (0.1, 0.9, 0.1), mesh="cylinder", material="KayuTua"),
        shape("Kayu", (0, 1.95, 0), (1.9, 0.55, 0.08), material="KayuTua"),
        # On both faces of the board, flat on it as on the gate.
        {"name": "Tulisan", "position": [0, 1.95, 0.06], "rotation": [0, 180, 0], "components": [
            {"type": "TextMesh3D", "text": "WARUNG", "characterSize": 0.3,
             "color": [1, 0.9, 0.62], "bold": True, "faceCamera": False}]},
        {"name": "TulisanBelakang", "position": [0, 1.95, -0.06], "components": [
            {"type": "TextMesh3D", "text": "WARUNG", "characterSize": 0.3,
             "color": [1, 0.9, 0.62], "bold": True, "faceCamera": False}]}],
        rot=(0, -20, 0)))
    return group(name, (pos[0], 0, pos[1]), kids, rot=(0, turn, 0), components=[
        box_collider((w, 2.8, 0.4), (0, 1.4, -d / 2 + 0.1)),
        box_collider((0.4, 2.8, d - 1.4), (-w / 2 + 0.1, 1.4, -0.6)),
        box_collider((0.4, 2.8, d - 1.4), (w / 2 - 0.1, 1.4, -0.6)),
        box_collider((w - 0.8, 1.1, 0.7), (0, 0.55, d / 2 - 0.7))])


def gate(name, pos, gap=5.4):
    """The village gate over the path in from the field: two brick pillars and a beam with the
    greeting."""
    z = gap / 2 + 0.45
    kids = []
    for side, sz in (("Kiri", z), ("Kanan", -z)):
        kids.append(group("Tiang" + side, (0, 0, sz), [
            shape("Bata", (0, 1.9, 0), (0.9, 3.8, 0.9), color=(0.52, 0.3, 0.22)),
            shape("Kepala", (0, 4.0, 0), (1.1, 0.4, 1.1), color=(0.62, 0.58, 0.5)),
            shape("Mahkota", (0, 4.45, 0), (0.6, 0.5, 0.6), mesh="cone", color=(0.62, 0.58, 0.5))],
            components=[box_collider((0.9, 3.8, 0.9), (0, 1.9, 0))]))
    kids.append(shape("Balok", (0, 3.55, 0), (0.35, 0.5, gap + 1.6), material="KayuTua"))
    # Each greeting lies flat on its face of the beam, read from that side (a text is read
    # looking along its +z); turned to the camera it would sink half into the beam.
    for side, rx in (("Barat", -0.2), ("Timur", 0.2)):
        kids.append({"name": "Tulisan" + side, "position": [rx, 3.55, 0],
                     "rotation": [0, 90 if rx < 0 else -90, 0], "components": [
                         {"type": "TextMesh3D", "text": "Selamat Datang", "characterSize": 0.3,
                          "color": [1, 0.9, 0.62], "bold": True, "faceCamera": False}]})
    return group(name, (pos[0], 0, pos[1]), kids)


def well(name, pos):
    """The village well: a stone ring, two posts, a crossbar with a rope and a small roof."""
    kids = [shape("Cincin", (0, 0.45, 0), (1.7, 0.45, 1.7), mesh="cylinder", material="Batu"),
            shape("Air", (0, 0.88, 0), (1.3, 0.02, 1.3), mesh="cylinder", color=(0.08, 0.12, 0.16)),
            shape("TiangKiri", (-0.95, 1.3, 0), (0.1, 1.3, 0.1), mesh="cylinder", material="KayuTua"),
            shape("TiangKanan", (0.95, 1.3, 0), (0.1, 1.3, 0.1), mesh="cylinder", material="KayuTua"),
            shape("Kerekan", (0, 2.2, 0), (0.07, 0.95, 0.07), mesh="cylinder", material="Kayu",
                  rot=(0, 0, 90)),
            shape("Tali", (0, 1.6, 0), (0.02, 0.6, 0.02), mesh="cylinder", color=(0.7, 0.62, 0.45)),
            shape("Timba", (0, 1.05, 0), (0.3, 0.18, 0.3), mesh="cylinder", material="Kayu")]
    kids += roof(2.4, 1.6, 2.6, 35, GENTENG, overhang=0.2)
    kids = [k for k in kids if k["name"] != "Lisplang"]
    return group(name, (pos[0], 0, pos[1]), kids,
                 components=[box_collider((1.9, 1.0, 1.9), (0, 0.5, 0))])


def guard_post(name, pos, turn):
    """The night-watch post: a raised bamboo floor on four posts under a thatched roof, with the
    slit drum hanging at the front."""
    w, d = 3.0, 2.4
    kids = [shape("Lantai", (0, 0.55, 0), (w, 0.12, d), material="Bambu")]
    for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        kids.append(shape("Tiang%d" % (i + 1), (x * (w / 2 - 0.1), 1.3, z * (d / 2 - 0.1)),
                          (0.12, 1.3, 0.12), mesh="cylinder", material="KayuTua"))
    kids += roof(w, d, 2.6, 40, (0.5, 0.4, 0.24), overhang=0.4)
    kids = [k for k in kids if k["name"] != "Lisplang"]
    kids.append(shape("Kentongan", (w / 2 - 0.1, 1.7, d / 2 + 0.1), (0.22, 0.45, 0.22),
                      mesh="cylinder", material="Kayu"))
    kids.append(shape("Celah", (w / 2 - 0.1, 1.7, d / 2 + 0.32), (0.05, 0.3, 0.02),
                      color=(0.1, 0.07, 0.05)))
    return group(name, (pos[0], 0, pos[1]), kids, rot=(0, turn, 0),
                 components=[box_collider((w, 0.6, d), (0, 0.3, 0))])


def goal(name, pos, turn):
    """A football goal of painted poles; the net is a dark film at the back."""
    white = (0.9, 0.9, 0.86)
    kids = [shape("TiangKiri", (-2.5, 1.1, 0), (0.1, 1.1, 0.1), mesh="cylinder", color=white),
            shape("TiangKanan", (2.5, 1.1, 0), (0.1, 1.1, 0.1), mesh="cylinder", color=white),
            shape("Mistar", (0, 2.2, 0), (0.1, 2.55, 0.1), mesh="cylinder", color=white,
                  rot=(0, 0, 90)),
            shape("Jaring", (0, 1.1, -0.9), (5, 2.2, 0.02), color=(0.75, 0.75, 0.7, 0.35))]
    return group(name, (pos[0], 0, pos[1]), kids, rot=(0, turn, 0), components=[
        box_collider((0.2, 2.2, 0.2), (-2.5, 1.1, 0)), box_collider((0.2, 2.2, 0.2), (2.5, 1.1, 0))])


def clothesline(name, pos, turn, length=4.0):
    """Washing hung between two poles: sarongs and shirts in soft colours."""
    kids = [shape("TiangKiri", (-length / 2, 0.9, 0), (0.06, 0.9, 0.06), mesh="cylinder",
                  material="Bambu"),
            shape("TiangKanan", (length / 2, 0.9, 0), (0.06, 0.9, 0.06), mesh="cylinder",
                  material="Bambu"),
            shape("Tali", (0, 1.75, 0), (0.015, length / 2, 0.015), mesh="cylinder",
                  color=(0.7, 0.65, 0.55), rot=(0, 0, 90))]
    cloth = [(0.7, 0.35, 0.35), (0.35, 0.5, 0.65), (0.85, 0.75, 0.45), (0.45, 0.6, 0.4)]
    n = int(length / 0.9)
    for i in range(n):
        x = -length / 2 + 0.55 + i * (length - 1.1) / max(1, n - 1)
        h = 0.6 + 0.2 * (i % 2)
        kids.append(shape("Kain%d" % (i + 1), (x, 1.72 - h / 2, 0), (0.65, h, 0.02),
                          color=cloth[i % len(cloth)]))
    return group(name, (pos[0], 0, pos[1]), kids, rot=(0, turn, 0))


def mat(name, pos, turn, size=(3.0, 2.2)):
    """A woven mat on the ground where children sit."""
    kids = [shape("Anyaman", (0, 0.02, 0), (size[0], 0.03, size[1]), color=(0.72, 0.62, 0.38)),
            shape("Pinggir", (0, 0.01, 0), (size[0] + 0.16, 0.02, size[1] + 0.16),
                  color=(0.5, 0.36, 0.22))]
    return group(name, (pos[0], 0, pos[1]), kids, rot=(0, turn, 0))
