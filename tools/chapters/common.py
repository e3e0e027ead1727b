# Writes the later demo chapters' scenes, art, sounds and terms into content/ from short
# descriptions: python3 tools/chapters/ch6.py (and ch7.py, ch7b.py). The JSON it writes is what
# the game reads; edit here and run again rather than editing those files by hand.
import json, os
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')
INK = '#2b2118'

def write(path, data):
    full = os.path.join(ROOT, path)
    with open(full, 'w') as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write('\n')

def sprite_art(name, size, shapes, ppu=100, seed=11):
    write('art/%s.json' % name, {"type": "ShapeSprite", "Size": size, "PixelsPerUnit": ppu,
                                 "Wobble": 1.6, "Grain": 0.05, "Seed": seed, "Shapes": shapes})

def rr(c, s, fill, r=8, w=4):
    return {"Kind": "RoundedRect", "Center": c, "Size": s, "Radius": r, "Fill": fill, "Outline": INK, "OutlineWidth": w}
def circ(c, r, fill, w=4):
    return {"Kind": "Circle", "Center": c, "Radius": r, "Fill": fill, "Outline": INK, "OutlineWidth": w}
def poly(pts, fill, w=4):
    return {"Kind": "Polygon", "Points": pts, "Fill": fill, "Outline": INK, "OutlineWidth": w}
def line(pts, w=4, color=INK):
    return {"Kind": "Line", "Points": pts, "Outline": color, "OutlineWidth": w}
def face(c, r, mood, fill='#f6d5b8', w=3):
    return {"Kind": "Face", "Center": c, "Radius": r, "Mood": mood, "Fill": fill, "Outline": INK, "OutlineWidth": w}
def frame(fill='#fbf4e2'):
    return rr([400, 225], [780, 430], fill, 10, 7)

def clip(name, seconds, parts):
    write('sounds/%s.json' % name, {"type": "GeneratedClip", "Name": name, "Seconds": seconds, "Parts": parts})

def obj(name, pos=None, comps=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if pos is not None:
        o["position"] = list(pos)
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o

def sr(art, order, **kw):
    c = {"type": "SpriteRenderer", "Sprite": "art/%s.json" % art, "SortingOrder": order}
    c.update(kw)
    return c

def art(name, pos, artname, order, scale=None, **kw):
    o = obj(name, pos, [sr(artname, order)], **kw)
    if scale is not None:
        o["scale"] = scale
    return o

def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "UIRect", "AnchorMin": list(anchor), "AnchorMax": list(anchor), "Pivot": [0.5, 0.5],
            "SizeDelta": list(size), "AnchoredPosition": list(pos)}

def label(term, size, pos=(0, 12), font=34, color=INK):
    return obj("Text", None, [rect(pos, size), {"type": "RichText", "FontSize": font, "Color": color,
               "Alignment": "MiddleCenter", "RaycastTarget": False}, {"type": "LocalizedText", "Term": term}])

def bubble(bid, term, audio, pos, size, kind='speech'):
    w, h = size
    return obj(bid, None, [rect(pos, size), {"type": "CanvasGroup", "Alpha": 1},
               {"type": "DialogueBehaviour", "audioType": audio, "InAnimDuration": 0.6, "OutAnimDuration": 0.3}],
               [obj("Body", None, [rect((0, 0), size), {"type": "Image", "Sprite": "art/bubble_%s.json" % kind, "RaycastTarget": False}],
                    [label(term, (w - 70, h - 70))])], id=bid, active=False)

def button(bid, term, pos, size, calls, art_name='ui_button_small', font=36):
    return obj(bid, None, [rect(pos, size), {"type": "Image", "Sprite": "art/%s.json" % art_name},
               {"type": "BoxCollider", "Size": [size[0], size[1], 1]},
               {"type": "UIKitButton", "ClickAction": calls},
               {"type": "ButtonCursorAnimation", "ButtonRef": "#" + bid}],
               [label(term, (size[0] - 20, size[1] - 10), (0, 0), font)], id=bid)

def call(target, typ, method, args=None):
    c = {"type": typ, "method": method, "args": args or []}
    if target:
        c["target"] = target
    return c

# State-machine actions
def A_call(target, typ, method, args=None):
    a = {"type": "CallOperationAction", "Type": typ, "Method": method, "Args": args or []}
    if target:
        a["Target"] = target
    return a
