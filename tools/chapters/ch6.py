from common import *

# ---- art
sprite_art('panel_road', [800, 450], [
    frame('#9dbb7a'),
    rr([290, 225], [580, 428], '#8a8a8a', 4, 5),          # asphalt: road x -7.9..3.7 units
    line([[274, 12], [274, 438]], 5, '#f6e7a8'), line([[280, 12], [280, 438]], 5, '#f6e7a8'),  # centre divider at -2.45
    line([[130, 30], [130, 90]], 4, '#fbf4e2'), line([[130, 160], [130, 220]], 4, '#fbf4e2'), line([[130, 290], [130, 350]], 4, '#fbf4e2'),
    line([[432, 30], [432, 90]], 4, '#fbf4e2'), line([[432, 160], [432, 220]], 4, '#fbf4e2'), line([[432, 290], [432, 350]], 4, '#fbf4e2'),
    circ([660, 80], 38, '#6f9a5a'), rr([660, 135], [12, 40], '#7a5a3a', 3, 3),
    circ([730, 330], 44, '#6f9a5a'), rr([730, 392], [14, 44], '#7a5a3a', 3, 3),
    rr([700, 215], [150, 70], '#fbf4e2', 10, 4),           # score sign
    rr([700, 265], [10, 40], '#7a5a3a', 3, 3),
], ppu=50, seed=41)
sprite_art('car_player', [110, 180], [
    rr([55, 90], [100, 170], '#e76f6f', 26, 4), rr([55, 62], [74, 36], '#bfe0f0', 8, 3), rr([55, 128], [74, 28], '#bfe0f0', 8, 3),
    circ([20, 20], 6, '#f6e7a8', 2), circ([90, 20], 6, '#f6e7a8', 2)], seed=42)
sprite_art('car_blue', [110, 180], [
    rr([55, 90], [100, 170], '#7fa8d8', 26, 4), rr([55, 62], [74, 36], '#e8f2f8', 8, 3), rr([55, 128], [74, 28], '#e8f2f8', 8, 3),
    circ([20, 20], 6, '#f6e7a8', 2), circ([90, 20], 6, '#f6e7a8', 2)], seed=43)
sprite_art('car_yellow', [110, 180], [
    rr([55, 90], [100, 170], '#f2c85b', 26, 4), rr([55, 62], [74, 36], '#e8f2f8', 8, 3), rr([55, 128], [74, 28], '#e8f2f8', 8, 3),
    circ([20, 20], 6, '#fbf4e2', 2), circ([90, 20], 6, '#fbf4e2', 2)], seed=44)
sprite_art('heart', [90, 84], [
    poly([[45, 80], [8, 40], [6, 22], [16, 8], [32, 6], [45, 20], [58, 6], [74, 8], [84, 22], [82, 40]], '#e0485a', 4)], seed=45)
sprite_art('car_side', [300, 150], [
    poly([[20, 110], [30, 70], [90, 62], [120, 24], [210, 24], [250, 62], [285, 72], [290, 110]], '#e76f6f', 4),
    poly([[128, 34], [200, 34], [232, 64], [104, 64]], '#bfe0f0', 3),
    circ([80, 112], 26, '#4a4a4a', 4), circ([230, 112], 26, '#4a4a4a', 4), circ([80, 112], 9, '#c7c7c7', 2), circ([230, 112], 9, '#c7c7c7', 2)], seed=46)
sprite_art('panel_lake', [800, 450], [
    frame('#cfe6f2'), poly([[10, 200], [180, 80], [330, 200]], '#b9c7a3', 3), poly([[260, 200], [440, 60], [620, 200]], '#a7b98f', 3),
    rr([400, 255], [780, 110], '#7fb2d8', 8, 4), rr([400, 372], [780, 136], '#9dbb7a', 8, 4), circ([660, 80], 36, '#f6e7a8', 4),
    line([[120, 240], [220, 240]], 3, '#fbf4e2'), line([[460, 270], [580, 270]], 3, '#fbf4e2')], ppu=50, seed=47)

# ---- sounds
clip('sfx_heart', 0.35, [{"Kind": "Chirp", "Wave": "Sine", "Frequency": 520, "EndFrequency": 1400, "Duration": 0.25, "Volume": 0.35, "Attack": 0.005, "Release": 0.12},
                          {"Kind": "Tone", "Wave": "Triangle", "Frequency": 1320, "Start": 0.12, "Duration": 0.2, "Volume": 0.2, "Attack": 0.005, "Release": 0.12}])
