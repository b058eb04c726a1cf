"""Drives the running program as a person would.

AT-SPI (pyatspi) finds the controls, reads what they show and presses buttons; xdotool moves
the real mouse and types on the real keyboard where a person's input path matters (typing into
boxes, clicking the link label and the grid). Everything waits on a condition with a timeout,
never on a fixed long sleep.
"""

import ctypes
import os
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

WINDOW_TITLE = "Orvane之数字记忆训练"
NOTICE_CAPTION = "提示"


class Failure(Exception):
    """A check of the scenario did not hold; the message says which and what was seen."""


def wait_until(what, probe, timeout=10.0, interval=0.05, seen=None):
    """Polls probe() until it gives a true value and returns that value.

    On timeout the failure names `what` and, through `seen`, what was observed last.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except GLib.Error as error:
            # A control can vanish or be rebuilt between two calls; try again.
            last_error = error
        if time.monotonic() >= deadline:
            detail = ""
            if seen is not None:
                try:
                    detail = f"; last seen: {seen()!r}"
                except Exception as error:  # the description is best effort
                    detail = f"; could not read the state: {error}"
            elif last_error is not None:
                detail = f"; last error: {last_error}"
            raise Failure(f"{what} (waited {timeout:g} s){detail}")
        time.sleep(interval)


def expect(condition, message):
    if not condition:
        raise Failure(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


# --- accessibility bus -------------------------------------------------------------------------

def start_accessibility_bus():
    """Asks the session bus for the accessibility bus, which starts its launcher on demand.

    The program then finds the bus at once instead of waiting for it to appear later.
    """
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                          None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 20000, None)
    return reply.unpack()[0]


def children(acc):
    return [child for child in (acc.getChildAtIndex(i) for i in range(acc.childCount))
            if child is not None]


def walk(acc):
    """Every node under acc, breadth first; a table's cells are left out, as there may be
    hundreds of them and no control lives there."""
    pending = [acc]
    while pending:
        node = pending.pop(0)
        yield node
        if node is acc or role(node) != pyatspi.ROLE_TABLE:
            pending.extend(children(node))


def role(acc):
    return acc.getRole()


def has_state(acc, state):
    return acc.getState().contains(state)


def is_showing(acc):
    return has_state(acc, pyatspi.STATE_SHOWING)


def is_editable(acc):
    return has_state(acc, pyatspi.STATE_EDITABLE) and not has_state(acc, pyatspi.STATE_READ_ONLY)


def text_of(acc):
    """What a box or memo holds, or a label's caption."""
    if role(acc) == pyatspi.ROLE_LABEL:
        return acc.name
    return acc.queryText().getText(0, -1)


def set_text(acc, text):
    """Sets a box's whole text through AT-SPI's EditableText, as an assistive tool would."""
    if not acc.queryEditableText().setTextContents(text):
        raise Failure(f"the box {acc.name!r} refused the text {text!r}")


def press(acc):
    """Runs a button's press action. Qt animates the click, so it lands a moment later and a
    notice that the click opens does not block this call."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    expect(action.nActions > 0, f"{acc.name!r} offers no action to press")
    action.doAction(index)


def centre(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    expect(box.width > 0 and box.height > 0, f"{acc.name!r} has no size on the screen")
    return box.x + box.width // 2, box.y + box.height // 2


def describe_tree(acc, depth=0, limit=14):
    """A text outline of the accessible tree, for failure reports."""
    lines = []
    try:
        states = "showing" if is_showing(acc) else "hidden"
        lines.append(f"{'  ' * depth}{acc.getRoleName()} {acc.name!r} ({states})")
        if role(acc) == pyatspi.ROLE_TABLE:
            table = acc.queryTable()
            lines.append(f"{'  ' * (depth + 1)}({table.nRows} rows, {table.nColumns} columns)")
        elif depth < limit:
            for child in children(acc):
                lines.extend(describe_tree(child, depth + 1, limit))
    except GLib.Error as error:
        lines.append(f"{'  ' * depth}<gone: {error}>")
    return lines


# --- X: keyboard, mouse, screenshots, closing ----------------------------------------------------

def xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise Failure(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def click_at(x, y):
    xdotool("mousemove", "--sync", str(x), str(y), "click", "1")


def click(acc):
    click_at(*centre(acc))


def type_keys(text):
    """Types through the X keyboard. For characters that the keymap lacks (Chinese), xdotool
    binds a spare keycode to the character's keysym for the moment of the key press."""
    xdotool("type", "--delay", "40", "--", text)


