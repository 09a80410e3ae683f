"""Primitives the village is built from: boxes, posts, fences, lamps and trees."""
import math


def r(v):
    """Rounded for the file: short numbers, no float noise."""
    x = round(v, 3)
    return int(x) if x == int(x) else x


def vec(v):
    return [r(x) for x in v]


def shape(name, pos, scale, mesh="cube", color=None, material=None, rot=None, collider=False,
          tag=None, layer=None):
    """One visible primitive; `collider` puts a box of its own size on it (static level)."""
    o = {"name": name, "position": vec(pos)}
    if rot:
        o["rotation"] = vec(rot)
    o["scale"] = vec(scale)
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    rend = {"type": "MeshRenderer"}
    if material:
        rend["materials"] = ["materials/%s.json" % material]
    else:
        rend["color"] = vec(color)
    comps = [{"type": "MeshFilter", "mesh": mesh}, rend]
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    o["components"] = comps
    return o


def group(name, pos, children, rot=None, components=None):
    o = {"name": name, "position": vec(pos)}
    if rot:
        o["rotation"] = vec(rot)
    if components:
        o["components"] = components
    o["children"] = children
    return o


def box_collider(size, center):
    return {"type": "BoxCollider", "size": vec(size), "center": vec(center)}


def fence(name, a, b, height=1.1, material="Bambu"):
    """A bamboo fence from a to b (local x, z): posts about a metre apart, two rails, one
    collider along it. Its frame runs along +x from a."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(-dz, dx))
    posts = max(2, int(math.ceil(length / 1.1)) + 1)
    kids = []
    for i in range(posts):
        x = length * i / (posts - 1)
        h = height * (0.92 + 0.08 * ((i * 7) % 3) / 2)
        kids.append(shape("Tiang%d" % (i + 1), (x, h / 2, 0), (0.1, h / 2, 0.1), mesh="cylinder",
                          material=material))
    for i, y in enumerate((height * 0.35, height * 0.78)):
        kids.append(shape("Palang%d" % (i + 1), (length / 2, y, 0.07), (0.06, length / 2, 0.06),
                          mesh="cylinder", rot=(0, 0, 90), color=(0.58, 0.5, 0.26)))
    # Layer 9: a low fence never pulls the camera in front of it.
    o = group(name, (a[0], 0, a[1]), kids, rot=(0, yaw, 0), components=[
        box_collider((length, height, 0.3), (length / 2, height / 2, 0))])
    o["layer"] = 9
    return o


def lamp(name, x, z):
    return {"template": "Lampu", "name": name, "position": vec((x, 0, z))}


def tree(name, x, z, size):
    return {"template": "Pohon", "name": name, "position": vec((x, 0, z)),
            "scale": vec((size, size, size))}


def palm(name, x, z, lean=8, turn=0):
    """A coconut palm: a tall leaning trunk, a crown of drooping fronds and a few coconuts."""
    kids = [shape("Batang", (0, 3.2, 0), (0.32, 3.2, 0.32), mesh="cylinder",
                  color=(0.36, 0.28, 0.2), rot=(lean, 0, 0))]
    top_z = 6.4 * math.sin(math.radians(lean))
    top_y = 6.4 * math.cos(math.radians(lean))
    for i in range(7):
        a = i * 360 / 7
        fx = 1.2 * math.sin(math.radians(a))
        fz = 1.2 * math.cos(math.radians(a))
        kids.append(shape("Pelepah%d" % (i + 1), (fx, top_y - 0.55, top_z + fz), (0.32, 0.05, 2.5),
                          color=(0.16, 0.33, 0.17), rot=(34, a, 0)))
    for i in range(3):
        a = i * 120 + 30
        kids.append(shape("Kelapa%d" % (i + 1), (0.25 * math.sin(math.radians(a)), top_y - 0.45,
                          top_z + 0.25 * math.cos(math.radians(a))), (0.28, 0.28, 0.28),
                          mesh="sphere", color=(0.3, 0.32, 0.14)))
    return group(name, (x, 0, z), kids, rot=(0, turn, 0),
                 components=[box_collider((0.5, 3, 0.5), (0, 1.5, 0))])


def banana(name, x, z, turn=0):
    """A banana plant: a short soft trunk and a fan of broad leaves."""
    kids = [shape("Batang", (0, 1.1, 0), (0.22, 1.1, 0.22), mesh="cylinder",
                  color=(0.34, 0.4, 0.22))]
    for i in range(5):
        a = i * 72 + 15
        kids.append(shape("Daun%d" % (i + 1), (0.7 * math.sin(math.radians(a)), 2.25,
                          0.7 * math.cos(math.radians(a))), (0.55, 0.04, 1.6),
                          color=(0.22, 0.42, 0.2), rot=(-28, a, 0)))
    return group(name, (x, 0, z), kids, rot=(0, turn, 0),
                 components=[box_collider((0.4, 2, 0.4), (0, 1, 0))])


def bamboo_clump(name, x, z, seed):
    """A clump of tall bamboo stems by the hedge."""
    kids = []
    for i in range(6):
        a = (seed * 37 + i * 61) % 360
        d = 0.25 + 0.1 * ((seed + i) % 4)
        h = 4.2 + 0.5 * ((seed * 3 + i) % 5)
        kids.append(shape("Buluh%d" % (i + 1), (d * math.sin(math.radians(a)), h / 2,
                          d * math.cos(math.radians(a))), (0.12, h / 2, 0.12), mesh="cylinder",
                          color=(0.38, 0.5, 0.24), rot=(4 * math.sin(a), 0, 4 * math.cos(a))))
    kids.append(shape("Rimbun", (0, 4.6, 0), (1.8, 1.6, 1.8), mesh="sphere",
                      color=(0.2, 0.36, 0.18)))
    return group(name, (x, 0, z), kids, components=[box_collider((1, 3, 1), (0, 1.5, 0))])
