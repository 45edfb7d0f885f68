"""The level set, in play order: make_levels.py turns it into the JSON files and LevelOrder.txt.

Each entry: file (the JSON file's name), name (the mapName), chapter and idea (for the README),
map (see make_levels.py), allow ("drop", "split"), toggles ("rocks", "lost", "fire"), skills
("problem", "logic", "detail", "algorithms", "build"), hint, hintAtStart, howto (slide pictures),
splitIntro, fences, hills, sad, texture. A dialogue level has a scene instead of a map.
"""

LEVELS = [
    # Chapter 1: walking a path.
    dict(file="L01_FirstSteps", name="First Steps", chapter=1, idea="draw a path to a friend and on to the portal",
         skills="algorithms", hintAtStart=True, howto=["HowTo/Path_1", "HowTo/Path_2"],
         hint="Tap the Wumpet. Draw a path to the lost friend, then on to the glowing portal. Press Play!",
         map="""
. . . P
. L . .
W . . .
"""),
    dict(file="L02_AroundTheTrees", name="Around the Trees", chapter=1, idea="paths bend around trees",
         skills="algorithms detail",
         hint="Wumpets cannot walk through trees. Draw your path around them.",
         map="""
P . T .
T . L .
. . T W
"""),
    dict(file="L03_TwoFriends", name="Two Friends", chapter=1, idea="one Wumpet can bring two friends",
         skills="algorithms problem",
         hint="Visit both lost friends. They will walk with your Wumpet all the way to the portal.",
         map="""
L . T P
. . . .
. . L .
W . . T
"""),
    dict(file="Scene01_HelloFriend", name="Scene 1 - Hello Friend", chapter=1,
         scene=dict(first="You helped a lost friend find the way home!",
                    reply1="Yes! And there are more friends to help. Let's go!",
                    reply2="You drew that path all by yourself. Well done!",
                    button1="I did it!", button2="That was fun!",
                    button3="Let's go!", button4="Yay!")),

    # Chapter 2: a soul follows a light.
    dict(file="L04_StepAside", name="Step Aside", chapter=2, idea="souls walk toward a light they can see",
         skills="logic", hintAtStart=True, howto=["HowTo/Light_1", "HowTo/Light_2"],
         hint="Lost friends walk to a light they can see. Your Wumpet is in the way! Move it to the side.",
         map="""
T T T T
L . W P
T T . T
"""),
    dict(file="L05_OffThePortal", name="Off the Portal", chapter=2, idea="a Wumpet blocks the view in two lines",
         skills="logic detail",
         hint="Both friends want to see the portal. Move the Wumpet where neither of them looks.",
         map="""
L . . Q
T T . .
T T T .
T T T L
"""),
    dict(file="L06_ThroughTheGlow", name="Through the Glow", chapter=2, idea="walk over the portal to clear the view",
         skills="logic problem",
         hint="A Wumpet can walk over the portal too. Find a spot where the friend can see the light.",
         map="""
T T T T T
L . W . P
T T T T .
T . . . .
"""),
    dict(file="Scene02_BrightIdea", name="Scene 2 - Bright Idea", chapter=2,
         scene=dict(first="Lost friends love the light. Did you see them walk?",
                    reply1="They walk to the light all by themselves!",
                    reply2="Sometimes the best help is to step aside.",
                    button1="They walked!", button2="I moved away!",
                    button3="So clever!", button4="Next!")),

    # Chapter 3: leading a soul to a portal.
    dict(file="L07_FollowMe", name="Follow Me", chapter=3, idea="lead a friend who cannot see the portal",
         skills="algorithms", hintAtStart=True, howto=["HowTo/Lead_1"],
         hint="This friend cannot see the portal. Walk to it, and it will follow you home.",
         map="""
. . T . P
L . T . .
W . . . .
"""),
    dict(file="L08_AllInARow", name="All in a Row", chapter=3, idea="gather several friends on one path",
         skills="algorithms detail",
         hint="Pick up every friend on the way. Then lead them all to the portal.",
         map="""
T T T T P
L . L . .
W T T T L
"""),
    dict(file="L09_TheLongWayHome", name="The Long Way Home", chapter=3, idea="a longer path through a maze",
         skills="algorithms problem",
         hint="Find the way through the trees. Then lead your friend all the way to the portal.",
         map="""
P . . . T
T T T . .
. . T L .
. T T . .
W . . . T
"""),
    dict(file="Scene03_Together", name="Scene 3 - Together", chapter=3,
         scene=dict(first="Your friends followed you all the way home!",
                    reply1="Friends stick together. That is the best!",
                    reply2="A good leader knows the way. You do!",
                    button1="We made it!", button2="I led them!",
                    button3="Hooray!", button4="On we go!")),

    # Chapter 4: fire as a light and a danger.
    dict(file="L10_TooHot", name="Too Hot", chapter=4, idea="fire is a light, and it hurts: catch the friend in time",
         skills="logic", hintAtStart=True, howto=["HowTo/Fire_1", "HowTo/Fire_2"],
         hint="Fire glows like a portal, but it hurts! Catch your friend before it walks into the flames.",
         map="""
T T T T T T
F . . . . L
P . . . W T
"""),
    dict(file="L11_HotFeet", name="Hot Feet", chapter=4, idea="a Wumpet that walks on fire carries it",
         skills="detail problem",
         hint="A Wumpet that steps on fire carries it, and fire hurts friends. Keep away from the flames!",
         map="""
T T T P
W F . .
. T L T
. . . T
"""),
    dict(file="L12_Torchlight", name="Torchlight", chapter=4, idea="a Wumpet carrying fire is a light",
         skills="logic problem",
         hint="Carry the fire! Your friend walks toward it. Step away before it reaches you.",
         map="""
T T L T T
T T . T T
P . . . T
T T . T T
T . . F W
"""),
    dict(file="Scene04_WarmHearts", name="Scene 4 - Warm Hearts", chapter=4,
         scene=dict(first="Fire is bright, but it can hurt. You kept everyone safe!",
                    reply1="Being careful is a super power!",
                    reply2="You used the light to show the way!",
                    button1="I was careful!", button2="I carried fire!",
                    button3="Super!", button4="More please!")),
]
