from common import *

SKY = '#cfe6f2'
# ---------- art
sprite_art('panel_houses', [800, 450], [
    frame(SKY), rr([400, 415], [780, 40], '#8f8f8f', 4, 4),
    rr([600, 215], [340, 370], '#d9a77f', 6, 5), rr([600, 40], [360, 24], '#9c5a4a', 4, 4),
    rr([150, 250], [12, 300], '#5a5a5a', 3, 3), circ([150, 95], 18, '#f6e7a8', 3),
    rr([600, 380], [60, 70], '#7a5a3a', 4, 4)], ppu=50, seed=51)
def window_art(name, inner, seed):
    sprite_art(name, [150, 150], [rr([75, 75], [140, 140], '#fbf4e2', 6, 5), rr([75, 75], [116, 116], '#bfe0f0', 4, 3)] + inner, seed=seed)
window_art('window_empty', [line([[75, 20], [75, 130]], 3), line([[20, 75], [130, 75]], 3)], 52)
moods = [('Surprised', '#f6d5b8', '#5a3a2a'), ('Frown', '#e8c09a', '#2b2118'), ('Smile', '#f2cfa0', '#c7b5a3'),
         ('Surprised', '#d6a07a', '#8a4a2a'), ('Flat', '#f6d5b8', '#e0c060')]
for i, (mood, skin, hair) in enumerate(moods):
    window_art('window_face%d' % (i + 1), [poly([[35, 60], [45, 25], [105, 25], [115, 60]], hair, 3), face([75, 80], 38, mood, skin)], 60 + i)
sprite_art('curtain', [150, 150], [rr([75, 75], [140, 140], '#fbf4e2', 6, 5), poly([[17, 17], [75, 17], [60, 133], [17, 133]], '#c75a6a', 3),
                                   poly([[75, 17], [133, 17], [133, 133], [90, 133]], '#c75a6a', 3)], seed=66)
sprite_art('dog', [220, 160], [rr([110, 95], [150, 70], '#c79a6a', 30, 4), circ([185, 60], 34, '#c79a6a', 4), circ([196, 54], 4, INK, 2),
                                poly([[170, 35], [160, 5], [185, 30]], '#7a5a3a', 3), line([[35, 80], [10, 50]], 5),
                                line([[55, 125], [50, 155]], 6), line([[160, 125], [165, 155]], 6), line([[80, 120], [40, 100]], 6)], seed=67)
sprite_art('pee_stream', [120, 60], [{"Kind": "Line", "Points": [[115, 10], [70, 12], [30, 30], [8, 55]], "Outline": "#e8d24a", "OutlineWidth": 7}], seed=68)

sprite_art('panel_livingroom', [800, 450], [
    frame('#f2e4c8'), rr([400, 410], [780, 50], '#b08a6a', 4, 4), rr([130, 330], [220, 110], '#7fa8d8', 20, 4),
    rr([130, 280], [220, 40], '#6d94c4', 14, 4), rr([470, 345], [200, 30], '#8a6a4a', 4, 4),
    rr([700, 120], [90, 120], '#fbf4e2', 4, 4), circ([700, 110], 22, '#f2c85b', 3)], ppu=50, seed=70)
sprite_art('tv_frame', [500, 400], [rr([250, 190], [490, 360], '#4a4a4a', 26, 5), line([[200, 370], [160, 395]], 6), line([[300, 370], [340, 395]], 6),
                                     circ([455, 330], 10, '#e76f6f', 2)], seed=71)
def screen(name, shapes, fill, seed):
    sprite_art(name, [420, 290], [rr([210, 145], [410, 280], fill, 16, 3)] + shapes, seed=seed)
screen('tv_ch0', [rr([60 + 60 * i, 145], [56, 250], c, 2, 2) for i, c in enumerate(['#f6e7a8', '#7fd8d0', '#9de07a', '#e07ad0', '#e0485a', '#5a7ae0'])], '#fbf4e2', 72)
screen('tv_ch1', [poly([[120, 145], [220, 95], [300, 145], [220, 195]], '#f2a65b', 4), poly([[300, 145], [350, 105], [350, 185]], '#f2a65b', 4),
                  circ([170, 135], 8, INK, 2), circ([330, 60], 12, '#e8f2f8', 2), circ([360, 30], 8, '#e8f2f8', 2)], '#7fb2d8', 73)
