from common import *
import math

# ---------- art
sprite_art('bed', [360, 180], [rr([180, 120], [340, 90], '#7fa8d8', 14, 4), rr([60, 70], [90, 60], '#fbf4e2', 20, 4),
                              rr([15, 110], [20, 130], '#8a6a4a', 4, 4), rr([345, 125], [20, 100], '#8a6a4a', 4, 4)], seed=110)
sprite_art('friend_asleep', [260, 140], [rr([150, 90], [200, 70], '#7fa8d8', 30, 4), face([50, 70], 44, 'Flat', '#d6a07a'),
                                        line([[30, 62], [45, 66]], 3), line([[58, 66], [72, 62]], 3)], seed=111)
sprite_art('panel_dusk', [800, 450], [frame('#e8a07a'), rr([400, 120], [780, 200], '#c77a8a', 8, 0), circ([650, 80], 4, '#fbf4e2', 1),
                                      circ([560, 50], 3, '#fbf4e2', 1), circ([720, 140], 3, '#fbf4e2', 1)], ppu=50, seed=112)
sprite_art('sky_day', [780, 300], [rr([390, 150], [780, 300], '#bfe0f0', 4, 0), circ([150, 90], 34, '#fbf4e2', 2), circ([190, 80], 40, '#fbf4e2', 2),
                                   circ([230, 95], 30, '#fbf4e2', 2), circ([560, 120], 28, '#fbf4e2', 2), circ([595, 110], 34, '#fbf4e2', 2)], ppu=50, seed=113)
sprite_art('hills', [780, 180], [poly([[6, 174], [6, 60], [200, 10], [420, 80], [620, 20], [774, 70], [774, 174]], '#7a9a5a', 5)], ppu=50, seed=114)
sprite_art('sun', [180, 180], [circ([90, 90], 80, '#f6c84a', 5), circ([65, 75], 8, INK, 2), circ([115, 75], 8, INK, 2), line([[60, 115], [90, 130], [120, 115]], 4)], seed=115)
sprite_art('panel_pink', [800, 450], [frame('#f6e0e8'), rr([400, 415], [780, 40], '#c7a3b5', 4, 4)], ppu=50, seed=116)
sprite_art('crying_face', [500, 480], [poly([[60, 300], [90, 90], [250, 20], [410, 90], [440, 300]], '#5a3a2a', 4),
                                       face([250, 250], 200, 'Frown', '#f6d5b8', 5)], seed=117)
sprite_art('tear', [60, 80], [poly([[30, 4], [52, 50], [44, 70], [30, 76], [16, 70], [8, 50]], '#7fc8f0', 3)], seed=118)
sprite_art('arm', [60, 520], [rr([30, 260], [44, 510], '#f2cfa0', 18, 4)], seed=119)
sprite_art('tissue', [130, 70], [rr([65, 35], [120, 56], '#fbfbff', 16, 3)], seed=120)
sprite_art('panel_wardrobe', [800, 450], [frame('#efe6d2'), rr([400, 415], [780, 40], '#b08a6a', 4, 4), rr([130, 200], [200, 330], '#c7a37a', 6, 5),
                                          line([[40, 60], [220, 60]], 5), rr([580, 150], [120, 160], '#fbf4e2', 4, 4)], ppu=50, seed=121)
sprite_art('hat', [200, 120], [rr([100, 100], [190, 24], '#5a7ae0', 10, 4), rr([100, 55], [110, 80], '#5a7ae0', 20, 4), rr([100, 80], [110, 18], '#f2c85b', 4, 3)], seed=122)
sprite_art('scarf', [240, 120], [rr([120, 40], [220, 44], '#e0485a', 20, 4), rr([170, 85], [44, 80], '#e0485a', 10, 4),
                                 line([[40, 30], [40, 50]], 3, '#fbf4e2'), line([[90, 30], [90, 50]], 3, '#fbf4e2')], seed=123)

# ---------- sounds
clip('sfx_snore', 1.6, [{"Kind": "Noise", "Duration": 0.8, "Volume": 0.15, "Attack": 0.3, "Release": 0.4, "Cutoff": 500, "Seed": 31},
                         {"Kind": "Chirp", "Wave": "Saw", "Frequency": 90, "EndFrequency": 70, "Duration": 0.8, "Volume": 0.12, "Attack": 0.3, "Release": 0.4}])
