"""End-to-end scenario: the real executable, a real X window, real keys, files and clipboard.

Started by run_e2e.sh inside its own X server and session bus. Each step says what it checks;
the first check that fails stops the run with a message naming what was expected and seen,
a screenshot of the screen and an outline of the window's accessible tree.
"""

import argparse
import json
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import time

import pyatspi

from driver import (Failure, Program, children, click, describe_tree, expect, expect_equal,
                    is_editable, is_showing, press, press_keys, role, screenshot,
                    screenshot_screen, set_text, start_accessibility_bus, text_of, type_keys,
                    wait_until, walk)

MAKER_ADDRESS = "https://orvane.example"
EMPTY_TABLE_HINT = "码表还是空的：先在“录入”页录入编码和记法，或用“导入…”读入码表文件。"
ENTRY_BOXES = ["数字", "记法1", "记法2", "记法3", "记法4", "记法5"]
DUPLICATE_NOTICE = "这个数字已经录入,只能修改"
RIGHT_VERDICT = "你的记忆力真超牛！"
WRONG_VERDICT = "你没有记住这些数字，要加强训练哟！"
VALID_CODES = {str(d) for d in range(10)} | {f"{n:02d}" for n in range(100)}
PAGES = ["entry", "drill", "training", "chain"]
# Image words for the codes entered through AT-SPI; any short words do.
NOUNS = ["铃铛", "气球", "石榴", "钥匙", "蜡烛", "帆船", "灯笼", "风筝", "鸭子", "葫芦", "衣架",
         "鹦鹉", "老虎", "酒瓶", "猴子", "巴士", "棒球", "钻石", "花瓶", "锣鼓", "茶壶", "雪人",
         "耳机", "牙刷", "轮胎", "闹钟", "拖鞋", "雨伞", "乌龟", "蜜蜂", "斧头", "镜子", "熊猫",
         "积木", "口哨", "火箭", "梳子", "剪刀", "海豚", "蝴蝶", "骆驼", "松鼠", "灯塔", "围巾",
         "砚台"]


def trim(text):
    # Blanks and control characters at both ends, as the program trims what it reads back.
    return text.strip("".join(chr(c) for c in range(33)))


class CodeTable:
    """What the user has entered: codes in entry order with the five words as typed."""

    def __init__(self):
        self.rows = {}

    def add(self, code, words):
        self.rows[code] = list(words)

    def rewrite(self, code, words):
        assert code in self.rows
        self.rows[code] = list(words)

    def reveal(self, code):
        """The element drill's answer: every field trimmed and followed by one blank."""
        return "".join(trim(field) + " " for field in [code] + self.rows[code])

    def chain(self, text):
        """The mnemonic chain: two-character pieces, each with its non-blank stored words."""
        out = []
        for start in range(0, len(text), 2):
            piece = text[start:start + 2]
            words = [trim(w) for w in self.rows.get(piece, []) if trim(w)]
            out.append(piece + "(" + "".join(" " + w for w in words) + ") ")
        return "".join(out)

    def trimmed_rows(self):
        return [[trim(code)] + [trim(w) for w in words] for code, words in self.rows.items()]


def step(title):
    print(f"--- {title}", flush=True)


def expect_soon(what, read, expected, timeout=5.0):
    """Waits for a handler's effect: read() must give `expected` within the timeout."""
    wait_until(f"{what} becomes {expected!r}", lambda: read() == expected, timeout=timeout,
               seen=read)


# --- pages ---------------------------------------------------------------------------------------

def entry_boxes(program):
    return [program.box("entry", name) for name in ENTRY_BOXES]


def entry_texts(program):
    return [text_of(box) for box in entry_boxes(program)]


def grid(program):
    return program.control("entry", "码表", pyatspi.ROLE_TABLE)


def grid_rows(program):
    """The grid's cells, trimmed: the grid shows the stored values, which keep the blanks
    that were typed around a word."""
    table = grid(program).queryTable()
    return [[trim(table.getAccessibleAt(row, column).name) for column in range(table.nColumns)]
            for row in range(table.nRows)]