def A_in(b): return A_call('#' + b, 'DialogueBehaviour', 'ScaleIn')
def A_out(b): return A_call('#' + b, 'DialogueBehaviour', 'ScaleOut')
def A_sfx(name, sfx='#sfx'): return A_call(sfx, 'SceneSFX', 'SendSFX', [name])
def A_wait(s): return {"type": "WaitAction", "Seconds": s}
def A_active(target, active): return {"type": "SetObjectActiveAction", "Target": target, "Active": active}
def A_arrive(step, event): return {"type": "ArriveAtStep", "step": step, "direction": "ForwardOnly", "machineEvent": event}
def A_next(): return A_call('#nav', 'Navigator', 'GoToNextFrame')
A_lock = {"type": "DisableNavigation"}
A_unlock = {"type": "EnableNavigation"}
def state(name, actions, transitions):
    return {"Name": name, "Actions": actions, "Transitions": [{"Event": e, "To": t} for e, t in transitions]}

def camera_obj(cid, extra=None, children=None):
    comps = [{"type": "Camera", "CullingMask": 0, "Clear": "Nothing", "Depth": -1, "OrthographicSize": 5}]
    comps += extra or []
    return obj("PanelCamera", (0, 0, -10), comps, children, id=cid)

def dragger_rig(n, affected, draggable_layer=True):
    """The panel camera with a RagdollDragger and its dragger child (kinematic body, spring)."""
    d = obj("Dragger", (0, 0, 10), [
        sr('ui_indicator', 30),
        {"type": "Rigidbody2D", "BodyType": "Kinematic"},
        {"type": "SpringJoint2D", "Enabled": False, "AutoConfigureDistance": False, "Distance": 0.005, "Frequency": 4, "DampingRatio": 0.6},
        {"type": "StopDragRagdoll"}], id='dragger%d' % n)
    return camera_obj('cam%d' % n, [{"type": "RagdollDragger", "dragger": '#dragger%d' % n,
                                      "AffectedRigidbodies": affected}], [d])

# The inside of a panel's inked border (its artwork is 16 x 9 units): what the panel draws stays in it.
PANEL_FRAME = [-7.75, -4.25, 15.5, 8.5]

def panel(n, art_name, camera=None):
    return obj("Panel%d" % n, (18.0 * n, 0, 0), [{"type": "Panel", "Camera": {"object": "#cam%d" % n, "type": "Camera"},
                                                  "Frame": PANEL_FRAME},
               {"type": "PanelController"}],
               [obj("Art", None, [sr(art_name, -10), {"type": "PanelArtwork"}]),
                camera or camera_obj('cam%d' % n),
                # The border on the page, over the panel's pictures, which keep inside it.
                obj("Border", None, [sr('panel_border', 1000, OnPage=True)])], id='p%d' % n)

def scene(name, steps, panels, contents, machine_states, sfx, ui, extra_objects=()):
    objects = [
        obj("MainCamera", (0, 0, -10), [{"type": "Camera", "IsMain": True, "OrthographicSize": 5, "ClearColor": "#d8c8a8", "CullingMask": 4294967293}], id='mainCamera'),
        dict(obj("Paper", (18 * (len(panels) - 1) / 2.0, 0, 5), [sr('paper', -100, OnPage=True)]), scale=[2.5 + 1.1 * (len(panels) - 3), 1.3, 1]),
        obj("Navigator", None, [{"type": "Navigator"}], id='nav'),
        obj("Strip", None, [
            {"type": "StepSequencer", "GestureRate": 4, "View": "#mainCamera", "ViewOffset": [0, 0, -10],
             "Steps": [{"Panel": "#p%d" % s} for s in steps]},
            {"type": "Navigator"},
            {"type": "StateMachine", "Name": name, "StartState": "Start", "States": machine_states}], id='strip'),
        obj("SceneSFX", None, [sfx], id='sfx'),
        obj("Panels", None, [{"type": "PanelManager", "_panelList": ["#p%d" % i for i in range(len(panels))],
                              "_contentList": ["#c%d" % i for i in range(len(panels))], "ContentContainer": "#content", "OverrideRules": []}], panels),
        obj("Content", None, [{"type": "ContentController"}],
            [obj("Content%d" % i, (18.0 * i, 0, 0), [], c, id='c%d' % i) for i, c in enumerate(contents)], id='content'),
    ]
    objects += list(extra_objects)
    objects.append(obj("Bubbles", None, [{"type": "Canvas", "ReferenceResolution": [1920, 1080], "MatchWidthOrHeight": 0.5, "SortingOrder": 10}], ui))
    write('scenes/%s.json' % name, {"objects": objects})

def sfx_component(clips, ambience):
    return {"type": "SceneSFX", "sfxClips": [{"group": "mixers/Game.json#Panels", "eventClip": "sounds/%s.json" % c, "volume": v} for c, v in clips],
            "ambience": ["sounds/%s.json" % a for a in ambience]}

def terms(name, rows):
    with open(os.path.join(ROOT, 'terms/%s.csv' % name), 'w') as f:
        f.write('Key,English,French\n')
        for k, en, fr in rows:
            def q(s):
                return '"%s"' % s.replace('"', '""') if (',' in s or '"' in s) else s
            f.write('%s,%s,%s\n' % (k, q(en), q(fr)))
