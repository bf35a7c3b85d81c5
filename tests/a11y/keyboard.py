#!/usr/bin/python3
# The maintenance console at the keyboard, with real key presses on the
# display: a dialog opened from the console's menu bar by keyboard and
# closed with Escape gives the keyboard back to the command line (what is
# typed next lands there, read back through the accessibility bus) and the
# next Escape closes the console. Against OvraWin and ovra-sim (see run).
#   keyboard.py OVRAWIN OVRA_SIM
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

MAIN = "Ovra設定"
ABOUT = "バージョン情報 Ovra"
CONSOLE = "OvraWin 動作確認"
CASES = [  # the menu keys after Alt, the dialog they open
    (["Right", "Right", "Return"], "ファイルを開く"),  # ログの復号化
    (["Down", "Up", "Return"], "製品連番編集"),  # the first menu's last entry
]


def keys(*names):
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)
        time.sleep(0.2)


def windows(app):
    found = {}
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.getState().contains(pyatspi.STATE_SHOWING):
            found[w.name] = w
    return found


def wait(condition, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return None


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == name:
            return a
    return None


def command_line(console):
    stack = [console]
    while stack:
        acc = stack.pop()
        if acc.getRoleName() == "text" and acc.name == "送信するコマンド":
            return acc.queryText().getText(0, -1)
        stack.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
    return None


def main():
    ovrawin, sim = sys.argv[1], sys.argv[2]
    home = tempfile.mkdtemp()
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_STATE_HOME=home + "/state")
    # The console opens from the about box when cog.txt lies beside the program.
    shutil.copy(ovrawin, home + "/OvraWin")
    open(home + "/cog.txt", "w").close()
    device = subprocess.Popen([sim, "--com", "3"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = []
    try:
        time.sleep(1)
        for menu_keys, dialog in CASES:
            program = subprocess.Popen([home + "/OvraWin"], env=env, stderr=subprocess.DEVNULL)
            try:
                app = wait(lambda: app_named("OvraWin"))
                if not app or not wait(lambda: MAIN in windows(app)):
                    failures.append("OvraWin's main window did not come up")
                    break
                time.sleep(1)  # the start-up load
                keys("alt", "Right", "Right", "Right", "Down", "Down", "Return")  # ヘルプ, バージョン情報
                if not wait(lambda: ABOUT in windows(app)):
                    failures.append("no about box")
                    break
                keys("Tab", "space")  # the version button
                console = wait(lambda: windows(app).get(CONSOLE))
                if not console:
                    failures.append("no console")
                    break
                time.sleep(0.5)
                keys("alt", *menu_keys)
                if not wait(lambda: dialog in windows(app)):
                    failures.append("%s did not open" % dialog)
                    continue
                keys("Escape")
                wait(lambda: dialog not in windows(app))
                subprocess.run(["xdotool", "type", "--delay", "50", "T?"], check=True)
                time.sleep(0.5)
                typed = command_line(console)
                if typed != "T?":
                    failures.append("after %s, the command line holds %r, not what was typed" % (dialog, typed))
                keys("Escape")
                if not wait(lambda: CONSOLE not in windows(app), 3):
                    failures.append("after %s, the first Escape left the console open" % dialog)
                print("%s: typed %r" % (dialog, typed))
            finally:
                program.terminate()
                program.wait(timeout=10)
    finally:
        device.terminate()
        device.wait(timeout=10)
        shutil.rmtree(home, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