def press_keys(*keys):
    xdotool("key", "--delay", "30", *keys)


def screenshot(window_id, path, settle_tries=6):
    """Grabs a window to a PNG once two grabs in a row agree, so that a page still being
    painted is not taken."""
    previous = None
    for _ in range(settle_tries):
        subprocess.run(["import", "-window", str(window_id), path], check=True,
                       capture_output=True, timeout=30)
        with open(path, "rb") as grabbed:
            current = grabbed.read()
        if current == previous:
            return
        previous = current
        time.sleep(0.15)


def screenshot_screen(path):
    subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=30)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_window_to_close(window_id):
    """Sends WM_DELETE_WINDOW, which is what a window manager's close button sends: the program
    closes the window the way a person closes it, with no window manager running here."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    expect(display, "cannot open the X display to close the window")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window_id
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


# --- the program ---------------------------------------------------------------------------------

PAGE_MARKERS = {
    "entry": "新建",
    "drill": "随机数字",
    "training": "出题",
    "chain": "记忆法生成",
    "statistics": "清除记录",
    "competition": "开始记忆",
    "review": "查看答案",
}
TOOLBAR = {"entry": "录入", "drill": "元素记忆", "training": "开始训练", "chain": "帮助提示",
           "statistics": "统计"}


class Program:
    """One run of the executable and the handles of its window's controls."""

    def __init__(self, exe, env, log):
        self.exe = exe
        self.env = env
        self.log = log
        self.process = None
        self.app = None
        self.frame = None
        self._pages = {}
        self._toolbar = None
        self._controls = {}
        self._window_id = None

    # starting and stopping

    def start(self, timeout=30.0):
        self.process = subprocess.Popen([self.exe], env=self.env, cwd=os.path.dirname(self.exe),
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_until("the program appears on the accessibility bus", self._find_app,
                              timeout=timeout)
        # Read everything afresh from the program: a cached name or text could be stale.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.frame = wait_until(f"the window {WINDOW_TITLE!r} is shown", self._find_frame,
                                timeout=timeout)
        # The window builds a page when it is first shown: at start only the first one is there.
        self.page("drill")
        self._toolbar = self._find_parent_of(TOOLBAR["entry"])
        return self

    def page_built(self, name):
        return name in self._pages or self._find_parent_of(PAGE_MARKERS[name]) is not None

    def _find_app(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended at start with exit code {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def _find_frame(self):
        for top in children(self.app):
            if top.name == WINDOW_TITLE and is_showing(top):
                return top
        return None

    def _find_parent_of(self, marker):
        for node in walk(self.frame):
            if role(node) == pyatspi.ROLE_PUSH_BUTTON and node.name == marker:
                return node.parent
        return None

    @property
    def window_id(self):
        if self._window_id is None:
            found = wait_until("the program's X window is mapped", lambda: xdotool(
                "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                "--name", "^Orvane").split())
            self._window_id = int(found[0])
        return self._window_id

    def close(self, timeout=15.0):
        """Closes the window as its close button would, and checks that the program ends
        with exit code 0."""
        ask_window_to_close(self.window_id)
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout:g} s of closing its window")
        expect_equal(code, 0, "exit code after closing the window")
        self.process = None

    def kill(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.process = None

    # controls

    def page(self, name):
        if name not in self._pages:
            marker = PAGE_MARKERS[name]
            self._pages[name] = wait_until(f"the {name} page exists",
                                           lambda: self._find_parent_of(marker))
        return self._pages[name]

    def control(self, page, name, kind=None):
        """A control on a page by its accessible name (a label's buddy box carries the label's
        text); `kind` picks among same-named controls by role."""
        key = (page, name, kind)
        if key not in self._controls:
            container = self._toolbar if page == "toolbar" else self.page(page)
            found = [c for c in children(container)
                     if c.name == name and (kind is None or role(c) == kind)]
            if not found:
                outline = "\n".join(describe_tree(container, limit=3))
                raise Failure(f"no control named {name!r} on the {page} page; it holds:\n{outline}")
            self._controls[key] = found[0]
        return self._controls[key]

    def box(self, page, name):
        return self.control(page, name, pyatspi.ROLE_TEXT)

    def button(self, page, name):
        return self.control(page, name, pyatspi.ROLE_PUSH_BUTTON)

    def show_page(self, page):
        """Presses the page's toolbar button and waits until the page is the one shown."""
        press(self.control("toolbar", TOOLBAR[page], pyatspi.ROLE_PUSH_BUTTON))
        marker = self.button(page, PAGE_MARKERS[page])
        wait_until(f"the {page} page is shown after pressing {TOOLBAR[page]!r}",
                   lambda: is_showing(marker))

    def shown_page(self):
        for page, marker in PAGE_MARKERS.items():
            if self.page_built(page) and is_showing(self.button(page, marker)):
                return page
        return None

    # notices

    def notices(self):
        return [top for top in children(self.app)
                if top.name == NOTICE_CAPTION and is_showing(top)]

    def wait_for_notice(self, text, timeout=10.0):
        """Waits for the notice box captioned "提示", checks that it says `text` and has one
        button, and closes it with that button."""
        box = wait_until(f"a notice captioned {NOTICE_CAPTION!r} saying {text!r} appears",
                         lambda: (self.notices() or [None])[0], timeout=timeout,
                         seen=lambda: [t.name for t in children(self.app)])
        nodes = list(walk(box))
        labels = [n.name for n in nodes if role(n) == pyatspi.ROLE_LABEL]
        buttons = [n for n in nodes if role(n) == pyatspi.ROLE_PUSH_BUTTON]
        expect(text in labels, f"the notice should say {text!r}; it says {labels!r}")
        expect_equal(len(buttons), 1, f"number of buttons on the notice {text!r}")
        press(buttons[0])
        wait_until(f"the notice {text!r} closes", lambda: not self.notices())

    def answer_question(self, ending, answer, timeout=10.0):
        """Waits for the question captioned "提示" whose text ends with `ending`, checks that it
        offers "确定" and "取消" with "取消" the default, and presses the button named `answer`."""
        box = wait_until(f"a question ending {ending!r} appears",
                         lambda: (self.notices() or [None])[0], timeout=timeout,
                         seen=lambda: [t.name for t in children(self.app)])
        nodes = list(walk(box))
        labels = [n.name for n in nodes if role(n) == pyatspi.ROLE_LABEL]
        buttons = {n.name: n for n in nodes if role(n) == pyatspi.ROLE_PUSH_BUTTON}
        expect(any(label.endswith(ending) for label in labels),
               f"the question should end with {ending!r}; it says {labels!r}")
        expect_equal(sorted(buttons), ["取消", "确定"], f"the buttons of the question {ending!r}")
        expect(has_state(buttons["取消"], pyatspi.STATE_IS_DEFAULT),
               f"取消 should be the default button of the question {ending!r}")
        press(buttons[answer])
        wait_until(f"the question {ending!r} closes", lambda: not self.notices())

    def expect_no_notice(self):
        open_notices = self.notices()
        if open_notices:
            labels = [n.name for box in open_notices for n in walk(box)
                      if role(n) == pyatspi.ROLE_LABEL]
            raise Failure(f"an unexpected notice is open: {labels!r}")

