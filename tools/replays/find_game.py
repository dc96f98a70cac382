#!/usr/bin/env python3
"""Finds a simulator script that plays a real game: walls built one after the other
until each level is filled, the items they take, a magnet set off as soon as one is
in stock and one life lost on purpose in the second level, up to the start of level
LAST_LEVEL + 1, where the game is left through the pause menu.

The simulator is deterministic, so the script is built shot by shot: from the state
after the script so far (the balls, the walls), candidate shots that no ball seems
to reach in time are each tried in a run of their own, and the one that fills most
(or takes an item) is kept. Recording the script then gives the replay:

    tools/replays/find_game.py --sim build/veldrox-sim > game.sim
    build/veldrox-sim --start-time 50000 --record tests/replays/three_levels.vdr game.sim

It takes a minute or two on a machine with a few cores.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
from multiprocessing import Pool

FIELD = (1, 1, 517, 348)  # the playfield inside its borders
GUN_RANGE = ((30, 480), (30, 320))

options = None


def run(lines):
    with tempfile.TemporaryDirectory(prefix='find-game-') as directory:
        path = os.path.join(directory, 'game.sim')
        with open(path, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        return subprocess.run([options.sim, '--start-time', str(options.start_time),
                               '--max-frames', '200000', path],
                              cwd=directory, capture_output=True, text=True).stdout


def parse(out):
    balls, blocks, state = [], [], {}
    for line in out.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == 'ball':
            values = dict(w.split('=', 1) for w in words[2:] if '=' in w)
            balls.append({k: int(v) for k, v in values.items() if v.lstrip('-').isdigit()})
        elif words[0] == 'block':
            blocks.append(tuple(int(v) for v in words[1:]))
        elif words[0] == 'state':
            state = dict(w.split('=', 1) for w in words[1:])
    return balls, blocks, state


def look(script):
    return parse(run(script + ['balls', 'blocks', 'state']))


def held(x, y):
    return (max(GUN_RANGE[0][0], min(GUN_RANGE[0][1], int(x))),
            max(GUN_RANGE[1][0], min(GUN_RANGE[1][1], int(y))))


def in_a_wall(x, y, blocks, pad=6):
    return any(4 <= s < 130 and l - pad <= x <= r + pad and t - pad <= y <= b + pad
               for s, l, t, r, b in blocks)


def reach(x, y, vertical, blocks):
    """Where a laser from (x, y) stops growing each way: at the first block."""
    low, high = (FIELD[1], FIELD[3]) if vertical else (FIELD[0], FIELD[2])
    for s, l, t, r, b in blocks:
        if s >= 130:
            continue
        if vertical and l <= x <= r:
            if b < y: low = max(low, b)
            if t > y: high = min(high, t)
        if not vertical and t <= y <= b:
            if r < x: low = max(low, r)
            if l > x: high = min(high, l)
    return low, high


def margin(x, y, vertical, balls, blocks):
    """Frames to spare between the laser's growth and the first ball to reach it."""
    low, high = reach(x, y, vertical, blocks)
    at = y if vertical else x
    growth = max(at - low, high - at) / 5 + 4
    spare = 1e9
    for b in balls:
        cx, cy = b['x'] + b['width'] / 2, b['y'] + b['height'] / 2
        along, across = (cy, cx) if vertical else (cx, cy)
        speed = b['dx'] if vertical else b['dy']
        line = x if vertical else y
        distance = abs(across - line) - (b['width'] if vertical else b['height']) / 2 - 3
        if low - 10 <= along <= high + 10:
            closing = -speed if across > line else speed
            if distance < 0:
                frames = 0
            elif closing <= 0:
                frames = 1e6 if distance > 25 else distance
            else:
                frames = distance / closing
            spare = min(spare, frames - growth)
    return spare


def attempt(job):
    script, orientation, x, y, vertical = job
    lines = list(script)
    if orientation != vertical:
        lines += ['click right', 'wait 14']
    lines += ['move %d %d' % (x, y), 'wait 1', 'click left', 'wait 75', 'state']
    return lines, parse(run(lines))[2]


def main():
    global options
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--sim', default='build/veldrox-sim')
    parser.add_argument('--start-time', type=float, default=50000)
    parser.add_argument('--last-level', type=int, default=3)
    options = parser.parse_args()

    script = ['wait 200', 'move 40 35', 'click left', 'wait 40']
    life_to_lose = True
    magnet_used = False
    with Pool(os.cpu_count()) as pool:
        for step in range(5000):
            balls, blocks, state = look(script)
            where = state.get('where')
            if where == 'waitForClick':
                script += ['move 300 200', 'click left', 'wait 90']
                continue
            if where != 'playLevel':
                script += ['wait 30']  # a tally counting up
                continue
            level, lives = int(state['level']), int(state['lives'])
            if level > options.last_level:
                script += ['wait 60', 'key ESC', 'wait 20', 'move 230 131', 'click left',
                           'wait 90']
                break
            if int(state['magnetCount']) > 0 and not magnet_used and balls:
                script += ['key d', 'wait 10', 'move %d %d' % held(balls[0]['x'], balls[0]['y']),
                           'click left', 'wait 60']
                magnet_used = True
                continue
            losing = life_to_lose and level == 2
            if losing:
                # Shots across the balls' paths: one of them costs the life.
                shots = [(0, *held(b['x'] + b['width'] // 2 + b['dx'] * t,
                                   b['y'] + b['height'] // 2 + b['dy'] * t), vertical)
                         for b in balls for t in (4, 8, 12, 16, 20, 26, 32, 40)
                         for vertical in (0, 1)][:32]
            else:
                shots = [(margin(x, y, v, balls, blocks), x, y, v)
                         for x in range(24, 500, 16) for y in range(20, 335, 16)
                         if not in_a_wall(x, y, blocks) for v in (1, 0)]
                shots = sorted((s for s in shots if s[0] > 8), key=lambda s: -min(s[0], 60))[:60]
                random.seed(step)
                random.shuffle(shots)
                shots = shots[:16]
            if not shots:
                script += ['wait 10']
                continue
            orientation = int(state['gunOrientation'])
            results = pool.map(attempt, [(script, orientation, x, y, v) for _, x, y, v in shots])
            best = None
            for lines, after in results:
                if not after:
                    continue
                lost = int(after['lives']) < lives
                if losing:
                    if lost:
                        best = (1, lines, after)
                        break
                    continue
                if lost:
                    continue
                gain = float(after['filledArea']) - float(state['filledArea'])
                if int(after['level']) > level or after['where'] != 'playLevel':
                    gain = 1e9  # the level is filled
                stock = lambda s: int(s['turboCount']) + int(s['magnetCount'])
                if stock(after) > stock(state):
                    gain += 5000  # an item taken
                if best is None or gain > best[0]:
                    best = (gain, lines, after)
            if best is None or best[0] <= 0:
                script += ['wait 12']
                continue
            if losing:
                life_to_lose = False
            script = best[1][:-1]
            after = best[2]
            print('frame', after['frame'], 'level', after['level'], 'filled',
                  after['filledPercent'], 'lives', after['lives'], 'score', after['score'],
                  file=sys.stderr, flush=True)
    print('\n'.join(script))


if __name__ == '__main__':
    main()