clip('sfx_honk', 0.5, [{"Kind": "Tone", "Wave": "Square", "Frequency": 330, "Duration": 0.2, "Volume": 0.22, "Attack": 0.01, "Release": 0.04},
                        {"Kind": "Tone", "Wave": "Square", "Frequency": 392, "Duration": 0.2, "Volume": 0.16, "Attack": 0.01, "Release": 0.04},
                        {"Kind": "Tone", "Wave": "Square", "Frequency": 330, "Start": 0.26, "Duration": 0.2, "Volume": 0.22, "Attack": 0.01, "Release": 0.04}])
clip('sfx_engine', 1.2, [{"Kind": "Chirp", "Wave": "Saw", "Frequency": 70, "EndFrequency": 160, "Duration": 1.1, "Volume": 0.25, "Attack": 0.05, "Release": 0.3},
                          {"Kind": "Noise", "Duration": 1.1, "Volume": 0.1, "Attack": 0.05, "Release": 0.3, "Cutoff": 600, "Seed": 3}])
clip('amb_traffic', 4, [{"Kind": "Noise", "Duration": 4, "Volume": 0.09, "Attack": 0.5, "Release": 0.5, "Cutoff": 700, "Seed": 9},
                         {"Kind": "Tone", "Wave": "Saw", "Frequency": 55, "Duration": 4, "Volume": 0.05, "Attack": 0.5, "Release": 0.5}])
clip('sfx_level', 0.8, [{"Kind": "Tone", "Wave": "Triangle", "Frequency": 523, "Duration": 0.18, "Volume": 0.3, "Attack": 0.005, "Release": 0.05},
                         {"Kind": "Tone", "Wave": "Triangle", "Frequency": 659, "Start": 0.18, "Duration": 0.18, "Volume": 0.3, "Attack": 0.005, "Release": 0.05},
                         {"Kind": "Tone", "Wave": "Triangle", "Frequency": 784, "Start": 0.36, "Duration": 0.4, "Volume": 0.3, "Attack": 0.005, "Release": 0.2}])

# ---- the road: lanes are in the Road object's space (its centre is the panel centre)
def crossing(name, kind, art_name, x, y, direction, speed, wait, tag, trigger=False, rot=None):
    body = {"type": "Rigidbody2D", "GravityScale": 0, "Mass": 1, "Drag": 0, "AngularDrag": 0.5}
    col = {"type": "BoxCollider2D", "Size": [0.8, 0.75] if trigger else [1.0, 1.7], "IsTrigger": trigger}
    mover = {"type": kind, "_speed": speed, "_startWaitTime": wait, "_respawnWaitTime": 1.0, "_moveDirection": direction}
    o = obj(name, (x, y, 0), [body, col, mover], [art("Sprite", (0, 0, 0), art_name, 5)], id=name, tag=tag)
    if rot is not None:
        o["rotation"] = rot
    return o

cars = [crossing('carDown1', 'MoveCar', 'car_blue', -6, 8, 1, 6.0, 0.0, 'Obstacle', rot=180),
        crossing('carDown2', 'MoveCar', 'car_yellow', -4.5, 8, 1, 4.5, 2.0, 'Obstacle', rot=180),
        crossing('carUp1', 'MoveCar', 'car_yellow', 0.5, -8, -1, 5.0, 1.0, 'Obstacle'),
        crossing('carUp2', 'MoveCar', 'car_blue', 2.0, -8, -1, 6.5, 3.0, 'Obstacle')]
# Hearts come down the middle of the road: their lane space is narrowed to a fifth, the hearts
# themselves scaled back up.
hearts = []
for i, (wait, speed) in enumerate([(0.0, 4.0), (1.2, 4.5), (2.4, 4.0)]):
    h = crossing('heart%d' % i, 'MoveCollectable', 'heart', 0, 8, 1, speed, wait, 'Grabbable', trigger=True)
    h["scale"] = [5, 1, 1]
    h["children"][0]["scale"] = 0.9
    hearts.append(h)
heart_lane = obj("HeartLane", (-2.07, 0, 0), [], hearts)
heart_lane["scale"] = [0.2, 1, 1]

player = obj("PlayerCar", (-2.45, -3, 0), [
    {"type": "Rigidbody2D", "GravityScale": 0, "Mass": 1, "Drag": 4, "AngularDrag": 5, "FreezeRotation": True},
    {"type": "BoxCollider2D", "Size": [1.0, 1.7]},
    {"type": "CarGamePlayer", "_gameHandler": "#carGame"}],
    [art("Body", (0, 0, 0), 'car_player', 6)], id='playerCar', tag='Player', layer='Draggable')

game = obj("CarGame", None, [{"type": "CarGameHandler", "_navigator": "#nav", "PlayerObject": "#playerCar",
            "GameCamera": {"object": "#cam1", "type": "Camera"}, "_goalScores": [2, 3],
            "_crossingObjects": [{"object": "#" + o["id"], "type": o["components"][2]["type"]} for o in cars + hearts],
            "_scoreTMP": {"object": "#scoreText", "type": "RichText"},
            "HeartHitEvent": [call('#sfx', 'SceneSFX', 'SendSFX', ['sfx_heart'])],
            "CarHitEvent": [call('#sfx', 'SceneSFX', 'SendSFX', ['sfx_honk'])]}], id='carGame')