screen('tv_ch2', [face([210, 140], 90, 'Smile', '#f2cfa0'), rr([210, 262], [300, 26], '#2b2118', 4, 2)], '#f6e7a8', 74)
screen('tv_static', [line([[20 + (i * 37) % 380, 20 + i * 14], [60 + (i * 53) % 340, 24 + i * 14]], 4, '#8a8a8a') for i in range(18)], '#d8d8d8', 75)
screen('tv_blank', [line([[150, 90], [200, 70]], 3, '#6a6a6a')], '#2b2b2b', 76)

sprite_art('panel_music', [800, 450], [
    frame('#efe0f2'), rr([400, 410], [780, 50], '#9a7ab0', 4, 4), rr([120, 250], [120, 220], '#5a4a6a', 10, 4), circ([120, 210], 34, '#8a7a9a', 4),
    circ([120, 300], 24, '#8a7a9a', 4), rr([490, 300], [300, 90], '#6a5a4a', 8, 4), rr([680, 250], [120, 220], '#5a4a6a', 10, 4),
    circ([680, 210], 34, '#8a7a9a', 4), circ([680, 300], 24, '#8a7a9a', 4)], ppu=50, seed=80)
sprite_art('cd', [300, 300], [circ([150, 150], 145, '#d8d8e8', 5), circ([150, 150], 110, '#bfe0f0', 2), circ([150, 150], 40, '#f2c85b', 3),
                              circ([150, 150], 12, '#efe0f2', 3), line([[150, 20], [150, 100]], 5, '#e07ad0'), line([[60, 200], [100, 170]], 4, '#7ad0e0')], seed=81)

sprite_art('panel_clockwall', [800, 450], [
    frame('#e8f0d8'), rr([400, 415], [780, 40], '#a08a6a', 4, 4), rr([150, 175], [210, 180], '#fbf4e2', 6, 5), line([[150, 90], [150, 262]], 3),
    line([[48, 175], [252, 175]], 3)], ppu=50, seed=90)
ticks = []
for i in range(12):
    import math
    a = math.radians(i * 30)
    ticks.append(line([[230 + 190 * math.sin(a), 230 - 190 * math.cos(a)], [230 + 210 * math.sin(a), 230 - 210 * math.cos(a)]], 6))
sprite_art('clock_face', [460, 460], [circ([230, 230], 225, '#fbf4e2', 7)] + ticks + [circ([230, 230], 14, INK, 2)], seed=91)
sprite_art('clock_big', [40, 200], [poly([[20, 4], [34, 190], [6, 190]], INK, 2)], seed=92)
sprite_art('clock_small', [44, 130], [poly([[22, 6], [38, 124], [6, 124]], '#9c5a4a', 3)], seed=93)
sprite_art('view_morning', [200, 170], [rr([100, 85], [196, 166], '#f6d8c0', 4, 2), circ([100, 140], 40, '#f2a65b', 3), rr([100, 160], [196, 20], '#9dbb7a', 2, 2)], seed=94)
sprite_art('view_noon', [200, 170], [rr([100, 85], [196, 166], '#bfe0f0', 4, 2), circ([100, 45], 30, '#f6e7a8', 3), rr([100, 160], [196, 20], '#9dbb7a', 2, 2)], seed=95)
sprite_art('view_night', [200, 170], [rr([100, 85], [196, 166], '#2b3a5a', 4, 2), circ([140, 50], 22, '#f6f0c0', 3), circ([50, 40], 4, '#f6f0c0', 1),
                                      circ([80, 90], 3, '#f6f0c0', 1), rr([100, 160], [196, 20], '#3a5a3a', 2, 2)], seed=96)

sprite_art('panel_cafe', [800, 450], [
    frame('#f6e2d2'), rr([400, 410], [780, 50], '#b08a6a', 4, 4), rr([150, 330], [180, 20], '#8a6a4a', 4, 4), rr([650, 330], [180, 20], '#8a6a4a', 4, 4),
    circ([120, 300], 18, '#fbf4e2', 3), circ([680, 300], 18, '#fbf4e2', 3)], ppu=50, seed=100)
sprite_art('phone', [360, 620], [rr([180, 310], [350, 610], '#3a3a3a', 40, 5), rr([180, 300], [310, 520], '#fbf4e2', 14, 3),
                                 rr([180, 70], [80, 14], '#5a5a5a', 6, 2), circ([180, 585], 14, '#5a5a5a', 2),
                                 circ([70, 90], 16, '#e76f6f', 2), line([[95, 90], [170, 90]], 4)], seed=101)
