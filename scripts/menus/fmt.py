"""Writes scene data in the style of the hand-written scenes: one line per component."""
import json


def compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def obj(o, ind):
    pad = " " * ind
    head = {k: v for k, v in o.items() if k not in ("components", "children", "//")}
    parts = []
    comment = o.get("//")
    lines = []
    if comment:
        for c in comment.split("\n"):
            lines.append(pad + "// " + c)
    inner = compact(head)[1:-1]
    s = pad + "{ " + inner
    comps = o.get("components")
    kids = o.get("children")
    if comps:
        s += ', "components": [\n'
        s += ",\n".join(pad + "  " + compact(c) for c in comps)
        s += " ]"
    if kids:
        s += ',\n' + pad + '  "children": [\n'
        s += ",\n".join(obj(k, ind + 4) for k in kids)
        s += " ]"
    s += " }"
    lines.append(s)
    return "\n".join(lines)


def scene(header_comment, doc, objects_key="objects"):
    out = []
    for c in header_comment.strip().split("\n"):
        out.append("// " + c)
    out.append("{")
    for k, v in doc.items():
        if k == objects_key:
            continue
        out.append("  " + compact(k) + ": " + compact(v) + ",")
    out.append('  "' + objects_key + '": [')
    out.append(",\n\n".join(obj(o, 4) for o in doc[objects_key]))
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def template(header_comment, o):
    out = ["// " + c for c in header_comment.strip().split("\n")]
    out.append(obj(o, 0))
    return "\n".join(out) + "\n"