road = obj("Road", (0, 0, 0), [], cars + [heart_lane, player])

contents = [
    [art("Girl", (-4.2, -1.6, 0), 'girl', 2, 1.1), art("Car", (2.0, -2.6, 0), 'car_side', 3, 1.3)],
    [road, game],
    [art("Girl", (-3.5, -1.8, 0), 'girl', 2, 1.1), art("Car", (2.5, -2.9, 0), 'car_side', 3, 1.2)],
]
panels = [panel(0, 'panel_street'), panel(1, 'panel_road', dragger_rig(1, ['#playerCar'])), panel(2, 'panel_lake')]

S = [
    state("Start", [A_lock, {"type": "GameEventAction", "Event": "ChapterLoaded"}, A_call('#sfx', 'SceneSFX', 'StartAmbience'),
                    A_in('bIntro'), A_wait(1.5)], [("FINISHED", "Await1")]),
    state("Await1", [A_unlock, A_arrive(1, "At1")], [("At1", "Level1")]),
    state("Level1", [A_lock, A_out('bIntro'), A_in('bLevel1'), A_active('#score', True), A_sfx('sfx_engine'),
                     A_call('#carGame', 'CarGameHandler', 'ActivateGame'), A_arrive(2, "At2")], [("At2", "Level2")]),
    state("Level2", [A_out('bLevel1'), A_sfx('sfx_level'), A_in('bLevel2'), A_wait(1.5)], [("FINISHED", "Level2Go")]),
    state("Level2Go", [A_call('#carGame', 'CarGameHandler', 'ActivateGame'), A_arrive(3, "At3")], [("At3", "DriveOff")]),
    state("DriveOff", [A_out('bLevel2'), A_sfx('sfx_level'), A_sfx('sfx_engine'), A_call('#carGame', 'CarGameHandler', 'EndGame'), A_wait(2.4)],
          [("FINISHED", "Outro")]),
    state("Outro", [A_active('#score', False), A_next(), A_wait(1.6)], [("FINISHED", "Lake")]),
    state("Lake", [A_in('bEnd'), A_wait(3.0)], [("FINISHED", "Leave")]),
    state("Leave", [A_call(None, 'GameManager', 'LoadNextScene')], []),
]

ui = [
    bubble('bIntro', 'Ch6_Intro', 'GirlTalk', (-250, 330), (600, 230)),
    bubble('bLevel1', 'Ch6_Level1', 'GirlThought', (560, 330), (480, 200), 'thought'),
    bubble('bLevel2', 'Ch6_Level2', 'GirlThought', (560, 330), (480, 200), 'thought'),
    bubble('bEnd', 'Ch6_End', 'GirlTalk', (-200, 330), (560, 200)),
    obj("Score", None, [rect((690, 45), (220, 100))],
        [obj("Heart", None, [rect((-70, 0), (60, 56)), {"type": "Image", "Sprite": "art/heart.json", "RaycastTarget": False}]),
         obj("Value", None, [rect((30, 0), (130, 80)), {"type": "RichText", "FontSize": 52, "Color": INK, "Alignment": "MiddleCenter", "RaycastTarget": False}],
             id='scoreText')], id='score', active=False),
    obj("Hint", None, [rect((0, 40), (1200, 60), (0.5, 0)), {"type": "RichText", "FontSize": 30, "Color": "#6b5a48", "Alignment": "MiddleCenter", "RaycastTarget": False},
                       {"type": "LocalizedText", "Term": "Ch1_Hint"}, {"type": "CanvasGroup", "BlocksRaycasts": False},
                       {"type": "PageTurnHint"}]),
]

scene('Chapter6', [0, 1, 1, 1, 2], panels, contents, S,
      sfx_component([('sfx_heart', 0.7), ('sfx_honk', 0.6), ('sfx_engine', 0.5), ('sfx_level', 0.6)], ['amb_street', 'amb_traffic']), ui)

terms('Chapter6', [
    ('Chapter6_Title', 'Chapter 6: On the Road', 'Chapitre 6 : En route'),
    ('Ch6_Intro', 'Road trip to the lake! Drag the car, catch the hearts, dodge the traffic.', 'En route pour le lac ! Fais glisser la voiture, attrape les cœurs, évite les autres.'),
    ('Ch6_Level1', 'Two hearts to start with.', 'Deux cœurs pour commencer.'),
    ('Ch6_Level2', 'Now three more!', 'Maintenant, trois de plus !'),
    ('Ch6_End', 'Here we are. What a drive!', 'Nous y voilà. Quelle route !'),
])
