#!/usr/bin/python3
# What a screen reader hears in the Qt windows, read through the
# accessibility bus (AT-SPI) as a screen reader reads it: every input
# control has a name, every radio button is announced as one, and the mail
# account page names its fields after their labels. Runs ovra-screens
# --live on a display with a session bus (see run).
#   names.py OVRA_SCREENS
import subprocess
import sys
import time

import pyatspi

# The windows a user types into or reads a list in, by their ovra-screens name.
WINDOWS = ["line_setup1", "line_setup2", "smtp_setup", "trans_mail_setup", "report_setup", "setup_list",
           "mail_test", "console", "serial_number"]
INPUT_ROLES = {"text", "password text", "list", "table", "tree table", "tree", "list box", "combo box",
               "spin button"}
# What the mail account page must say, in its order on screen.
SMTP_EXPECTED = [("text", "メールアカウント名"), ("password text", "メールパスワード"),
                 ("text", "送信メールサーバー (ＳＭＴＰサーバー)"), ("text", "メールアドレス（送信元）"),
                 ("radio button", "587"), ("radio button", "25")]


def controls(acc, out):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        out.append(child)
        controls(child, out)
    return out


def find_app(name, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def shown_window(app, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                return window
        time.sleep(0.1)
    return None


def reachable(acc):
    # A line that only shows and is never focused (the breadcrumb) is read
    # with the window; every other text is reached on its own.
    if acc.getRoleName() not in ("text", "password text"):
        return True
    return acc.getState().contains(pyatspi.STATE_FOCUSABLE)


def main():
    screens = sys.argv[1]
    program = subprocess.Popen([screens, "--live"] + WINDOWS, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True)
    failures = []
    try:
        app = None
        checked = []
        # ovra-screens shows them in its own order, one per line.
        for _ in WINDOWS:
            expected = program.stdout.readline().strip()
            if expected not in WINDOWS or expected in checked:
                failures.append("ovra-screens showed %r" % expected)
                break
            checked.append(expected)
            app = app or find_app("ovra-screens")
            if app is None:
                failures.append("ovra-screens is not on the accessibility bus")
                break
            window = shown_window(app)
            if window is None:
                failures.append("%s: no window on the bus" % expected)
            else:
                seen = []
                for acc in controls(window, []):
                    role = acc.getRoleName()
                    name = acc.name or ""
                    if role in INPUT_ROLES and reachable(acc):
                        seen.append((role, name))
                        if not name.strip():
                            failures.append("%s: a %s without a name" % (expected, role))
                    elif role in ("radio button", "check box"):
                        seen.append((role, name))
                if expected == "smtp_setup":
                    if seen != SMTP_EXPECTED:
                        failures.append("smtp_setup reads %r, not %r" % (seen, SMTP_EXPECTED))
                # Only the days of the report are check boxes.
                for role, name in seen:
                    if role == "check box" and not (name[:1] in "月火水木金土日" and name.endswith("曜")):
                        failures.append("%s: %r is announced as a check box" % (expected, name))
                print("%s: %s" % (expected, ", ".join("%s %r" % s for s in seen)))
            program.stdin.write("\n")
            program.stdin.flush()
    finally:
        program.stdin.close()
        program.wait(timeout=10)
    if sorted(checked) != sorted(WINDOWS):
        failures.append("windows not checked: %r" % sorted(set(WINDOWS) - set(checked)))
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