def grid_row_count(program):
    return grid(program).queryTable().nRows


def type_into(box, text):
    """Clicks into a box, empties it and types the text on the real keyboard.

    A character that the keymap lacks (Chinese) is typed by xdotool through a keycode that it
    rebinds for that key press; when the machine is busy the program can see the key before
    the new binding and drop or mistake that character. So the text goes in piece by piece,
    each checked, and such a piece that did not arrive as typed is erased and typed again.
    Plain ASCII is in the keymap and gets no second chance: losing it would be a real fault.
    """
    click(box)
    wait_until(f"the box {box.name!r} has the focus after a click",
               lambda: box.getState().contains(pyatspi.STATE_FOCUSED))
    press_keys("ctrl+a", "BackSpace")
    expect_soon(f"the box {box.name!r} after select all and erase", lambda: text_of(box), "")
    done = ""
    for piece in re.findall(r"[ -~]+|.", text):
        attempts = 1 if piece.isascii() else 4
        for attempt in range(attempts):
            type_keys(piece)
            try:
                wait_until("typed", lambda: text_of(box) == done + piece, timeout=2)
                break
            except Failure:
                now = text_of(box)
                expect(now.startswith(done) and attempt < attempts - 1,
                       f"typing {piece!r} into {box.name!r}: expected {done + piece!r}, "
                       f"got {now!r}")
                print(f"    {piece!r} reached {box.name!r} as {now[len(done):]!r}; typed again")
                if len(now) > len(done):
                    press_keys(*["BackSpace"] * (len(now) - len(done)))
                expect_soon(f"the box {box.name!r} after erasing", lambda: text_of(box), done)
        done += piece


def add_by_keyboard(program, table, code, words):
    boxes = entry_boxes(program)
    for box, value in zip(boxes, [code] + words):
        if value or text_of(box):
            type_into(box, value)
    rows_before = grid_row_count(program)
    press(program.button("entry", "新建"))
    wait_until(f"all six boxes are emptied after adding {code!r}",
               lambda: entry_texts(program) == [""] * 6, seen=lambda: entry_texts(program))
    table.add(code, words)
    expect_equal(grid_row_count(program), rows_before + 1, f"grid rows after adding {code!r}")


def add_through_accessibility(program, table, code, words):
    for box, value in zip(entry_boxes(program), [code] + words):
        set_text(box, value)
    press(program.button("entry", "新建"))
    wait_until(f"the boxes are emptied after adding {code!r}",
               lambda: entry_texts(program) == [""] * 6, seen=lambda: entry_texts(program))
    table.add(code, words)


def drill_prompts(program):
    """Label7 (the code) and Label11 (the word): the two prompts of the drill page, left to right."""
    labels = [c for c in children(program.page("drill"))
              if c.getRole() == pyatspi.ROLE_LABEL and c.name != EMPTY_TABLE_HINT]
    expect_equal(len(labels), 2, "labels on the element drill page")
    return sorted(labels, key=lambda label: label.queryComponent().getExtents(
        pyatspi.DESKTOP_COORDS).x)


def empty_table_hint_showing(program):
    return any(is_showing(c) for c in children(program.page("drill"))
               if c.getRole() == pyatspi.ROLE_LABEL and c.name == EMPTY_TABLE_HINT)


def expect_page_shown(program, page):
    expect_equal(program.shown_page(), page, "page shown")


# --- the runs ------------------------------------------------------------------------------------