clip('sfx_dusk', 2.5, [{"Kind": "Tone", "Wave": "Sine", "Frequency": f, "Start": 0.12 * i, "Duration": 2.2, "Volume": 0.14, "Attack": 0.3, "Release": 1.2}
                        for i, f in enumerate([262, 330, 392, 494])])
clip('sfx_wipe', 0.3, [{"Kind": "Noise", "Duration": 0.25, "Volume": 0.25, "Attack": 0.05, "Release": 0.15, "Cutoff": 3000, "Seed": 32}])
clip('sfx_sniff', 0.6, [{"Kind": "Noise", "Duration": 0.2, "Volume": 0.2, "Attack": 0.02, "Release": 0.1, "Cutoff": 2500, "Seed": 33},
                         {"Kind": "Noise", "Start": 0.3, "Duration": 0.2, "Volume": 0.2, "Attack": 0.02, "Release": 0.1, "Cutoff": 2500, "Seed": 34}])
clip('sfx_dress', 0.5, [{"Kind": "Chirp", "Wave": "Triangle", "Frequency": 400, "EndFrequency": 900, "Duration": 0.3, "Volume": 0.3, "Attack": 0.01, "Release": 0.15}])

# ---------- panel 0: carry the sleepy friend to bed (touch drag + trigger)
c0 = [obj("Friend", (-4.0, -1.4, 0), [sr('friend', 4), {"type": "Rigidbody2D", "Mass": 1, "AngularDrag": 2},
           {"type": "BoxCollider2D", "Size": [1.6, 2.9]}, {"type": "TouchDragController"}], id='friend', tag='Player', scale=0.9),
      obj("Floor", (0, -3.75, 0), [{"type": "BoxCollider2D", "Size": [15.5, 0.5]}], layer='Ground'),
      obj("WallLeft", (-7.9, 0, 0), [{"type": "BoxCollider2D", "Size": [0.5, 9]}], layer='Ground'),
      obj("WallRight", (7.9, 0, 0), [{"type": "BoxCollider2D", "Size": [0.5, 9]}], layer='Ground'),
      art("Bed", (4.0, -2.6, 0), 'bed', 2, 1.0),
      obj("BedZone", (4.0, -1.9, 0), [{"type": "BoxCollider2D", "Size": [3.2, 1.6], "IsTrigger": True},
           {"type": "TriggerEventHandler", "_triggerTag": "Player",
            "TriggerEnterEvent": [call('#strip', 'StateMachine', 'SendEvent', ['InBed'])]}], id='bedZone'),
      art("Asleep", (4.1, -1.8, 0), 'friend_asleep', 3, 1.0, id='asleep', active=False),
      art("Girl", (-6.6, -1.6, 0), 'girl', 2, 1.0)]

# ---------- panel 1: the sunset
c1 = [obj("DaySky", (0, 1.5, 0), [sr('sky_day', -5)], id='daySky'),
      obj("Sun", (2.0, 2.6, 0), [sr('sun', -3), {"type": "Rigidbody2D", "GravityScale": 0, "Drag": 4, "FreezeRotation": True},
           {"type": "CircleCollider2D", "Radius": 0.85},
           {"type": "DontLetTheSunGoDownOnMe", "SkyRenderers": [{"object": "#daySky", "type": "SpriteRenderer"}],
            "TargetStateMachine": {"object": "#strip", "type": "StateMachine"}, "_endZoneAdjust": -1.4}], id='sun', layer='Draggable'),
      art("Hills", (0, -2.45, 0), 'hills', 2),
      art("Girl", (-5.5, -2.0, 0), 'girl', 4, 0.9)]

# ---------- panel 2: wipe the tears
PIVOT = (0.0, 5.5)
L = 5.2
def arc(theta):
    t = math.radians(theta)
    return (PIVOT[0] + L * math.sin(t), PIVOT[1] - L * math.cos(t))
tears = []
for i, th in enumerate([-12, 12, -19, 19, 26]):
    x, y = arc(th)
    tears.append(obj("Tear%d" % i, (round(x, 2), round(y + 0.15, 2), 0), [sr('tear', 5), {"type": "CircleCollider2D", "Radius": 0.3, "IsTrigger": True}],
                     tag='Obstacle'))