sprite_art('photo_cake', [280, 260], [rr([140, 130], [276, 256], '#f2e4f8', 6, 3), rr([140, 170], [180, 80], '#f2c8d8', 8, 4),
                                      rr([140, 120], [140, 40], '#fbf4e2', 8, 4), line([[140, 100], [140, 60]], 5), circ([140, 52], 8, '#f2a65b', 2),
                                      circ([95, 170], 8, '#e0485a', 2), circ([185, 170], 8, '#e0485a', 2)], seed=102)
sprite_art('like_button', [120, 110], [poly([[60, 104], [10, 52], [8, 28], [22, 10], [42, 8], [60, 28], [78, 8], [98, 10], [112, 28], [110, 52]], '#e0485a', 5)], seed=103)

# ---------- sounds
clip('sfx_shut', 0.35, [{"Kind": "Noise", "Duration": 0.18, "Volume": 0.45, "Attack": 0.002, "Release": 0.12, "Cutoff": 900, "Seed": 21},
                         {"Kind": "Tone", "Wave": "Sine", "Frequency": 90, "Duration": 0.2, "Volume": 0.35, "Attack": 0.002, "Release": 0.15}])
clip('sfx_pee', 7, [{"Kind": "Noise", "Duration": 7, "Volume": 0.07, "Attack": 0.3, "Release": 0.6, "Cutoff": 5000, "Seed": 22}])
clip('sfx_static', 0.45, [{"Kind": "Noise", "Duration": 0.45, "Volume": 0.22, "Attack": 0.01, "Release": 0.1, "Cutoff": 8000, "Seed": 23}])
clip('sfx_tick', 0.12, [{"Kind": "Tone", "Wave": "Square", "Frequency": 1800, "Duration": 0.03, "Volume": 0.3, "Attack": 0.001, "Release": 0.02},
                         {"Kind": "Noise", "Duration": 0.04, "Volume": 0.2, "Attack": 0.001, "Release": 0.03, "Cutoff": 4000, "Seed": 24}])
notes = [523, 659, 784, 659, 698, 880, 784, 523]
clip('sfx_tune', 2.6, [{"Kind": "Tone", "Wave": "Triangle", "Frequency": f, "Start": 0.3 * i, "Duration": 0.28, "Volume": 0.28, "Attack": 0.01, "Release": 0.1} for i, f in enumerate(notes)])
clip('sfx_bark', 0.5, [{"Kind": "Chirp", "Wave": "Saw", "Frequency": 500, "EndFrequency": 300, "Duration": 0.12, "Volume": 0.3, "Attack": 0.005, "Release": 0.05},
                        {"Kind": "Chirp", "Wave": "Saw", "Frequency": 520, "EndFrequency": 280, "Start": 0.2, "Duration": 0.12, "Volume": 0.3, "Attack": 0.005, "Release": 0.05}])
clip('sfx_chime', 1.2, [{"Kind": "Tone", "Wave": "Sine", "Frequency": 880, "Duration": 1.0, "Volume": 0.3, "Attack": 0.005, "Release": 0.8},
                         {"Kind": "Tone", "Wave": "Sine", "Frequency": 1320, "Start": 0.15, "Duration": 0.9, "Volume": 0.2, "Attack": 0.005, "Release": 0.7}])

# ---------- panel 0: the peeing game
WIN = [(2.4, 1.6), (5.4, 1.6), (2.4, -1.2), (5.4, -1.2)]
windows = []
for i, (x, y) in enumerate(WIN):
    windows.append(obj("Window%d" % i, (x, y, 0), [sr('window_empty', 3), {"type": "BoxCollider2D", "Size": [1.5, 1.5]},
                        {"type": "WhackWindow", "GameManager": "#peeGame", "WindowId": i}],
                       [obj("Cover", None, [sr('curtain', 4)], id='cover%d' % i),
                        dict(obj("Hint", (0.7, 0.7, 0), [sr('ui_indicator', 6)], id='hint%d' % i, active=False), scale=0.7)], id='win%d' % i))
