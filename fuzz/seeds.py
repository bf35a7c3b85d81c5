#!/usr/bin/env python3
"""Writes the seed inputs in fuzz/corpus/<target>/.

The targets read their input through FuzzedDataProvider: numbers and choices
are taken from the end of the input, strings from the front (a string ends
at a backslash followed by any other byte). FuzzInput builds inputs that way, so
each seed is a realistic exchange with the device or a realistic file.
Run it again after changing what a target reads first.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TIMES = [0, 1, 2, 99, 100, 101, 150, 199, 200, 201, 999, 1000, 1001, 1999, 2000, 2001, 2500]


def j(text):
    return text.encode("cp932")


class FuzzInput:
    def __init__(self):
        self.front = b""
        self.back = []  # bytes in the order they are consumed

    def byte(self, value):
        self.back.append(value & 0xFF)
        return self

    def u16(self, value):
        # The most significant byte is taken first.
        self.back += [(value >> 8) & 0xFF, value & 0xFF]
        return self

    def boolean(self, value):
        return self.byte(1 if value else 0)

    def pick_time(self, ms):
        return self.byte(TIMES.index(ms))

    def pacing(self, delay=0, chunk=0, gap=0, unplug=False, unplug_after=0):
        self.pick_time(delay).byte(chunk)
        if chunk:
            self.pick_time(gap)
        return self.boolean(unplug).pick_time(unplug_after)

    def string(self, data):
        self.front += data.replace(b"\\", b"\\\\") + b"\\E"
        return self

    def rest(self, data):
        self.front += data
        return self

    def bytes(self):
        return self.front + bytes(reversed(self.back))


def dump(values, closing=b"OK"):
    out = b""
    for k, v in enumerate(values):
        out += b"[%02d]=" % k + v + b"\r\n"
    return out + closing + b"\r\n"


VALUES = [b"0312345678", b"user01", b"secret", b"fax@example.jp", b"office@example.jp", b"fax.tif",
          b"1", b"report@example.jp", b""] + [b"%d" % (k % 3) for k in range(9, 64)]
VALUES[20] = b"smtp.example.jp"
VALUES[38] = b"OV-2024-000123"

LOG = [j("2024/01/29 08:00:37 起動 Version 1.3.2"), j("2024/01/29 08:12:20 着信 RING 2回"),
       j("2024/01/29 08:13:02 FAX受信完了 3枚"), j("2024/01/29 08:14:11 メール送信完了 Result:0")]
HIS = [b"001,2024/01/31,23:59:59,OK,3,0312345678,(240131235959.tif)",
       b"002,2024/01/30,14:02:11,OK,1,0451112222,(240130140211.tif)"]
TIFF = b"II*\x00\x08\x00\x00\x00" + bytes(range(256)) * 3
SETTINGS_FILE = j("[接続設定]\r\nアクセスポイント電話番号=0312345678\r\nSMTP=smtp.example.jp\r\n"
                  "SMTP認証Pass=\"  pass  \"\r\n\r\n; メモ\r\n[その他の設定]\r\n着信ベル回数=3\r\n")
UTF8_FILE = "\ufeff[メール設定]\n送信元名前=山田\n".encode("utf-8")
SREC = (b"S00F000068656C6C6F202020202000003C\r\n"
        + b"".join(b"S1130%03X0000000000000000000000000000000000E0\r\n" % (i * 16) for i in range(5))
        + b"S9030000FC\r\n")


def seeds():
    s = {}
    s["fuzz_read_lines"] = {
        "dump": FuzzInput().pacing().rest(dump(VALUES)),
        "dump-in-16-byte-chunks": FuzzInput().pacing(chunk=16, gap=2).rest(dump(VALUES)),
        "dump-cut-off": FuzzInput().pacing(chunk=40, gap=150, unplug=True, unplug_after=100).rest(dump(VALUES)[:900]),
        "lone-cr-and-zero": FuzzInput().pacing().rest(b"[00]=a\r[01]=\x00b\r\n" * 40),
    }
    well = FuzzInput().pacing(chunk=7, gap=1).boolean(True)
    for v in VALUES:
        well.string(v)
    s["fuzz_bulk_read"] = {
        "values": well,
        "raw-dump": FuzzInput().pacing().boolean(False).rest(dump(VALUES)),
        "raw-no-ok": FuzzInput().pacing().boolean(False).rest(dump(VALUES, b"NG")),
        "raw-bad-index": FuzzInput().pacing().boolean(False).rest(dump(VALUES).replace(b"[07]", b"[70]")),
    }
    s["fuzz_reply_line"] = {
        "version": FuzzInput().pacing(delay=2).byte(0).byte(2).rest(b"ZEL Ovra Version 1.20\r\n"),
        "long-line": FuzzInput().pacing().byte(0).byte(4).rest(b"x" * 98 + b"\r\n"),
        "until": FuzzInput().pacing(chunk=3, gap=1).byte(1).string(b"\r\n").u16(99).u16(500).rest(b"T=26,01,01\r\nOK\r\n"),
        "wait-line": FuzzInput().pacing().byte(2).string(j("RING 待機中")).boolean(True).rest(
            j("System start\r\nRING 待機中・・・\r\n")),
        "expect-yes": FuzzInput().pacing(delay=100).byte(3).rest(b"YES\r\n"),
    }
    log = b"\r\n".join(LOG) + b"\r\n"
    s["fuzz_line_crlf"] = {
        "log-lines": FuzzInput().pacing().byte(0).rest(log),
        "fax-image": FuzzInput().pacing(chunk=32, gap=1).byte(2).rest(b"%d\r\n" % len(TIFF) + TIFF),
        "blocks": FuzzInput().pacing(chunk=500, gap=999).byte(1).rest(TIFF),
        "mixed": FuzzInput().pacing().byte(3).string(b"\x01\x00\x01\x01").rest(log + b"x" * 300 + b"\r\n"),
    }
    s["fuzz_com_reads"] = {
        # op % 6: 0 line, 1 block, 2 byte, 3 queued, 4 purge, 5 reply line ("\r\n")
        "fax-flow": FuzzInput().pacing(chunk=64, gap=1).string(bytes([4, 0, 1, 1, 1])).rest(
            b"%d\r\n" % len(TIFF) + TIFF),
        "lines-then-reply": FuzzInput().pacing().string(bytes([0, 0, 5, 2, 3, 0])).rest(log + b"OK\r\n>" + log),
        "gone-mid-line": FuzzInput().pacing(chunk=10, gap=100, unplug=True, unplug_after=1).string(bytes([0, 0, 0, 3])).rest(
            log),
    }
    idle = j("RING 待機中・・・\r\n")
    s["fuzz_console"] = {
        "boot": FuzzInput().string(j("ZEL Ovra Version 1.20\r\nSystem st")).string(b"art\r\n").string(idle),
        "split-crlf": FuzzInput().string(b"format OK\r").string(b"\nnext line  \r\n\r\n  \t\r\n"),
    }
    s["fuzz_mail_test"] = {
        "sent": FuzzInput().string(b"SMTP connect smtp.example.jp:587 ...\r\nSMTP connected\r\n")
                      .string(b"Result:0\r\n").string(idle),
        "failed": FuzzInput().string(b"SMTP error (535)\r\nQUIT\r\nResult: -535\r").string(b"\n" + idle),
        "overflow": FuzzInput().string(b"Result:99999999999999999999\r\n" + idle),
    }
    s["fuzz_fax_rescue"] = {
        "his-line": FuzzInput().byte(0).rest(HIS[0] + b"\r\n"),
        "length": FuzzInput().byte(1).rest(b"  3000\r\n"),
        "rescue": FuzzInput().byte(2).pacing().pacing(chunk=64, gap=1).string(b"\r\n".join(HIS) + b"\r\n")
                        .rest(b"%d\r\n" % len(TIFF) + TIFF),
        "no-fax": FuzzInput().byte(2).pacing().pacing().string(b"").rest(b"file none\r\n"),
        "cut-short": FuzzInput().byte(2).pacing().pacing(chunk=100, gap=2, unplug=True, unplug_after=1)
                           .string(HIS[0] + b"\r\n").rest(b"5000\r\n" + TIFF),
    }
    s["fuzz_private_profile"] = {
        "replace": FuzzInput().string(j("接続設定")).string(b"SMTP").string(b"mail.example.jp").rest(SETTINGS_FILE),
        "new-key": FuzzInput().string(j("その他の設定")).string(j("回線種別")).string(b"1").rest(SETTINGS_FILE),
        "new-section": FuzzInput().string(j("メール設定")).string(b"x").string(b"y").rest(b"[a]\nk=v"),
        "utf8": FuzzInput().string(j("メール設定")).string(j("送信元名前")).string(j("鈴木")).rest(UTF8_FILE),
    }
    merge = FuzzInput()
    for k in range(44):
        merge.string(VALUES[k] if k % 5 else b"  padded  ")
    s["fuzz_settings_merge"] = {"into-file": merge.rest(SETTINGS_FILE)}
    s["fuzz_firmware_file"] = {
        "check": FuzzInput().boolean(False).rest(SREC),
        "transfer": FuzzInput().boolean(True).rest(SREC + b"S1130000FFFF\r\n"),
        "no-s0": FuzzInput().boolean(False).rest(SREC[SREC.index(b"\n") + 1:]),
        # Lines after the S9 record are only counted; an S5 count must agree.
        "trailer": FuzzInput().boolean(True).rest(SREC + b"; built by an older tool\r\n\x1a"),
        "count": FuzzInput().boolean(True).rest(b"S00F000068656C6C6F202020202000003C\r\n"
                                                b"S1130000285F245F2212226A000424290008237C2A\r\n"
                                                b"S5030001FB\r\nS9030000FC\r\n"),
    }
    header = bytes(c ^ 0xC6 for c in b"OvraSystemLog")
    s["fuzz_system_log"] = {
        "decode": FuzzInput().byte(0).boolean(False).rest(header + bytes(c ^ 0xC6 for c in log)),
        "not-a-log": FuzzInput().byte(0).boolean(False).rest(b"OvraSystemLog" + log),
        "save": FuzzInput().byte(1).pacing(chunk=50, gap=1).rest(log + b"x" * 260 + b"\r\n" + b"a\x00b\r\n"),
        "gone": FuzzInput().byte(1).pacing(unplug=True, unplug_after=2).rest(log + b"unfinished"),
    }
    # The values file is read whole, as the bytes of the file.
    s["fuzz_device_values"] = {
        "utf8.csv": FuzzInput().rest(j("serial,その他の設定/FAX-ID\r\nSN-1,\"03, \"\"x\"\"\"\r\n").decode("cp932").encode()),
        "cp932.csv": FuzzInput().rest(j("port,その他の設定/FAX-ID\nCOM3,\"1\n2\"\n")),
    }
    return s


def main():
    for target, files in seeds().items():
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, seed in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(seed.bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