hx, hy = arc(0)
hand = obj("Hand", (hx, hy - 0.3, 0), [
    {"type": "Rigidbody2D", "GravityScale": 0, "Drag": 3, "AngularDrag": 4, "Mass": 1},
    {"type": "BoxCollider2D", "Size": [1.3, 1.1]},
    {"type": "HingeJoint2D", "Enabled": False, "Anchor": [0, L + 0.3]}],
    [art("Arm", (0, 3.1, 0), 'arm', 6), art("HandArt", (0, 0, 0), 'hand', 7, 1.1),
     obj("Tissue", (0, 0.55, 0), [sr('tissue', 8), {"type": "BoxCollider2D", "Size": [1.2, 0.6], "IsTrigger": True},
          {"type": "TearsController", "_externalStateMachine": {"object": "#strip", "type": "StateMachine"}, "WaitForHandDown": 0.5,
           "HandObject": "#hand", "SpringJointObject": "#dragger2", "DraggerObject": "#dragger2", "DragCamera": "#cam2",
           "OnTearHit": [call('#sfx', 'SceneSFX', 'SendSFX', ['sfx_wipe'])],
           "OnEndDrag": [call("#sfx", "SceneSFX", "SendSFX", ["sfx_sniff"])]}], id="tissue")],
    id='hand', layer='Draggable')
c2 = [art("Face", (0, 1.2, 0), 'crying_face', 2, 1.1)] + tears + [hand]

# ---------- panel 3: get dressed
GIRL = (1.8, -1.0)
def garment(name, art_name, pos, event):
    return obj(name, pos + (0,), [sr(art_name, 6), {"type": "Rigidbody2D", "BodyType": "Kinematic", "GravityScale": 0, "Drag": 3, "AngularDrag": 3},
               {"type": "BoxCollider2D", "Size": [1.9, 1.1]},
               {"type": "ClothesObject", "ExternalStateMachine": {"object": "#strip", "type": "StateMachine"}, "ExternalEventName": event,
                "RagdollDragger": {"object": "#dragger3", "type": "SpringJoint2D"}}], layer='Draggable')
c3 = [art("Girl", GIRL + (0,), 'girl', 3, 1.4),
      obj("DropZone", (GIRL[0], GIRL[1] + 0.6, 0), [{"type": "BoxCollider2D", "Size": [2.8, 4.2], "IsTrigger": True}]),
      art("WornHat", (GIRL[0], GIRL[1] + 2.35, 0), 'hat', 5, 1.0, id='wornHat', active=False),
      art("WornScarf", (GIRL[0] + 0.1, GIRL[1] - 0.23, 0), 'scarf', 5, 0.8, id='wornScarf', active=False),
      garment("Hat", 'hat', (-5.3, 2.0), 'HatOn'), garment("Scarf", 'scarf', (-5.3, -0.5), 'ScarfOn')]

# ---------- panel 4: the end
c4 = [art("Girl", (-2.5, -1.6, 0), 'girl', 3, 1.1), art("Hat", (-2.5, 0.22, 0), 'hat', 4, 0.8), art("Scarf", (-2.42, -1.78, 0), 'scarf', 4, 0.62), art("Friend", (2.5, -1.6, 0), 'friend', 3, 1.0)]

panels = [panel(0, 'panel_bedroom'), panel(1, 'panel_dusk', dragger_rig(1, ['#sun'])), panel(2, 'panel_pink', dragger_rig(2, ['#hand'])),
          panel(3, 'panel_wardrobe', dragger_rig(3, [])), panel(4, 'panel_park')]
panels[2]["children"][1]["children"][0]["active"] = False  # the tears' dragger waits for the drag sequence

def arrive(n, nxt):
    return state("Await%d" % n, [A_unlock, A_arrive(n, "At%d" % n)], [("At%d" % n, nxt)])