pee_game = obj("PeeingGame", None, [{"type": "PeeingGame", "EmptyWindowSprite": "art/window_empty.json",
                "WindowImages": ["art/window_face%d.json" % (i + 1) for i in range(5)],
                "BlockedWindowRenderers": [{"object": "#cover%d" % i, "type": "SpriteRenderer"} for i in range(4)],
                "WindowRenderers": [{"object": "#win%d" % i, "type": "SpriteRenderer"} for i in range(4)],
                "WindowSignifiers": ["#hint%d" % i for i in range(4)],
                "MinTimeForNextWindow": 0.5, "MaxTimeForNextWindow": 1.1, "ResetDurationAfterClick": 0.3,
                "PeeStateMachine": {"object": "#pee", "type": "StateMachine"}}], id='peeGame', active=False)
pee_machine = obj("PeeMachine", None, [{"type": "StateMachine", "Name": "Pee", "StartState": "Waiting", "States": [
    state("Waiting", [], [("StartPeeing", "Peeing")]),
    state("Peeing", [A_active('#stream', True), A_sfx('sfx_pee'),
                     {"type": "TweenValueAction", "Id": "PeeId", "From": 0, "To": 1, "Duration": 7, "Ease": "Linear", "FinishEvent": "PeeDone"}],
          [("FINISHED", "Streaming")]),
    state("Streaming", [], [("StartExternal", "Shut"), ("PeeDone", "Done")]),
    state("Shut", [A_sfx('sfx_shut')], [("FINISHED", "Streaming"), ("PeeDone", "Done")]),
    state("Done", [A_active('#stream', False), A_sfx('sfx_bark'), {"type": "SendEventAction", "Event": "PeeDone", "Target": "#strip"}], [("StartExternal", "Done")]),
]}], id='pee')
c0 = windows + [pee_game, pee_machine,
      art("Girl", (-6.6, -1.6, 0), 'girl', 2, 1.0),
      art("Dog", (-3.2, -2.7, 0), 'dog', 3, 1.0),
      dict(obj("Stream", (-4.6, -3.05, 0), [sr('pee_stream', 3)], id='stream', active=False), scale=0.9)]

# ---------- panel 1: the television
channels = [obj("Channel%d" % i, (0, 0.1, 0), [sr('tv_ch%d' % i, 3)], id='ch%d' % i, active=(i == 0)) for i in range(3)]
tv = obj("Tv", (1.2, 0.6, 0), [sr('tv_frame', 2), {"type": "TvGameController", "ChannelObjects": ["#ch0", "#ch1", "#ch2"],
          "StaticObject": "#tvStatic", "BlankObject": "#tvBlank"}],
         channels + [obj("Static", (0, 0.1, 0), [sr('tv_static', 4)], id='tvStatic', active=False),
                     obj("Blank", (0, 0.1, 0), [sr('tv_blank', 4)], id='tvBlank', active=False)], id='tv')
c1 = [tv, art("Girl", (-5.4, -1.3, 0), 'girl', 5, 1.0)]

# ---------- panel 2: the CD
c2 = [obj("Disc", (1.5, 0.2, 0), [sr('cd', 3), {"type": "Rigidbody2D", "GravityScale": 0, "Mass": 1, "AngularDrag": 1.5},
           {"type": "CircleCollider2D", "Radius": 1.45}, {"type": "HingeJoint2D"},
           {"type": "CDController", "_externalStateMachine": {"object": "#strip", "type": "StateMachine"}, "_maxAnglesToSpin": 180}],
          id='disc', layer='Draggable'),
      art("Girl", (-5.2, -1.6, 0), 'girl', 5, 1.0)]

# ---------- panel 3: the clock
CLOCK = (1.5, 0.3)
c3 = [art("ClockFace", (CLOCK[0], CLOCK[1], 0), 'clock_face', 2),
      obj("SmallHand", (CLOCK[0], CLOCK[1], 0), [], [art("Art", (0, 0.55, 0), 'clock_small', 3)], id='smallHand'),
      obj("BigHand", (CLOCK[0], CLOCK[1], 0), [
          {"type": "Rigidbody2D", "GravityScale": 0, "Mass": 1, "AngularDrag": 3},
          {"type": "BoxCollider2D", "Size": [0.5, 2.0], "Offset": [0, 1.0]}, {"type": "HingeJoint2D"},
          {"type": "AudioSource", "Clip": "sounds/sfx_tick.json", "PlayOnCreate": False, "OutputGroup": "mixers/Game.json#Panels", "Volume": 0.8},
          {"type": "ClockPointer", "SmallClockPointer": "#smallHand", "HiddenObjects": ["#view0", "#view1", "#view2"],
           "TargetStateMachine": {"object": "#strip", "type": "StateMachine"}, "_rotationAmount": 2}],
          [art("Art", (0, 0.95, 0), 'clock_big', 4)], id='bigHand', layer='Draggable'),
      obj("View0", (-5.0, 1.5, 0), [sr('view_morning', 3, Color="#FFFFFF00")], id='view0'),
      obj("View1", (-5.0, 1.5, 0), [sr('view_noon', 3, Color="#FFFFFF00")], id='view1'),
      obj("View2", (-5.0, 1.5, 0), [sr('view_night', 3, Color="#FFFFFF00")], id='view2'),
      art("Girl", (-5.4, -2.0, 0), 'girl', 5, 0.9)]

