"""How many streaks the boot animation's scene makes from a seed, computed
independently of the program: the generator and the draws in their order."""
import sys

state = int(sys.argv[1]) & 0xFFFFFFFF


def rand():
    global state
    state = (state * 214013 + 2531011) & 0xFFFFFFFF
    return (state >> 16) & 0x7FFF


count, p = 0, 0.1
for layer in range(9):
    for ring in range(4):
        for angle in range(30):
            if p * 32767 > rand():
                count += 1
                for _ in range(4):  # the two jitters, the colour, the shape
                    rand()
    p = p + 0.2 if layer < 4 else 0.5 if layer == 4 else p / 5
print(count)
