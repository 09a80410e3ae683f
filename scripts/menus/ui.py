"""Interface pieces in the game's dusk look, as scene data."""

PANEL = [0.1, 0.07, 0.16, 0.92]
# For a card that opens over another card, whose bright texts would show through PANEL.
SOLID = [0.1, 0.07, 0.16, 1]
DIM = [0.03, 0.02, 0.06, 0.72]
PRIMARY = [0.56, 0.3, 0.5, 0.96]
SECONDARY = [0.22, 0.17, 0.34, 0.96]
GREEN = [0.24, 0.46, 0.4, 0.96]
GOLD = [1, 0.86, 0.45, 1]
LIGHT = [0.97, 0.92, 1, 1]
MUTED = [0.78, 0.72, 0.86, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch(inset=(0, 0)):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset[0], -inset[1]]}


def node(name, components=(), children=(), active=True, comment=None, **extra):
    o = {"name": name}
    if comment:
        o["//"] = comment
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(color, picture=None, raycast=False, **more):
    c = {"type": "Image", "color": color}
    if picture:
        c["picture"] = picture
    if not raycast:
        c["raycastTarget"] = False
    c.update(more)
    return c


def text(value, size=26, color=LIGHT, bold=True, align=None):
    c = {"type": "Text", "text": value, "fontSize": size, "bold": bold, "color": color}
    if align:
        c["alignment"] = align
    return c


def label(name, value, r, size=26, color=LIGHT, bold=True, align=None, extra=()):
    return node(name, [r, text(value, size, color, bold, align), *extra])


def button(name, caption, on_click, r, color=PRIMARY, size=28, key=None, children=(), extra=(), label_name="Teks",
           caption_color=LIGHT, active=True):
    comps = [r, image(color, raycast=True), {"type": "Button", "onClick": on_click}]
    if key:
        comps.append({"type": "KeyShortcut", "key": key})
    comps.extend(extra)
    kids = []
    if caption is not None:
        kids.append(label(label_name, caption, stretch(), size, caption_color))
    kids.extend(children)
    return node(name, comps, kids, active=active)


def call(target, call_name, arg=None, component=None):
    c = {"target": target}
    if component:
        c["component"] = component
    c["call"] = call_name
    if arg is not None:
        c["arg"] = arg
    return c


def canvas(sort, turned=False):
    """Expanded: the whole 1280 x 720 layout fits on every shape of screen, a portrait one too.
    `turned` scales as the game screen does (the reference on its side in portrait), for what
    sits beside the game screen's widgets, covers the whole screen, or is a panel narrow enough
    (720 or less) to keep its landscape size on a portrait screen."""
    c = {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "screenMatchMode": "Expand", "sortOrder": sort}
    if turned:
        c["matchOrientation"] = True
    return c


def entrance(buttons, slide=False, each=0.08, length=0.35, wait=0.0, real_time=False, ease="OutBack", hidden=False):
    """An AnimasiUI that brings `buttons` in one after another."""
    a = {"type": "AnimasiUI", "Obj_TombolNya": buttons, "AnimasiPosisi": slide, "WaktuLamaAnimasi": length,
         "WaktuAnimasi": each, "PilihanEase": ease, "ObjDisableMode": hidden}
    if wait:
        a.update({"TungguDulu": True, "WaktuTunggu": wait})
    if real_time:
        a["WaktuNyata"] = True
    return a


def pop_up(length=0.35, real_time=False, wait=0.0):
    a = {"type": "AnimasiUI", "DiriSendiri": True, "WaktuLamaAnimasi": length, "PilihanEase": "OutBack"}
    if wait:
        a.update({"TungguDulu": True, "WaktuTunggu": wait})
    if real_time:
        a["WaktuNyata"] = True
    return a


def loop(kind, value, seconds, loop_style="PingPong", ease="InOutSine", random=False):
    a = {"type": "AnimasiKostum", "PilihanAnimasi": kind, "Animasi_Value": value, "Lama_Animasi": seconds,
         "PilihanLoop": loop_style, "PilihanEase": ease}
    if random:
        a["RandomValue"] = True
    return a