# ---------- panel 4: the photo
c4 = [art("Phone", (0.8, 0.1, 0), 'phone', 2, 1.35), art("Photo", (0.8, 0.55, 0), 'photo_cake', 3, 1.35),
      art("Girl", (-5.0, -1.6, 0), 'girl', 5, 1.0)]

panels = [panel(0, 'panel_houses'), panel(1, 'panel_livingroom'), panel(2, 'panel_music', dragger_rig(2, ['#disc'])),
          panel(3, 'panel_clockwall', dragger_rig(3, ['#bigHand'])), panel(4, 'panel_cafe')]

def arrive(n, nxt):
    return state("Await%d" % n, [A_unlock, A_arrive(n, "At%d" % n)], [("At%d" % n, nxt)])

S = [
    state("Start", [A_lock, {"type": "GameEventAction", "Event": "ChapterLoaded"}, A_call('#sfx', 'SceneSFX', 'StartAmbience'),
                    A_in('bIntro'), A_wait(1.2)], [("FINISHED", "Pee")]),
    state("Pee", [{"type": "SendEventAction", "Event": "StartPeeing", "Target": "#pee"}, A_active('#peeGame', True)], [("PeeDone", "PeeWon")]),
    state("PeeWon", [A_out('bIntro'), A_in('bPeeWon'), A_wait(1.6)], [("FINISHED", "Await1")]),
    arrive(1, "Tv"),
    state("Tv", [A_lock, A_out('bPeeWon'), A_in('bTv'), A_active('#tvButtons', True)], [("TvOff", "TvDone")]),
    state("TvDone", [A_active('#tvButtons', False), A_out('bTv'), A_wait(0.6)], [("FINISHED", "Await2")]),
    arrive(2, "Cd"),
    state("Cd", [A_lock, A_in('bCd'), A_active('#dragger2', True)], [("OptionSelect2", "CdDone")]),
    state("CdDone", [A_active('#dragger2', False), A_out('bCd'), A_sfx('sfx_tune'), A_in('bCdDone'), A_wait(2.0)], [("FINISHED", "Await3")]),
    arrive(3, "Clock"),
    state("Clock", [A_lock, A_out('bCdDone'), A_in('bClock'), A_active('#dragger3', True)], [("EndGameExternal", "ClockDone")]),
    state("ClockDone", [{"type": "SetComponentEnabledAction", "Target": "#bigHand", "Type": "ClockPointer", "Enabled": False},
                        A_active('#dragger3', False), A_out('bClock'), A_sfx('sfx_chime'), A_wait(1.2)], [("FINISHED", "Await4")]),
    arrive(4, "Photo"),
    state("Photo", [A_lock, A_in('bPhoto'), A_active('#insta', True)], [("Liked", "PhotoDone")]),
    state("PhotoDone", [A_out('bPhoto'), A_wait(0.5)], [("FINISHED", "PhotoEnd")]),
    state("PhotoEnd", [A_in('bEnd'), A_wait(2.6)], [("FINISHED", "Leave")]),
    state("Leave", [A_active('#insta', False), A_call(None, 'GameManager', 'LoadNextScene')], []),
]

def tv_button(bid, term, x, calls):
    return button(bid, term, (x, -360), (220, 96), calls + [call('#sfx', 'SceneSFX', 'SendSFX', ['sfx_static'])])

