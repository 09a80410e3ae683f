"""The village's layout: where each house, fence, lamp, tree and play place stands, and the
children's spawn areas."""
import bangunan as b
import fmt
from bentuk import bamboo_clump, banana, fence, group, lamp, palm, shape, tree, vec

ROOT = (-23.0, 4.5, 70.46)   # the field's x 120
JALAN = (0.4, 0.31, 0.22)
PAGAR_HIJAU = (0.08, 0.18, 0.1)

HEADER = """The village east of the field, through the gap in its east wall: a dirt road past
houses, the warung and the well to the children's football field, a lane crossing it north to
south, hedges all round. Positions below "Desa" are in its own frame (its origin is the field's
x 120): x east, z north, y 0 the ground's top. Written by scripts/make-desa: edit the script,
not this file."""

# (name, x, z, facing, wall colour, lit windows)
HOUSES = [
    ("Rumah1", -46, 14, 180, (0.78, 0.72, 0.58), (True, False)),
    ("Rumah2", -33, 14, 180, (0.6, 0.68, 0.56), (False, True)),
    ("Rumah3", 13, 14, 180, (0.58, 0.64, 0.72), (True, True)),
    ("Rumah4", -46, -14, 0, (0.76, 0.62, 0.58), (False, True)),
    ("Rumah5", -33, -14, 0, (0.74, 0.7, 0.5), (True, False)),
    ("Rumah6", -18, -14, 0, (0.62, 0.7, 0.66), (True, True)),
    ("Rumah7", 13, -14, 0, (0.78, 0.72, 0.58), (False, False)),
    ("Rumah8", -10, 30, 90, (0.7, 0.6, 0.68), (True, False)),
    ("Rumah9", 10, 32, -90, (0.6, 0.68, 0.56), (False, True)),
    ("Rumah10", -10, 45, 90, (0.76, 0.62, 0.58), (True, True)),
    ("Rumah11", 10, 46, -90, (0.74, 0.7, 0.5), (True, False)),
    ("Rumah12", -10, -32, 90, (0.58, 0.64, 0.72), (False, True)),
    ("Rumah13", 10, -44, -90, (0.76, 0.62, 0.58), (True, False)),
    ("Rumah14", -10, -46, 90, (0.78, 0.72, 0.58), (True, True)),
]


def ground():
    return [
        {"name": "Tanah", "tag": "Tanah", "position": [-2.5, 0, 0], "scale": [11.5, 1, 11.1],
         "components": [{"type": "MeshFilter", "mesh": "plane"},
                        {"type": "MeshRenderer", "materials": ["materials/Rumput.json"]},
                        {"type": "BoxCollider", "size": [10, 2, 10], "center": [0, -1, 0]}]},
        group("Jalan", (0, 0, 0), [
            shape("JalanUtama", (-19, 0.02, 0), (82, 0.04, 4.5), color=JALAN),
            shape("JalanDesa", (0, 0.025, 0), (3.5, 0.04, 96), color=JALAN),
            shape("JalanLapangan", (23, 0.02, 0), (4, 0.04, 4.5), color=JALAN)]),
    ]


def hedges():
    """Tall hedges close the village to the north, south and east; to the west the field's wall
    closes it, but for its gap onto the road."""
    return [group("Pagar", (0, 0, 0), [
        shape("PagarUtara", (-2, 1.75, 56.25), (118, 3.5, 1.5), color=PAGAR_HIJAU, collider=True,
              tag="Platform"),
        shape("PagarSelatan", (-2, 1.75, -56.25), (118, 3.5, 1.5), color=PAGAR_HIJAU,
              collider=True, tag="Platform"),
        shape("PagarTimur", (55.75, 1.75, 0), (1.5, 3.5, 114), color=PAGAR_HIJAU, collider=True,
              tag="Platform")])]