S = [
    state("Start", [A_lock, {"type": "GameEventAction", "Event": "ChapterLoaded"}, A_call('#sfx', 'SceneSFX', 'StartAmbience'), A_in('bIntro')],
          [("InBed", "Asleep")]),
    state("Asleep", [A_active('#friend', False), A_active('#asleep', True), A_sfx('sfx_snore'), A_out('bIntro'), A_in('bAsleep'), A_wait(1.6)],
          [("FINISHED", "Await1")]),
    arrive(1, "Sunset"),
    state("Sunset", [A_lock, A_out('bAsleep'), A_in('bSunset')], [("EndGameExternal", "Dusk")]),
    state("Dusk", [A_active('#dragger1', False), A_out('bSunset'), A_sfx('sfx_dusk'), A_wait(1.4)], [("FINISHED", "Await2")]),
    arrive(2, "Tears"),
    state("Tears", [A_lock, A_in('bTears'), A_call('#tissue', 'TearsController', 'EnableDragSequence')], [("EndGameExternal", "Dried")]),
    state("Dried", [A_out('bTears'), A_in('bDried'), A_wait(1.6)], [("FINISHED", "Await3")]),
    arrive(3, "Dressing"),
    state("Dressing", [A_lock, A_out('bDried'), A_in('bDress')], [("HatOn", "Hat"), ("ScarfOn", "Scarf")]),
    state("Hat", [A_active('#wornHat', True), A_sfx('sfx_dress')], [("ScarfOn", "Dressed")]),
    state("Scarf", [A_active('#wornScarf', True), A_sfx('sfx_dress')], [("HatOn", "Dressed")]),
    state("Dressed", [A_active('#wornHat', True), A_active('#wornScarf', True), A_sfx('sfx_dress'), A_active('#dragger3', False), A_out('bDress'), A_wait(1.0)],
          [("FINISHED", "Await4")]),
    arrive(4, "TheEnd"),
    state("TheEnd", [A_lock, A_wait(0.4)], [("FINISHED", "TheEndSays")]),
    state("TheEndSays", [A_in('bEnd'), A_wait(2.6)], [("FINISHED", "Leave")]),
    state("Leave", [A_call(None, 'GameManager', 'LoadNextScene')], []),
]

ui = [
    bubble('bIntro', 'Ch7b_Intro', 'GirlTalk', (-300, 360), (620, 210)),
    bubble('bAsleep', 'Ch7b_Asleep', 'GirlTalk', (-300, 360), (520, 180)),
    bubble('bSunset', 'Ch7b_Sunset', 'GirlThought', (-330, 370), (560, 200), 'thought'),
    bubble('bTears', 'Ch7b_Tears', 'OtherTalk', (-520, 330), (480, 200)),
    bubble('bDried', 'Ch7b_Dried', 'OtherTalk', (-520, 330), (420, 180)),
    bubble('bDress', 'Ch7b_Dress', 'GirlThought', (420, 370), (560, 200), 'thought'),
    bubble('bEnd', 'Ch7b_End', 'GirlTalk', (-300, 330), (560, 200)),
    obj("Hint", None, [rect((0, 40), (1200, 60), (0.5, 0)), {"type": "RichText", "FontSize": 30, "Color": "#6b5a48", "Alignment": "MiddleCenter", "RaycastTarget": False},
                       {"type": "LocalizedText", "Term": "Ch1_Hint"}, {"type": "CanvasGroup", "BlocksRaycasts": False},
                       {"type": "PageTurnHint"}]),
]

scene('Chapter7b', [0, 1, 2, 3, 4], panels, [c0, c1, c2, c3, c4], S,
      sfx_component([('sfx_snore', 0.7), ('sfx_dusk', 0.6), ('sfx_wipe', 0.6), ('sfx_sniff', 0.6), ('sfx_dress', 0.6)], ['amb_room']), ui)

terms('Chapter7b', [
    ('Chapter7b_Title', '7b: Winding Down', '7b : Fin de journée'),
    ('Ch7b_Intro', 'Sam fell asleep standing up. Carry him to bed with your finger!', 'Sam s’est endormi debout. Porte-le au lit du bout du doigt !'),
    ('Ch7b_Asleep', 'Sweet dreams, Sam.', 'Fais de beaux rêves, Sam.'),
    ('Ch7b_Sunset', 'Long day. Pull the sun down behind the hills.', 'Longue journée. Fais descendre le soleil derrière les collines.'),
    ('Ch7b_Tears', 'Sniff… I miss my cat.', 'Snif… Mon chat me manque.'),
    ('Ch7b_Dried', 'Thank you. Better now.', 'Merci. Ça va mieux.'),
    ('Ch7b_Dress', 'Chilly out. Put on the hat and the scarf.', 'Il fait frais. Mets le bonnet et l’écharpe.'),
    ('Ch7b_End', 'Ready for a walk. What a day!', 'Prêtes pour une balade. Quelle journée !'),
])