ui = [
    bubble('bIntro', 'Ch7_Intro', 'GirlTalk', (-330, 360), (640, 210)),
    bubble('bPeeWon', 'Ch7_PeeWon', 'GirlTalk', (-330, 360), (560, 200)),
    bubble('bTv', 'Ch7_Tv', 'GirlThought', (-300, 380), (600, 200), 'thought'),
    bubble('bCd', 'Ch7_Cd', 'GirlThought', (-380, 360), (540, 200), 'thought'),
    bubble('bCdDone', 'Ch7_CdDone', 'GirlTalk', (-380, 360), (480, 180)),
    bubble('bClock', 'Ch7_Clock', 'GirlThought', (-330, 370), (600, 200), 'thought'),
    bubble('bPhoto', 'Ch7_Photo', 'GirlThought', (-470, 360), (520, 200), 'thought'),
    bubble('bEnd', 'Ch7_End', 'GirlTalk', (-470, 360), (520, 200)),
    obj("TvButtons", None, [rect((0, 0), (1920, 1080))], [
        tv_button('chDown', 'Ch7_ChannelDown', -180, [call('#tv', 'TvGameController', 'ChangeChannel', [-1])]),
        tv_button('chUp', 'Ch7_ChannelUp', 80, [call('#tv', 'TvGameController', 'ChangeChannel', [1])]),
        tv_button('tvOff', 'Ch7_TvOff', 340, [call('#tv', 'TvGameController', 'TurnOffTv'), call('#strip', 'StateMachine', 'SendEvent', ['TvOff'])]),
    ], id='tvButtons', active=False),
    obj("Insta", None, [rect((0, 0), (1920, 1080)), {"type": "InstagramBox", "LikeButton": {"object": "#likeButton", "type": "UIRect"},
                                                      "LikeText": {"object": "#likeCount", "type": "Text"}}], [
        obj("LikeButton", None, [rect((20, -318), (96, 88)), {"type": "Image", "Sprite": "art/like_button.json"},
                                 {"type": "BoxCollider", "Size": [96, 88, 1]},
                                 {"type": "UIKitButton", "ClickAction": [call('#insta', 'InstagramBox', 'OnLikeClick'), call('#sfx', 'SceneSFX', 'SendSFX', ['sfx_pop']),
                                                                          call('#strip', 'StateMachine', 'SendEvent', ['Liked'])]},
                                 {"type": "ButtonCursorAnimation", "ButtonRef": "#likeButton"}], id='likeButton'),
        obj("LikeCount", None, [rect((190, -318), (160, 80)), {"type": "Text", "Text": "41", "FontSize": 48, "Color": INK, "Alignment": "MiddleLeft", "RaycastTarget": False}],
            id='likeCount'),
    ], id='insta', active=False),
    obj("Hint", None, [rect((0, 40), (1200, 60), (0.5, 0)), {"type": "RichText", "FontSize": 30, "Color": "#6b5a48", "Alignment": "MiddleCenter", "RaycastTarget": False},
                       {"type": "LocalizedText", "Term": "Ch1_Hint"}, {"type": "CanvasGroup", "BlocksRaycasts": False},
                       {"type": "PageTurnHint"}]),
]

scene('Chapter7', [0, 1, 2, 3, 4], panels, [c0, c1, c2, c3, c4], S,
      sfx_component([('sfx_shut', 0.7), ('sfx_pee', 0.5), ('sfx_static', 0.5), ('sfx_tune', 0.6), ('sfx_bark', 0.6), ('sfx_chime', 0.6), ('sfx_pop', 0.6)],
                    ['amb_street']), ui)

terms('Chapter7', [
    ('Chapter7_Title', 'Chapter 7: Little Things', 'Chapitre 7 : Petits riens'),
    ('Ch7_Intro', 'Rex really has to go. Tap the windows to shut out the nosy neighbours!', 'Rex a une envie pressante. Touche les fenêtres pour chasser les curieux !'),
    ('Ch7_PeeWon', 'Phew. Nobody saw a thing.', 'Ouf. Personne n’a rien vu.'),
    ('Ch7_Tv', 'Nothing on. Flip the channels, then switch it off.', 'Rien à la télé. Zappe, puis éteins-la.'),
    ('Ch7_ChannelDown', 'CH −', 'CH −'),
    ('Ch7_ChannelUp', 'CH +', 'CH +'),
    ('Ch7_TvOff', 'Off', 'Éteindre'),
    ('Ch7_Cd', 'Spin the record round!', 'Fais tourner le disque !'),
    ('Ch7_CdDone', 'What a tune!', 'Quel air !'),
    ('Ch7_Clock', 'Make time fly: turn the big hand.', 'Fais filer le temps : tourne la grande aiguille.'),
    ('Ch7_Photo', 'Grandma posted a cake. Like it!', 'Mamie a posté un gâteau. Aime-le !'),
    ('Ch7_End', 'She will be so pleased.', 'Elle va être ravie.'),
])
