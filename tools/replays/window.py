#!/usr/bin/env python3
"""Records games in the real window and compares a replay shown in the window with
the same replay played headless, on an X display (Xvfb with a window manager will
do) with xdotool and ImageMagick:

    Xvfb :88 -screen 0 1600x1200x24 &  DISPLAY=:88 openbox &
    DISPLAY=:88 tools/replays/window.py record-custom tests/replays/custom_game.vdr
    DISPLAY=:88 tools/replays/window.py record-bonus tests/replays/bonus_level.vdr
    DISPLAY=:88 tools/replays/window.py compare tests/replays/custom_game.vdr 300 900 1500

The window is made 1280 x 960; the mouse is moved to screen pixels of the 640 x 350
page. A recording starts from a fresh data file of its own. `compare` holds the
replay at each frame (VELDROX_REPLAY_HOLD_AT), in the window and headless, takes a
screenshot of the window and the simulator's picture of a window of the same size,
and counts the pixels that differ; then it plays the whole replay in the window and
compares its final state with the headless one.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1280, 960
options = None
window = None
game = None


def sh(*arguments):
    return subprocess.run(arguments, capture_output=True, text=True).stdout.strip()


def start(arguments, out, err, environment=None):
    global window, game
    # No key held from before: the window would see it go down when it gets the focus.
    sh('xdotool', 'keyup', 'Escape')
    game = subprocess.Popen([options.game] + arguments, stdout=open(out, 'w'),
                            stderr=open(err, 'w'), env=environment)
    window = None
    for _ in range(100):
        time.sleep(0.1)
        found = sh('xdotool', 'search', '--pid', str(game.pid), '--name', 'VELDROX').split()
        if found:
            window = found[0]
            break
    if window is None:
        sys.exit('no window appeared')
    sh('xdotool', 'windowsize', window, str(WIDTH), str(HEIGHT))
    sh('xdotool', 'windowmove', window, '50', '50')
    sh('xdotool', 'windowactivate', '--sync', window)
    time.sleep(0.5)


def move(x, y):
    """The pointer over the middle of screen pixel (x, y)."""
    sh('xdotool', 'mousemove', '--window', window, str(int((x + 0.5) * WIDTH / 640)),
       str(int((y + 0.5) * HEIGHT / 350)))


def click(button=1):
    sh('xdotool', 'mousedown', str(button))
    time.sleep(0.05)
    sh('xdotool', 'mouseup', str(button))


def click_at(x, y, button=1, pause=0.25):
    move(x, y)
    time.sleep(0.1)
    click(button)
    time.sleep(pause)


def key(name):
    # Through the keyboard (XTEST) to the focused window, which is the game's: a key
    # sent to one window alone can stay down in the server once that window is gone.
    sh('xdotool', 'key', name)


def type_text(text, delay_ms):
    sh('xdotool', 'type', '--delay', str(delay_ms), text)


def screenshot(path):
    sh('import', '-window', window, path)


def wait_for_end(seconds=10):
    try:
        return game.wait(seconds)
    except subprocess.TimeoutExpired:
        game.terminate()
        return game.wait()


def quit_through_the_pause_menu():
    key('Escape')
    time.sleep(1)
    click_at(230, 131, pause=1.5)  # QUIT GAME
    key('Escape')  # the main menu: the program ends
    time.sleep(2)


def record(path, play):
    data = tempfile.mkdtemp(prefix='veldrox-window-data-')
    start(['--data-dir', data, '--record', path], path + '.out', path + '.err')
    time.sleep(4)
    play()
    quit_through_the_pause_menu()
    print('the game ended with status', wait_for_end())


def custom_game():
    """Three Normal balls, a Bloated and a Ghost; walls, a magnet and a turbo booster."""
    click_at(40, 147, pause=1)  # CUSTOM LEVEL
    for _ in range(3):
        click_at(40, 35)  # Normal
    click_at(40, 119)  # Bloated
    click_at(40, 175)  # Ghost
    click_at(200, 63)  # UNLIMITED MAGNETS/BOOSTERS
    click_at(200, 91)  # ITEMS
    click_at(200, 175, pause=1.5)  # START GAME
    shots = [(60, 170, 1), (120, 80, 0), (120, 270, 0), (200, 175, 1), (300, 60, 0),
             (420, 300, 0), (460, 175, 1)]
    for i, (x, y, vertical) in enumerate(shots):
        move(x, y)
        time.sleep(0.3)
        if i == 3:
            key('d')  # a magnet, set off by the click
            time.sleep(0.3)
            click(1)
            time.sleep(1.5)
            move(x, y)
            time.sleep(0.2)
        if i == 5:
            key('w')  # a turbo booster for the next shot
            time.sleep(0.3)
        click(1)
        time.sleep(1.6)
        if vertical:
            click(3)
            time.sleep(0.4)
    time.sleep(2)


def bonus_level():
    """The cheat keys to level 12 and past 80 %, then bonus level 1 with walls across it."""
    click_at(40, 35, pause=1.5)  # START GAME
    type_text('qublimpazo', 80)
    time.sleep(0.8)
    type_text('0' * 11, 120)
    time.sleep(0.5)
    type_text('@' * 15, 120)
    time.sleep(3)
    move(300, 200)
    click(1)  # the tally
    time.sleep(3)
    click(1)  # the announcement
    time.sleep(2.5)
    for x, y, vertical in [(100, 175, 1), (250, 100, 0), (250, 250, 0), (380, 175, 1),
                           (450, 60, 0), (180, 300, 0), (300, 175, 1)]:
        move(x, y)
        time.sleep(0.3)
        if vertical:
            click(3)
            time.sleep(0.3)
        click(1)
        time.sleep(2.5)
        if vertical:
            click(3)
            time.sleep(0.3)
    time.sleep(14)
    click(1)  # the bonus level's tally: on to level 13
    time.sleep(5)


def compare(replay, frames):
    work = tempfile.mkdtemp(prefix='veldrox-compare-')
    same = True
    for frame in frames:
        environment = dict(os.environ, VELDROX_REPLAY_HOLD_AT=str(frame))
        headless = os.path.join(work, 'headless_%d.ppm' % frame)
        shown = os.path.join(work, 'window_%d.png' % frame)
        state = subprocess.run([options.sim, '--replay', replay, '--shot', headless,
                                '--shot-size', '%dx%d' % (WIDTH, HEIGHT)],
                               env=environment, capture_output=True, text=True).stdout.strip()
        err = os.path.join(work, 'window_%d.err' % frame)
        out = os.path.join(work, 'window_%d.out' % frame)
        start(['--replay', replay], out, err, environment)
        for _ in range(1200):
            time.sleep(0.1)
            if 'holds at frame' in open(err).read():
                break
        time.sleep(0.3)
        screenshot(shown)
        key('Escape')
        wait_for_end()
        # The key's release reaches whatever window comes next; give it time to pass.
        time.sleep(1)
        differing = subprocess.run(['compare', '-metric', 'AE', shown, headless, 'null:'],
                                   capture_output=True, text=True).stderr.strip()
        window_state = open(out).read().strip()
        print('frame %d: %s pixels differ; the states %s' %
              (frame, differing, 'agree' if window_state == state else 'differ'))
        same = same and differing == '0' and window_state == state
    headless = subprocess.run([options.sim, '--replay', replay], capture_output=True,
                              text=True).stdout.strip()
    out = os.path.join(work, 'window.out')
    began = time.time()
    start(['--replay', replay], out, os.path.join(work, 'window.err'))
    status = wait_for_end(3600)
    shown = open(out).read().strip()
    print('the whole replay in the window: status %d, %.1f s, final state %s' %
          (status, time.time() - began, 'as headless' if shown == headless else 'DIFFERENT'))
    print('pictures kept in', work)
    return same and shown == headless and status == 0


def main():
    global options
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--game', default='build/veldrox')
    parser.add_argument('--sim', default='build/veldrox-sim')
    parser.add_argument('command', choices=['record-custom', 'record-bonus', 'compare'])
    parser.add_argument('replay')
    parser.add_argument('frames', nargs='*', type=int)
    options = parser.parse_args()
    if options.command == 'record-custom':
        record(options.replay, custom_game)
    elif options.command == 'record-bonus':
        record(options.replay, bonus_level)
    else:
        sys.exit(0 if compare(options.replay, options.frames) else 1)


if __name__ == '__main__':
    main()
