"""The level set, in play order: make_levels.py turns it into the JSON files and LevelOrder.txt."""

LEVELS = [
    # Chapter 1: walking a path.
    dict(file="L01_FirstSteps", name="First Steps", skills="algorithms", hintAtStart=True,
         howto=["HowTo/Path_1", "HowTo/Path_2"],
         hint="Tap the Wumpet. Draw a path to the lost friend, then on to the glowing portal. Press Play!",
         map="""
. . . P
. L . .
W . . .
"""),
]
