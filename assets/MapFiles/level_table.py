"""The level set, in play order: make_levels.py turns it into the JSON files and LevelOrder.txt.

Each entry: file (the JSON file's name), name (the mapName), chapter and idea (for the README),
map (see make_levels.py), image and image2 (the hint panel's pictures), allow ("drop", "split"), toggles ("rocks", "lost", "fire"), skills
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
                    button3="I'm ready!", button4="Yay!")),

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
L . . PW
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
P . . . T
T T . T T
T . . . .
T . T F W
"""),
    dict(file="Scene04_WarmHearts", name="Scene 4 - Warm Hearts", chapter=4,
         scene=dict(first="Fire is bright, but it can hurt. You kept everyone safe!",
                    reply1="Being careful is a super power!",
                    reply2="You used the light to show the way!",
                    button1="I was careful!", button2="I carried fire!",
                    button3="Super!", button4="More please!")),

    # Chapter 5: drop points.
    dict(file="L13_SafeSteps", name="Safe Steps", chapter=5, idea="a drop point: nothing is picked up there",
         allow="drop", skills="algorithms detail", hintAtStart=True, howto=["HowTo/Drop_1", "HowTo/Drop_2"],
         hint="Hold a tile on your path to add a drop point. A Wumpet drops what it carries there, and picks up nothing.",
         map="""
T T T T P
W F . . .
T T L . T
"""),
    dict(file="L14_DropTheTorch", name="Drop the Torch", chapter=5, idea="drop the fire to stop being a light",
         allow="drop", skills="logic problem",
         hint="Bring the fire so your friend comes out. Then drop it, so your friend looks for the portal instead.",
         map="""
T P T T
T . T T
T . T T
L . . T
T T F W
"""),
    dict(file="L15_HandsFree", name="Hands Free", chapter=5, idea="drop what you carry before you meet a friend",
         allow="drop", skills="algorithms problem",
         hint="You must walk over the fire. Drop it before you reach your friend, or it will get hurt.",
         map="""
T T T T P
T T L . .
W F . . T
"""),
    dict(file="Scene05_StrongHands", name="Scene 5 - Strong Hands", chapter=5,
         scene=dict(first="You learned to put things down. That is very useful!",
                    reply1="Drop points make you a super helper!",
                    reply2="Pick up, put down. You are getting so good!",
                    button1="Drop it!", button2="I can do it!",
                    button3="Yes!", button4="Keep going!")),

    # Chapter 6: water, and putting fire out.
    dict(file="L16_Splash", image="Hints/CarryWater", name="Splash!", chapter=6, idea="drop water on fire to put it out",
         allow="drop", skills="problem", hintAtStart=True, howto=["HowTo/Water_1", "HowTo/Water_2"],
         hint="Walk into water to carry some. Put a drop point on the fire, and the water puts it out!",
         map="""
T T T T . T
L . . . F P
T T T ~ W T
"""),
    dict(file="L17_DontFallIn", name="Don't Fall In", chapter=6, idea="water is dangerous for friends",
         allow="drop", skills="detail logic",
         hint="Lost friends cannot swim. Lead your friend around the water, never into it.",
         map="""
P . ~ ~ .
. ~ ~ . .
. . ~ L .
T . . . W
"""),
    dict(file="L18_FireBrigade", image="Hints/CarryWater", name="Fire Brigade", chapter=6, idea="race the friend to the fire with water",
         allow="drop", skills="problem algorithms",
         hint="Quick! Fetch water and put out the fire before your friend gets there.",
         map="""
T T T T T . T
L . . . . F P
T T T T ~ W T
"""),
    dict(file="Scene06_CoolHead", name="Scene 6 - Cool Head", chapter=6,
         scene=dict(first="Splash! You put out the fire!",
                    reply1="Water and fire, you know them both now.",
                    reply2="You kept a cool head. Great job!",
                    button1="Splash!", button2="No more fire!",
                    button3="Cool!", button4="What's next?")),

    # Chapter 7: rocks: filling water, blocking the view.
    dict(file="L19_SteppingStone", image="Hints/CarryRock", name="Stepping Stone", chapter=7, idea="a rock dropped in water makes a path",
         allow="drop", skills="problem build", hintAtStart=True, howto=["HowTo/Rock_1", "HowTo/Rock_2"],
         hint="Wumpets pick up rocks. Drop a rock into the water, and your friend can walk across.",
         map="""
T T T T . T T
L . W . ~ . P
T . . R . . T
"""),
    dict(file="L20_RockWall", name="Rock Wall", chapter=7, idea="a rock blocks the view: take it away",
         allow="drop", skills="logic build",
         hint="Rocks block the view. Pick up the rock and carry it away so your friend can see the portal.",
         map="""
T T . T T
L . R . P
T T W T T
"""),
    dict(file="L21_FillTheMoat", image="Hints/CarryRock", name="Fill the Moat", chapter=7, idea="take the rock and fill the water with it",
         allow="drop", skills="problem build algorithms",
         hint="Move the rock into the water, then step aside. Your friend can walk over it to the portal.",
         map="""
T T T T T T
P . ~ R . L
T T . W T T
"""),
    dict(file="Scene07_RockSolid", name="Scene 7 - Rock Solid", chapter=7,
         scene=dict(first="You built a path with rocks!",
                    reply1="You are a real builder now!",
                    reply2="Rocks are heavy, but you are strong!",
                    button1="I built it!", button2="Rocks rock!",
                    button3="Hooray!", button4="Onward!")),

    # Chapter 8: shrubs, and burning them.
    dict(file="L22_Bushy", image="Hints/CarryFire", name="Bushy", chapter=8, idea="shrubs block the view; fire burns them",
         allow="drop", skills="logic", hintAtStart=True, howto=["HowTo/Shrub_1", "HowTo/Shrub_2"],
         hint="Your friend cannot see through the bush. Bring fire and drop it on the bush to burn it away.",
         map="""
T T T . T T
L . . * . P
T T T . T T
T W F . T T
"""),
    dict(file="L23_BurnAndGo", image="Hints/CarryFire", name="Burn and Go", chapter=8, idea="burn a shrub, then step out of the view",
         allow="drop", skills="logic problem",
         hint="Burn the bush, then move away so your friend can see the portal.",
         map="""
T T . T T
P . * . L
T T . T T
T . F . W
"""),
    dict(file="L24_ForestFire", name="Forest Path", chapter=8, idea="shrubs, fire and a friend to lead",
         allow="drop", skills="problem algorithms",
         hint="Too many bushes! Burn one to open the view, and lead the other friend home.",
         map="""
P . * . L
T . T . T
L . * . .
T T F W .
"""),
    dict(file="Scene08_BrightPath", name="Scene 8 - Bright Path", chapter=8,
         scene=dict(first="The bushes are gone and your friends can see!",
                    reply1="You opened the way. Brilliant!",
                    reply2="Seeing the light makes everyone happy!",
                    button1="I see it!", button2="So bright!",
                    button3="Yay!", button4="Let's go!")),

    # Chapter 9: split points.
    dict(file="L25_TwoWays", image="HowTo/Split_1", image2="HowTo/Split_2", name="Two Ways", chapter=9, idea="a split point: busy Wumpets take the other way",
         allow="split", skills="logic algorithms", splitIntro=True, hintAtStart=True,
         hint="A split point has two ways out. A Wumpet with a friend takes the pink way. Use it to go home!",
         map="""
T T T T T
T . . . T
T . T L T
W . . . T
T P T T T
"""),
    dict(file="L26_FullHands", name="Full Hands", chapter=9, idea="carrying fire also takes the pink way",
         allow="split drop", skills="logic problem",
         hint="Go round to fetch the fire. With fire in hand, the split point sends you to burn the bush.",
         map="""
T T T T T T
T T F . . T
T T . T . T
T W . . . T
T T . T T T
T P * . L T
T T . T T T
"""),
    dict(file="L27_RoundAndRound", name="Round and Round", chapter=9, idea="a split point on a longer loop",
         allow="split", skills="algorithms logic build",
         hint="Go round the loop to find your friend. The split point knows when to head for the portal.",
         map="""
T T T T T T
T . . . . T
T . T T . T
T . T T L T
W . . . . T
T P T T T T
"""),
    dict(file="Scene09_TwoPaths", name="Scene 9 - Two Paths", chapter=9,
         scene=dict(first="Your Wumpet chose the right way all by itself!",
                    reply1="Split points help Wumpets think. Clever you!",
                    reply2="One path, two ways. You figured it out!",
                    button1="It chose!", button2="I made it think!",
                    button3="Wow!", button4="Next one!")),

    # Chapter 10: several happy Wumpets.
    dict(file="L28_TwoHelpers", name="Two Helpers", chapter=10, idea="two Wumpets, each with a path",
 skills="algorithms problem", hintAtStart=True, howto=["HowTo/Team_1", "HowTo/Team_2"],
         hint="Tap each Wumpet and draw its own path. Do not let them bump into each other!",
         map="""
P . T . P
. L T L .
W . T . W
"""),
    dict(file="L29_HoldTheDoor", name="Hold the View", chapter=10, idea="one Wumpet hides the fire, the other steps aside",
         allow="split drop", skills="problem logic",
         hint="Quick, one Wumpet must hide the fire from the top friend! The other one steps out of the way.",
         map="""
T T T T T T T T
P . . . L . . F
T T T T . T W T
L . . . W . . P
"""),
    dict(file="L30_Crossroads", name="Crossroads", chapter=10, idea="paths that cross need good timing",
 skills="logic detail algorithms",
         hint="Both Wumpets lead a friend home. If they meet in the middle they bump! Go round the corners instead.",
         map="""
T T T P T T T
T T T . T T T
T T . . T T T
W L . . . L W
T T T . . T T
T T T . T T T
T T T P T T T
"""),
    dict(file="Scene10_Teamwork", name="Scene 10 - Teamwork", chapter=10,
         scene=dict(first="Two Wumpets working together. What a team!",
                    reply1="Friends who help each other can do anything!",
                    reply2="Good timing! Nobody bumped at all.",
                    button1="Teamwork!", button2="High five!",
                    button3="Yeah!", button4="Let's go on!")),

    # Chapter 11: sad Wumpets with their own program.
    dict(file="L31_TheSadWumpet", name="The Sad Wumpet", chapter=11, idea="a sad Wumpet walks its own path",
         allow="split drop", skills="detail logic", hintAtStart=True, howto=["HowTo/Sad_1", "HowTo/Sad_2"],
         hint="The sad Wumpet walks its own path. You cannot change it, so keep out of its way!",
         sad={"1,1": "NNWWSSEE"},
         map="""
T T P T T
T . . . T
T . T . T
T . . S T
T L W T T
"""),
    dict(file="L32_SadHelper", name="Sad Helper", chapter=11, idea="a sad Wumpet can help, if you make way",
         allow="split drop", skills="problem detail",
         hint="The sad Wumpet will bring your friend home. You only have to get out of its way!",
         sad={"1,5": "EEEEES"},
         map="""
T T T T T T
S . W . L .
T T . T T P
"""),
    dict(file="L33_Patrol", name="Patrol", chapter=11, idea="time your path around a sad Wumpet's loop",
         allow="split drop", skills="logic algorithms detail",
         hint="Watch where the sad Wumpet walks. Slip past when it is far away.",
         sad={"2,3": "WNNEEESSWW"},
         map="""
T T T P T T
T . . . . T
T . T T . T
T . S . . T
T T T L T T
T T T W T T
"""),
    dict(file="Scene11_KindHeart", name="Scene 11 - Kind Heart", chapter=11,
         scene=dict(first="Sad Wumpets walk their own way. You were so patient!",
                    reply1="Maybe one day they will smile too.",
                    reply2="Watching first, then acting. Smart!",
                    button1="I waited!", button2="I watched!",
                    button3="Aww!", button4="Nearly there!")),

    # Chapter 12: fences and slopes.
    dict(file="L34_Fences", name="Fences", chapter=12, idea="fences stop walking, not looking",
         allow="split drop", skills="detail logic", hintAtStart=True, howto=["HowTo/Fence_1", "HowTo/Fence_2"],
         hint="Your friend can see the portal, but a fence is in the way. Lead it around the fence.",
         fences={"1,3": "E"},
         hills={"0,0": "N0.3", "1,0": 0.3, "2,0": 0.3, "1,1": "E0.3"},
         map="""
T . . . T
L . . . P
T W . . T
"""),
    dict(file="L35_HillAndDale", name="Hill and Dale", chapter=12, idea="a fence keeps a friend from the fire",
         allow="split drop", skills="problem detail",
         hint="The fences keep your friends away from the fire, so they wait. Go and get them!",
         fences={"1,4": "W", "2,4": "W"},
         hills={"0,1": "E0.3", "0,2": 0.3, "0,3": 0.3, "3,1": 0.5, "3,2": 0.5, "2,1": "N0.5"},
         texture=4,
         map="""
T T T T T T
F L . . . T
F L . . . P
T W . . . T
"""),
    dict(file="L36_TheBigJourney", name="The Big Journey", chapter=12, idea="everything together",
         allow="split drop", skills="problem logic detail algorithms build",
         hint="Use all you have learned! Fill the water with the rock, then step aside. Mind the sad Wumpet!",
         sad={"3,4": "EEESSWWWNN"},
         fences={"5,1": "N"},
         hills={"7,7": 0.3, "7,6": "E0.3", "1,1": 0.4, "1,2": 0.4, "2,1": "N0.4"},
         texture=4,
         map="""
T T T T T T T T T
T W . F . F . . T
T T T . T T . T T
T P . . ~ . R L T
T T T . . . T T T
T . . . S . . . T
T . T T . T T . T
T . . . . . . . T
T T T T T T T T T
"""),
    dict(file="Scene12_HappyEnding", name="Scene 12 - Happy Ending", chapter=12, last=True,
         scene=dict(first="Every lost friend is home! You did it!",
                    reply1="You are a true Wumpet hero. Thank you!",
                    reply2="We will never forget your help. Hooray!",
                    button1="We did it!", button2="I helped!",
                    button3="Hooray!", button4="The end!")),
]
