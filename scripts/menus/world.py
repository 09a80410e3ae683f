"""The dusk look shared with the Game scene: sky, fog, moon and low sun, grass."""


def atmosphere():
    return {"name": "Suasana", "components": [
        {"type": "RenderSettings", "ambientColor": [0.5, 0.5, 0.58], "fog": True, "fogColor": [0.36, 0.32, 0.44],
         "fogStart": 14, "fogEnd": 60, "skyTopColor": [0.07, 0.08, 0.22], "skyHorizonColor": [0.62, 0.42, 0.5],
         "skyBottomColor": [0.18, 0.14, 0.18]}]}


def lights():
    return [
        {"name": "Bulan", "rotation": [42, -30, 0], "components": [
            {"type": "Light", "color": [0.9, 0.9, 1.0], "intensity": 1.0, "shadows": "Soft", "shadowStrength": 0.6}]},
        {"name": "CahayaSenja", "rotation": [20, 150, 0], "components": [
            {"type": "Light", "color": [1.0, 0.7, 0.55], "intensity": 0.35}]},
    ]


def camera(position, rotation, fov=45):
    return {"name": "Main Camera", "tag": "MainCamera", "position": position, "rotation": rotation, "components": [
        {"type": "Camera", "fieldOfView": fov, "clearFlags": "Sky", "farClipPlane": 120},
        # A 4:3 or upright screen still shows the ghosts and the sides of the scene.
        {"type": "PandanganLebar"}]}


def ground(size=60):
    s = size / 10
    return {"name": "Tanah", "scale": [s, 1, s], "components": [
        {"type": "MeshFilter", "mesh": "plane"}, {"type": "MeshRenderer", "materials": ["materials/Rumput.json"]}]}


def prop(template, name, position, rotation=None, scale=None):
    o = {"template": template, "name": name, "position": position}
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = [scale, scale, scale]
    return o


def mesh(name, kind, position, scale, color=None, material=None, rotation=None, components=(), children=()):
    r = {"type": "MeshRenderer"}
    if material:
        r["materials"] = [material]
    if color:
        r["color"] = color
    o = {"name": name, "position": position, "scale": scale, "components": [{"type": "MeshFilter", "mesh": kind}, r, *components]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = list(children)
    return o