class Scenario:
    def __init__(self, exe, work, artifacts):
        self.work = work
        self.artifacts = artifacts
        self.folder = os.path.join(work, "app")
        self.exe = os.path.join(self.folder, "numemo")
        self.database = os.path.join(self.folder, "num.mdb")
        self.opener_log = os.path.join(work, "xdg-open.log")
        os.makedirs(self.folder)
        shutil.copy2(exe, self.exe)
        self.env = dict(os.environ)
        self.env["PATH"] = self._stand_in_opener() + os.pathsep + self.env.get("PATH", "")
        self.table = CodeTable()
        self.programs = []
        self.helpers = []
        self.runs = 0

    def _stand_in_opener(self):
        """An xdg-open first on the program's PATH that only logs what it is asked to open."""
        folder = os.path.join(self.work, "bin")
        os.makedirs(folder)
        opener = os.path.join(folder, "xdg-open")
        with open(opener, "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"$*\" >> '{self.opener_log}'\n")
        os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
        return folder

    def start(self, extra_env=None):
        self.runs += 1
        env = dict(self.env, **(extra_env or {}))
        log = open(os.path.join(self.artifacts, f"numemo-run-{self.runs}.log"), "w")
        program = Program(self.exe, env, log)
        self.programs.append(program)
        return program.start()

    def close(self, program):
        program.close()
        self.programs.remove(program)

    def cleanup(self):
        for program in self.programs:
            program.kill()
        for helper in self.helpers:
            if helper.poll() is None:
                helper.kill()
                helper.wait(timeout=10)

    def shoot(self, program, name):
        path = os.path.join(self.artifacts, name)
        screenshot(program.window_id, path)
        return path

    # step 1, 2, 3, 4, 10

    def first_run(self):
        step("1. a first start in a fresh folder creates num.mdb")
        expect(not os.path.exists(self.database), "num.mdb exists before the first start")
        program = self.start()
        wait_until("num.mdb is created beside the executable as an SQLite 3 file",
                   lambda: file_header(self.database) == b"SQLite format 3\x00",
                   seen=lambda: file_header(self.database))
        expect_page_shown(program, "drill")
        code_label, word_label = drill_prompts(program)
        expect_equal((code_label.name, word_label.name), ("11", "雨衣"),
                     "the drill prompts at start")
        wait_until("the drill page says what to do with an empty code table",
                   lambda: empty_table_hint_showing(program))
        expect(not program.page_built("entry"),
               "the entry page is built before it is first shown")

        step("2. three codes entered on the keyboard, one with Chinese words")
        program.show_page("entry")
        headers = [c.name for c in children(grid(program))
                   if c.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER]
        expect_equal(headers, ["数字", "n1", "n2", "n3", "n4", "n5"], "grid column titles")
        expect_equal(grid_row_count(program), 0, "grid rows in a new code table")
        add_by_keyboard(program, self.table, "11", ["雨衣", "", "", "", ""])
        add_by_keyboard(program, self.table, "07", ["令旗", "", "锯子", "", "end"])
        add_by_keyboard(program, self.table, "7", ["拐杖", " 镰刀 ", "", "", ""])

        step("3. a code stored already is refused with a notice")
        typed = ["07", "令旗", "拖把", "", "", ""]
        for box, value in zip(entry_boxes(program), typed):
            if value:
                type_into(box, value)
        press(program.button("entry", "新建"))
        program.wait_for_notice(DUPLICATE_NOTICE)
        expect_equal(entry_texts(program), typed, "the boxes after the refusal")
        expect_equal(grid_row_count(program), 3, "grid rows after the refusal")

        step("4. \"修改\" rewrites the stored words of that code")
        press(program.button("entry", "修改"))
        wait_until("the boxes are emptied after the rewrite",
                   lambda: entry_texts(program) == [""] * 6, seen=lambda: entry_texts(program))
        self.table.rewrite("07", typed[1:])
        expect_equal(grid_row_count(program), 3, "grid rows after the rewrite")
        expect_equal(grid_rows(program), self.table.trimmed_rows(), "grid after the rewrite")

        step("   a click on a grid row loads it into the boxes, trimmed")
        click(grid(program).queryTable().getAccessibleAt(2, 1))
        wait_until("the clicked row of \"7\" is loaded into the boxes",
                   lambda: entry_texts(program) == ["7", "拐杖", "镰刀", "", "", ""],
                   seen=lambda: entry_texts(program))

        step("   more codes through AT-SPI, so that a drawn code is most likely stored")
        started = time.monotonic()
        for number in range(10, 100):
            code = str(number)
            if code in ("11", "23"):  # 11 keeps its one word; 23 stays unstored for the chain
                continue
            words = [NOUNS[number % len(NOUNS)],
                     NOUNS[(number * 7 + 3) % len(NOUNS)] if number % 3 == 0 else "", "", "",
                     f"n5-{code}" if number % 5 == 0 else ""]
            add_through_accessibility(program, self.table, code, words)
        print(f"    {len(self.table.rows) - 3} codes in {time.monotonic() - started:.1f} s")
        expect_equal(grid_row_count(program), len(self.table.rows), "grid rows after the entries")

        step("10. the link hands the maker's address to xdg-open once per click, and once per"
             " press of a screen reader")
        link = program.control("toolbar", "下载更多的免费软件", pyatspi.ROLE_LINK)
        click(link)
        wait_until("xdg-open is called", lambda: os.path.exists(self.opener_log))
        # A second, unwanted call would come at once; give it a moment to show up.
        time.sleep(1.0)

        def calls():
            with open(self.opener_log) as log:
                return log.read().splitlines()

        expect_equal(calls(), [MAKER_ADDRESS], "the calls of xdg-open after one click")
        press(link)
        wait_until("a screen reader's press of the link calls xdg-open",
                   lambda: calls() == [MAKER_ADDRESS] * 2, seen=calls)
        program.expect_no_notice()

        step("   the drill page no longer says the code table is empty")
        program.show_page("drill")
        expect(not empty_table_hint_showing(program), "the empty table's hint after the entries")

        step("   a screen reader reads the review's button with its count, and its card as shown")
        drill = program.page("drill")
        review = wait_until("the review button reads with its count", lambda: next(
            (node for node in walk(drill) if role(node) == pyatspi.ROLE_PUSH_BUTTON
             and re.fullmatch(r"编码复习（\d+）", node.name)), None),
            seen=lambda: [n.name for n in walk(drill) if role(n) == pyatspi.ROLE_PUSH_BUTTON])
        press(review)
        page = program.page("review")
        shown_labels = lambda: [n.name for n in walk(page)
                                if role(n) == pyatspi.ROLE_LABEL and is_showing(n)]
        wait_until("the review page reads its counts and its card as shown", lambda: any(
            re.fullmatch(r"今日复习：\d+ 张到期，\d+ 张新卡", name) for name in shown_labels())
            and "看数字" in shown_labels(), seen=shown_labels)
        program.show_page("drill")

        step("5. quit")
        self.close(program)

    # steps 5 to 9, 12

    def second_run(self):
        step("5. a restart shows the stored rows")
        program = self.start()
        expect_page_shown(program, "drill")

        step("6. element drill: the code shown at start reveals its row")
        code_label = drill_prompts(program)[0]
        expect_equal(code_label.name, "11", "the code prompt at start")
        answer = program.box("drill", "数字的记法")
        press(program.button("drill", "查看数字的记法"))
        expected = self.table.reveal("11")
        wait_until(f"\"查看答案\" for 11 shows {expected!r}", lambda: text_of(answer) == expected,
                   seen=lambda: text_of(answer))

        program.show_page("entry")
        expect_equal(grid_rows(program), self.table.trimmed_rows(), "grid rows after the restart")

        self.element_drill(program)
        self.training(program)
        self.chain_page(program)
        self.statistics(program)
        self.competition(program)

        step("12. screenshots of the four pages at 100%")
        self.page_screenshots(program, "")
        self.close(program)

    def element_drill(self, program):
        step("6. element drill: drawn codes until one is stored, and its row")
        program.show_page("drill")
        code_label, word_label = drill_prompts(program)
        answer = program.box("drill", "数字的记法")
        reveal = program.button("drill", "查看数字的记法")
        draw = program.button("drill", "随机数字")

        drawn = None
        for attempt in range(40):
            set_text(answer, "…")  # the draw empties the answer box: that shows it landed
            press(draw)
            wait_until("a press of \" 随机\" empties the answer box", lambda: text_of(answer) == "",
                       seen=lambda: text_of(answer))
            code = code_label.name
            expect(code in VALID_CODES, f"the drawn code {code!r} is none of the 110 codes")
            if code in self.table.rows:
                drawn = code
                break
        expect(drawn is not None, "40 draws gave no stored code")
        self.revealed_code = drawn
        print(f"    drew {drawn!r} after {attempt + 1} press(es)")
        press(reveal)
        expected = self.table.reveal(drawn)
        wait_until(f"\"查看答案\" shows {expected!r}", lambda: text_of(answer) == expected,
                   seen=lambda: text_of(answer))

        step("   element drill: a drawn word and the code it is stored under")
        word_answer = program.box("drill", "记法对应的数字")
        word_reveal = program.button("drill", "查看记法的数字")
        press(program.button("drill", "随机记法"))

        def drawn_word_matches():
            # Until the draw lands, the remembered code is still empty and matches nothing.
            set_text(word_answer, "…")
            press(word_reveal)
            wait_until("the right \"查看答案\" writes its box", lambda: text_of(word_answer) != "…")
            code, word = text_of(word_answer), word_label.name
            return code in self.table.rows and word in [
                trim(w) for w in self.table.rows[code][:4] if trim(w)]

        wait_until("the drawn word is one stored under the revealed code", drawn_word_matches,
                   seen=lambda: (word_label.name, text_of(word_answer)))

    def training(self, program):
        step("7. training: one code for two seconds, answered right")
        program.show_page("training")
        question_box = program.box("training", "题目")
        answer_box = program.box("training", "答案")
        clock = program.box("training", "用时")
        expect_equal(text_of(clock), "00:00:00", "the clock before any run")
        expect(not is_editable(answer_box), "the answer box is locked before any run")
        type_into(program.box("training", "题目的组数"), "1")
        type_into(program.box("training", "记忆时间（秒）"), "2")

        press(program.button("training", "出题"))
        question = wait_until("\"出题\" shows a question", lambda: text_of(question_box),
                              timeout=5)
        expect(question in VALID_CODES, f"a question of one code, got {question!r}")
        expect(not is_editable(answer_box), "the answer box is locked while memorizing")
        wait_until("the recall phase opens the answer box", lambda: is_editable(answer_box),
                   timeout=5)
        expect_equal(text_of(question_box), "", "the question box in the recall phase")
        click(answer_box)
        type_keys(question)
        press(program.button("training", "提交"))
        program.wait_for_notice(RIGHT_VERDICT, timeout=5)
        expect_soon("the answer box after a right answer", lambda: text_of(answer_box),
                    question + "\n" + question)
        expect_soon("the clock after the run", lambda: text_of(clock), "00:00:00")
        expect(not is_editable(answer_box), "the answer box is locked after the run")

        step("7. training: a second run answered wrong; 8. \"帮助\" during the run")
        type_into(program.box("training", "记忆时间（秒）"), "3")
        press(program.button("training", "出题"))
        question = wait_until("\"出题\" shows a new question", lambda: text_of(question_box),
                              timeout=5)
        expect_equal(text_of(answer_box), "", "the answer box is cleared by \"出题\"")
        press(program.button("training", "帮助：生成题目的记忆法"))
        chain_box = program.box("chain", "记忆法")
        wait_until("\"帮助\" shows the chain page", lambda: is_showing(chain_box))
        expect_soon("the chain page's digit box after \"帮助\"",
                    lambda: text_of(program.box("chain", "数字")), question)
        expect_soon("the chain of the question after \"帮助\"", lambda: text_of(chain_box),
                    self.table.chain(question))
        program.show_page("training")
        wait_until("the run goes on to the recall phase", lambda: is_editable(answer_box),
                   timeout=8)
        wrong = "999"
        click(answer_box)
        type_keys(wrong)
        program.wait_for_notice(WRONG_VERDICT, timeout=8)
        expect_soon("the answer box after a wrong answer (the answer, then the question)",
                    lambda: text_of(answer_box), wrong + "\n" + question)

    def statistics(self, program):
        step("13. statistics: the revealed code and both runs read back")
        program.show_page("statistics")
        codes = program.control("statistics", "编码用时", pyatspi.ROLE_TABLE).queryTable()
        spoken = [codes.getAccessibleAt(row, column).name
                  for row in range(codes.nRows) for column in range(codes.nColumns)]
        expect_equal((codes.nRows, codes.nColumns), (11, 10), "the code grid's rows and columns")
        expect_equal([s.split(" ")[0] for s in spoken[:3] + spoken[10:12]],
                     ["0", "1", "2", "00", "01"], "the grid's first codes")
        timed = [s for s in spoken if s.endswith("秒")]
        expect_equal(len(timed), 1, f"codes with a reveal time in {spoken}")
        expect(re.fullmatch(re.escape(self.revealed_code) + r" \d+(\.\d)?秒", timed[0]),
               f"the revealed code {self.revealed_code!r} reads {timed[0]!r}")
        runs = program.control("statistics", "训练记录", pyatspi.ROLE_TABLE).queryTable()
        verdicts = [runs.getAccessibleAt(row, runs.nColumns - 1).name for row in range(runs.nRows)]
        expect_equal(verdicts, ["没记住", "记住了"], "the runs' verdicts, newest first")
        records = os.path.join(os.path.dirname(self.database), "records.db")
        result = subprocess.run(["sqlite3", records,
                                 "select count(*) from code_reveal; select count(*) from run"],
                                capture_output=True, text=True, timeout=30)
        expect_equal(result.stdout.split(), ["1", "2"], "code reveals and runs in records.db")

    def competition(self, program):
        step("14. competition: 100 digits in rows of 40, memorised and typed back")
        program.show_page("training")
        press(program.button("training", "比赛项目"))
        page = program.page("competition")
        start = program.button("competition", "开始记忆")
        wait_until("the competition page is shown", lambda: is_showing(start))
        # A combo box reads as its current choice; "项目" is the one offering "自定义".
        disciplines = next((node for node in walk(page) if role(node) == pyatspi.ROLE_COMBO_BOX
                            and "自定义" in [item.name for item in walk(node)]), None)
        named = {node.name: node for node in walk(page) if role(node) == pyatspi.ROLE_SPIN_BUTTON}
        missing = {"位数", "每行", "记忆秒数", "回忆秒数"} - set(named)
        if disciplines is None or missing:
            outline = "\n".join(describe_tree(page, limit=4))
            raise Failure(f"the competition page lacks \"项目\" or {sorted(missing)}; it holds:\n"
                          f"{outline}")
        click(disciplines)
        press_keys("End", "Return")
        for box, value in (("位数", "100"), ("每行", "40"), ("记忆秒数", "600"),
                           ("回忆秒数", "600")):
            click(named[box])
            press_keys("ctrl+a")
            type_keys(value)
        press_keys("Tab")
        press(start)
        view = wait_until("the memorising view reads as three rows", lambda: next(
            (node for node in walk(page)
             if role(node) == pyatspi.ROLE_LIST and node.name == "记忆数字"
             and node.childCount == 3), None))
        rows = [view.getChildAtIndex(i).queryText() for i in range(3)]
        digits = "".join(row.getText(0, -1) for row in rows)
        expect(re.fullmatch(r"\d{100}", digits), f"the page's digits read {digits!r}")
        expect_equal(rows[0].getSelection(0), (0, 2), "the highlighted group of the first row")
        press_keys("space")
        wait_until("Space steps the highlight to the next group",
                   lambda: rows[0].getSelection(0) == (2, 4),
                   seen=lambda: rows[0].getSelection(0))
        self.shoot(program, "page-competition-memorise.png")

        # Ending early is asked first: 取消 keeps the digits, 确定 ends memorising.
        press(program.button("competition", "记完了"))
        program.answer_question("确定结束记忆？", "取消")
        expect(any(role(node) == pyatspi.ROLE_LIST and node.name == "记忆数字"
                   for node in walk(page)), "the digits are still there after 取消")
        press(program.button("competition", "记完了"))
        program.answer_question("确定结束记忆？", "确定")
        wait_until("the recall grid is there", lambda: any(
            role(node) == pyatspi.ROLE_LIST and node.name == "回忆" for node in walk(page)))
        # The first row right (40); the second with one wrong digit (half, 20); the last written
        # row fifteen digits with one left blank (half of 15 rounded up, 8).
        wrong = str((int(digits[45]) + 1) % 10)
        answer = digits[:45] + wrong + digits[46:85] + " " + digits[86:95]
        type_keys(answer[:85])
        press_keys("Right")
        type_keys(answer[86:])
        press(program.button("competition", "交卷"))
        program.answer_question("确定交卷？", "确定")
        result = wait_until("the result shows", lambda: next(
            (node for node in walk(page)
             if role(node) == pyatspi.ROLE_LABEL and node.name.startswith("得分")), None))
        expect(result.name.startswith("得分 68　正确 93 / 100 位"), f"the result reads {result.name!r}")
        self.shoot(program, "page-competition-result.png")
        records = os.path.join(os.path.dirname(self.database), "records.db")
        stored = subprocess.run(["sqlite3", records, "select score || '|' || digits_correct"
                                 " || '|' || rtrim(answer) from competition_attempt"],
                                capture_output=True, text=True, timeout=30)
        expect_equal(stored.stdout.strip(), f"68|93|{answer}", "the attempt in records.db")

    def chain_page(self, program):
        step("9. chain page: a typed digit string")
        program.show_page("chain")
        digits = program.box("chain", "数字")
        chain_box = program.box("chain", "记忆法")
        build = program.button("chain", "记忆法生成")
        type_into(digits, "1123")
        press(build)
        expected = "11( 雨衣) 23() "
        expect_equal(self.table.chain("1123"), expected, "the test's own chain of 1123")
        wait_until(f"the chain of 1123 reads {expected!r}", lambda: text_of(chain_box) == expected,
                   seen=lambda: text_of(chain_box))

        step("9. chain page: a digit string pasted from the clipboard")
        pasted = "07117"
        clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.helpers.append(clipboard)
        clipboard.stdin.write(pasted.encode())
        clipboard.stdin.close()
        wait_until("xclip holds the clipboard", lambda: subprocess.run(
            ["xclip", "-o", "-selection", "clipboard"], capture_output=True,
            timeout=10).stdout == pasted.encode())
        press(program.button("chain", "粘贴"))
        wait_until(f"\"粘贴\" puts {pasted!r} into the digit box", lambda: text_of(digits) == pasted,
                   seen=lambda: text_of(digits))
        press(build)
        expected = self.table.chain(pasted)
        expect_equal(expected, "07( 令旗 拖把) 11( 雨衣) 7( 拐杖 镰刀) ", "the test's own chain")
        wait_until(f"the chain of {pasted} reads {expected!r}",
                   lambda: text_of(chain_box) == expected, seen=lambda: text_of(chain_box))

    def page_screenshots(self, program, suffix):
        """Each page with something on it: the grid, a revealed code, a question being
        memorized (the run is left going; closing the window ends it) and a long chain."""
        shots = []
        for number, page in enumerate(PAGES, start=1):
            program.show_page(page)
            if page == "drill":
                answer = program.box("drill", "数字的记法")
                press(program.button("drill", "查看数字的记法"))
                code = drill_prompts(program)[0].name
                expected = self.table.reveal(code) if code in self.table.rows else ""
                expect_soon(f"the drill answer for {code!r}", lambda: text_of(answer), expected)
            elif page == "training":
                set_text(program.box("training", "题目的组数"), "10")
                set_text(program.box("training", "记忆时间（秒）"), "100")
                press(program.button("training", "出题"))
                question = wait_until("\"出题\" shows a question of ten codes",
                                      lambda: text_of(program.box("training", "题目")))
                expect(10 <= len(question) <= 20, f"ten codes make {question!r}")
            elif page == "chain":
                digits = "3141592653589793"
                set_text(program.box("chain", "数字"), digits)
                press(program.button("chain", "记忆法生成"))
                expect_soon(f"the chain of {digits}",
                            lambda: text_of(program.box("chain", "记忆法")),
                            self.table.chain(digits))
            shots.append(self.shoot(program, f"page-{number}-{page}{suffix}.png"))
        return shots

    # step 11

    def check_database(self):
        step("11. num.mdb holds every row as it was typed")
        result = subprocess.run(["sqlite3", "-json", self.database,
                                 "select 数字, n1, n2, n3, n4, n5 from num order by rowid"],
                                capture_output=True, text=True, timeout=30)
        expect(result.returncode == 0, f"sqlite3 cannot read num.mdb: {result.stderr.strip()}")
        rows = json.loads(result.stdout or "[]")
        # The store may keep an empty word as null; it reads back as empty text.
        stored = [[row[c] or "" for c in ("数字", "n1", "n2", "n3", "n4", "n5")] for row in rows]
        expected = [[code] + words for code, words in self.table.rows.items()]
        expect_equal(len(stored), len(expected), "number of rows in num.mdb")
        for got, want in zip(stored, expected):
            expect_equal(got, want, f"the row of {want[0]!r} in num.mdb")
        columns = subprocess.run(["sqlite3", self.database, "pragma table_info(num)"],
                                 capture_output=True, text=True, timeout=30).stdout.split("\n")
        described = [line.split("|")[1:3] for line in columns if line]
        expect_equal(described, [["数字", "char(4)"]] + [[f"n{i}", "char(8)"] for i in range(1, 6)],
                     "the columns of table num")

    # step 12, at twice the size

    def scaled_run(self, small_shots):
        step("12. screenshots of the four pages at 200%")
        program = self.start({"QT_SCALE_FACTOR": "2"})
        shots = self.page_screenshots(program, "-200")
        self.close(program)
        for small, large in zip(small_shots, shots):
            (w1, h1), (w2, h2) = png_size(small), png_size(large)
            expect(abs(w2 - 2 * w1) <= 4 and abs(h2 - 2 * h1) <= 4,
                   f"{os.path.basename(large)} is {w2}x{h2}, not twice {w1}x{h1}")

    def run(self):
        start_accessibility_bus()
        self.first_run()
        self.second_run()
        small_shots = [os.path.join(self.artifacts, f"page-{n}-{p}.png")
                       for n, p in enumerate(PAGES, start=1)]
        self.check_database()
        self.scaled_run(small_shots)
        self.check_database()


def file_header(path):
    try:
        with open(path, "rb") as file:
            return file.read(16)
    except FileNotFoundError:
        return None


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    return struct.unpack(">II", header[16:24])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    for name in os.listdir(args.artifacts):
        # What an earlier run left would pass for this run's.
        if re.fullmatch(r"(page-.*|failure)\.png|numemo-run-\d+\.log", name):
            os.remove(os.path.join(args.artifacts, name))

    started = time.monotonic()
    scenario = Scenario(args.exe, args.work, args.artifacts)
    try:
        scenario.run()
    except Failure as failure:
        print(f"\nE2E FAILED: {failure}", flush=True)
        screenshot_screen(os.path.join(args.artifacts, "failure.png"))
        for program in scenario.programs:
            if program.frame is not None:
                try:
                    print("\n".join(["accessible tree at the failure:"] +
                                    describe_tree(program.app)))
                except Exception as error:
                    print(f"(the accessible tree could not be read: {error})")
        print(f"screenshot: {os.path.join(args.artifacts, 'failure.png')}")
        return 1
    finally:
        scenario.cleanup()
    print(f"e2e: all steps passed in {time.monotonic() - started:.1f} s; "
          f"screenshots in {args.artifacts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