def yard_fences():
    """A bamboo fence along the road in front of each road-side house, with a gap at its door."""
    out = []
    for name, x, z, turn, _, _ in HOUSES:
        if turn not in (0, 180):
            continue
        fz = z - 7 if turn == 180 else z + 7
        side = z - 2.5 if turn == 180 else z + 2.5
        out.append(fence("Pagar" + name + "Kiri", (x - 4.6, fz), (x - 1.3, fz)))
        out.append(fence("Pagar" + name + "Kanan", (x + 1.3, fz), (x + 4.6, fz)))
        out.append(fence("Pagar" + name + "Samping", (x - 4.6, fz), (x - 4.6, side)))
    return [group("PagarHalaman", (0, 0, 0), out)]


def buildings():
    kids = [b.house(n, (x, z), t, c, lit=l) for n, x, z, t, c, l in HOUSES]
    kids += [b.warung("Warung", (-18, 11), 180),
             b.gate("Gapura", (-56, 0)),
             b.well("Sumur", (6, -22)),
             b.guard_post("PosRonda", (5, 8.5), 180),
             b.clothesline("Jemuran1", (-46, 22), 0),
             b.clothesline("Jemuran2", (-33, -22), 0, 3.5),
             b.mat("Tikar", (-28, -29), 0, (4.2, 3.2))]
    return [group("Bangunan", (0, 0, 0), kids)]


def football_field():
    white = (0.86, 0.86, 0.8)
    kids = [shape("Rumput", (0, 0.022, 0), (26, 0.03, 32), color=(0.26, 0.33, 0.18)),
            shape("GarisBarat", (-12.8, 0.04, 0), (0.15, 0.02, 31.4), color=white),
            shape("GarisTimur", (12.8, 0.04, 0), (0.15, 0.02, 31.4), color=white),
            shape("GarisUtara", (0, 0.04, 15.7), (25.6, 0.02, 0.15), color=white),
            shape("GarisSelatan", (0, 0.04, -15.7), (25.6, 0.02, 0.15), color=white),
            shape("GarisTengah", (0, 0.04, 0), (25.6, 0.02, 0.15), color=white),
            shape("Titik", (0, 0.045, 0), (0.5, 0.01, 0.5), mesh="cylinder", color=white),
            b.goal("GawangUtara", (0, 15.5), 180),
            b.goal("GawangSelatan", (0, -15.5), 0),
            shape("Bola", (3, 0.2, -2), (0.4, 0.4, 0.4), mesh="sphere", color=(0.9, 0.9, 0.85))]
    return [group("Lapangan", (38, 0, 0), kids)]


def greenery():
    kids = [tree("Pohon%d" % (i + 1), x, z, s) for i, (x, z, s) in enumerate([
        (-54, 46, 2.2), (-38, 50, 1.8), (-22, 49, 2.0), (24, 50, 2.1), (46, 46, 2.4),
        (-54, -46, 2.0), (-22, -50, 1.9), (26, -48, 2.2), (48, -44, 2.0), (-36, -31, 2.5),
        (26, 26, 1.6), (50, 24, 1.8), (26, -26, 1.7), (50, -26, 1.5)])]
    kids += [palm("Kelapa%d" % (i + 1), x, z, lean, turn) for i, (x, z, lean, turn) in enumerate([
        (-26, 22, 8, 30), (-40, -24, 10, 200), (20, 24, -7, 0), (19, -24, 9, 120),
        (-6, 8, 6, 250), (-52, 7, 7, 100), (-52, -7, 9, 300)])]
    kids += [banana("Pisang%d" % (i + 1), x, z, t) for i, (x, z, t) in enumerate([
        (-41, 20, 0), (-28, -20, 40), (18, 20, 80), (-23, -20, 10), (-14, 38, 60), (14, -38, 20)])]
    kids += [bamboo_clump("Bambu%d" % (i + 1), x, z, i) for i, (x, z) in enumerate([
        (52, 52), (52, -52), (-57, 52), (-57, -52), (2, 52), (2, -52)])]
    return [group("Tanaman", (0, 0, 0), kids)]


def lamps():
    spots = [(-50, 3.3), (-38, -3.3), (-26, 3.3), (-8, -3.3), (3, -3.3), (18, 3.3),
             (2.6, 20), (-2.6, 38), (2.6, -18), (-2.6, -38), (24.5, 16.5), (24.5, -16.5),
             (51.5, 16.5), (51.5, -16.5)]
    return [group("Lampu", (0, 0, 0), [lamp("Lampu%d" % (i + 1), x, z)
                                      for i, (x, z) in enumerate(spots)])]


WITH_CHILDREN = True

# The children's templates (scripts/make-bocil) by kind.
NGOBROL = ["BocilNgobrol", "BocilNgobrolKuncir"]
DUDUK = ["BocilDuduk", "BocilDudukPeci"]
PEMBERANI = ["BocilPelempar", "BocilPemukul", "BocilPenendang", "BocilIlmuMantap"]

# (name, centre, facing, cap, refill seconds, templates, points round the centre)
AREAS = [
    # Chatting by the warung, two groups facing each other in front of the benches.
    ("AreaNgobrolTimur", (-21, 5.6), 90, 3, 9, NGOBROL, [(0, -0.8), (0, 0.8), (-1.2, 0)]),
    ("AreaNgobrolBarat", (-15, 5.6), -90, 2, 11, NGOBROL, [(0, -0.8), (0, 0.8), (1.2, 0)]),
    # Sitting on the mat under the big tree.
    ("AreaDuduk", (-28, -29), 0, 4, 10, DUDUK,
     [(-1.2, -0.7), (0, -0.7), (1.2, -0.7), (-0.6, 0.7), (0.6, 0.7)]),
    # A mixed group round the well: some run, some fight.
    ("AreaCampur", (6, -22), 180, 4, 8, NGOBROL + ["BocilPelempar", "BocilPemukul"],
     [(-3, 3.5), (3, 3.5), (-3.5, -2.5), (3.5, -2.5), (0, 4.5)]),
    # The brave ones on the football field, all four kinds of fighter.
    ("AreaPemberani", (38, 0), -90, 4, 6, PEMBERANI,
     [(-6, -8), (-6, 8), (0, -4), (0, 4), (6, -8), (6, 8)]),
]


def spawn_areas():
    """Where the children appear. Each area's facing is every one of its children's; its points
    are its children `Titik1..n`; the children it spawns hang under `BocilDesa`."""
    out = []
    for name, (x, z), turn, cap, refill, templates, points in AREAS:
        kids = [{"name": "Titik%d" % (i + 1), "position": vec((px, 0, pz))}
                for i, (px, pz) in enumerate(points)]
        area = {"type": "SistemSpawnArea", "BatasMusuh": cap, "WaktuMuncul": refill,
                "LokasiUtama": "BocilDesa",
                "Musuh": [{"template": t} for t in templates],
                "TempatSpawnMusuh": ["Desa/%s/Titik%d" % (name, i + 1) for i in range(len(points))]}
        out.append(group(name, (x, 0, z), kids, rot=(0, turn, 0),
                         components=[area] if WITH_CHILDREN else None))
    return out


def hearts():
    """Two hearts for a player worn down by the children, off the road so that one walking in
    unhurt does not take them: in a corner of the football field and on the lane by the well."""
    spots = [("DarahLapangan", (27, 14)), ("DarahSumur", (-1.2, -12))]
    return [{"template": "Darah", "name": n, "position": vec((x, 0, z))} for n, (x, z) in spots]


def write():
    desa = group("Desa", ROOT, ground() + hedges() + yard_fences() + buildings() +
                 football_field() + greenery() + lamps() + hearts() + spawn_areas(),
                 components=[{"type": "NavSurface"}])
    # Spawned children hang here: at the world's origin, unturned, so they stay where they appear.
    bocil = {"name": "BocilDesa", "position": [0, 0, 0]}
    return fmt.scene(HEADER, {"objects": [desa, bocil]})
