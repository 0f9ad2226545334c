#!/usr/bin/env python3
"""Makes the fuzz targets' seed corpora from the game's own pack: its files, sorted by the
parser that reads them, plus small variants that reach the branches the shipped files do
not (other PNG colour types, other WAV encodings, a damaged pack)."""
import argparse
import base64
import os
import re
import shutil
import struct
import subprocess
import tempfile
import zlib


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def wav(fmt_tag, channels, rate, bits, frames, extra_fmt=b"", block=None):
    block = block or max(1, channels * bits // 8)
    data = bytes((i * 37) & 0xFF for i in range(frames * block))
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * block, block, bits) + extra_fmt
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def pack(entries):
    directory = b""
    offset = 4 + 272 * len(entries)
    blobs = b""
    for name, data in entries:
        raw = name.encode("latin-1")[:255]
        directory += bytes([len(raw)]) + raw.ljust(255, b"\0") + struct.pack("<QQ", offset, len(data))
        offset += len(data)
        blobs += data
    return zlib.compress(struct.pack("<I", len(entries)) + directory + blobs, 9)


def fnv1a64(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def ghost(level, level_hash, poses):
    """A ghost file: the header, then each field of every pose in turn (positions as the
    change from the pose before), packed with zlib."""
    columns = [(4, 0, True), (4, 1, True), (2, 2, False), (2, 3, False), (2, 4, False), (1, 5, False), (2, 6, False)]
    raw = b""
    for size, field, delta in columns:
        before = 0
        for p in poses:
            v = p[field] - before if delta else p[field]
            raw += (v & ((1 << (8 * size)) - 1)).to_bytes(size, "little")
            before = p[field]
    return (b"GHOST\r\n\x1a" + struct.pack("<IIQI", 1, level & 0xFFFFFFFF, level_hash, len(poses)) +
            zlib.compress(raw, 9))


def utf16(text, big_endian=False):
    return (b"\xfe\xff" + text.encode("utf-16-be")) if big_endian else (b"\xff\xfe" + text.encode("utf-16-le"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pack", required=True)
    ap.add_argument("--scdpack", required=True)
    ap.add_argument("--replays", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    shutil.rmtree(a.out, ignore_errors=True)
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([a.scdpack, "extract", a.pack, tmp], check=True, stdout=subprocess.DEVNULL)
        files = {n: open(os.path.join(tmp, n), "rb").read() for n in sorted(os.listdir(tmp))}

        texts = {n: d for n, d in files.items() if re.search(r"\.(seq|dec)$", n, re.I)}
        for n, d in texts.items():
            write(os.path.join(a.out, "sequence"), n, d)
        levels = {n: d for n, d in files.items() if re.match(r"Level\d+$", n)}
        for n, d in levels.items():
            write(os.path.join(a.out, "level"), n, d)
            write(os.path.join(a.out, "edit_level"), n, d)
        for n, d in files.items():
            if n.lower().endswith(".wav"):
                # The first part of each sound is enough to reach every branch of the decoder.
                body = d[:4096]
                write(os.path.join(a.out, "wav"), n, body)
        for n, d in files.items():
            if re.search(r"\.(xm|it|mod|s3m)$", n, re.I):
                # The header, the patterns and the first instrument: the rest is sample data.
                write(os.path.join(a.out, "module"), n, d[:16384])
        for name, w in [("u8_mono_11k", wav(1, 1, 11025, 8, 64)), ("s16_stereo_48k", wav(1, 2, 48000, 16, 64)),
                        ("s24_mono", wav(1, 1, 22050, 24, 32)), ("f32_stereo", wav(3, 2, 44100, 32, 32)),
                        ("f64_mono", wav(3, 1, 8000, 64, 16)), ("alaw", wav(6, 1, 8000, 8, 64)),
                        ("mulaw", wav(7, 2, 8000, 8, 64)),
                        ("ima_adpcm", wav(0x11, 1, 22050, 4, 2, struct.pack("<HH", 2, 505), block=256)),
                        ("ms_adpcm", wav(2, 1, 22050, 4, 2, struct.pack("<HHH", 32, 500, 7) +
                                         struct.pack("<14h", 256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232),
                                         block=256)),
                        ("extensible", wav(0xFFFE, 2, 44100, 16, 32, struct.pack("<HHI", 22, 16, 3) +
                                           struct.pack("<H", 1) + bytes(14)))]:
            write(os.path.join(a.out, "wav"), name + ".wav", w)

        atl = files["MegaTex.atl"]
        # The atlas target reads the texture's size from the first eight bytes.
        write(os.path.join(a.out, "atlas_index"), "MegaTex.atl", struct.pack("<II", 1024, 1024) + atl)
        write(os.path.join(a.out, "atlas_index"), "first_entries.atl",
              struct.pack("<II", 256, 256) + struct.pack("<I", 8) + atl[4:4 + 62 * 8])

        png_dir = os.path.join(a.out, "png")
        write(png_dir, "MegaTex.png", files["MegaTex.png"])
        src = os.path.join(tmp, "MegaTex.png")
        if shutil.which("convert"):
            for name, opts in [("rgba", []), ("gray_alpha", ["-colorspace", "Gray"]),
                               ("palette", ["-type", "Palette", "PNG8:"]), ("rgb", ["-alpha", "off"]),
                               ("interlaced", ["-interlace", "PNG"]), ("deep", ["-depth", "16"])]:
                out = os.path.join(png_dir, name + ".png")
                prefix = opts[-1] if opts and opts[-1].endswith(":") else ""
                args = [o for o in opts if not o.endswith(":")]
                subprocess.run(["convert", src, "-crop", "24x16+0+0", "+repage"] + args + [prefix + out],
                               check=True)

        # Found by the fuzzer: a side chunk whose length field claims far more than the file.
        ihdr = b"IHDR" + struct.pack(">IIBBBBB", 24, 16, 8, 6, 0, 0, 0)
        big_chunk = (b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + ihdr +
                     struct.pack(">I", zlib.crc32(ihdr)) + struct.pack(">I", 0x6D6A2A00) + b"tEXt" + b"x" * 16)
        write(png_dir, "oversized_chunk.png", big_chunk)

        small = [(n, files[n]) for n in list(texts)[:3] + list(levels)[:1]]
        write(os.path.join(a.out, "pack"), "small.scd", pack(small))
        write(os.path.join(a.out, "pack"), "empty_directory.scd", pack([]))

        values = set()
        for d in list(texts.values()) + list(levels.values()):
            for line in d.split(b"\n"):
                if b"=" in line:
                    values.add(line.split(b"=", 1)[1].strip(b"\r"))
        for i, v in enumerate(sorted(values)):
            write(os.path.join(a.out, "values"), "value%03d" % i, v)

        write(os.path.join(a.out, "settings"), "Settings.ini",
              b"[Window]\r\nLeft=100\r\nTop=80\r\nWidth=1280\r\nHeight=960\r\n\r\n"
              b"[Game]\r\nShowIntro=0\r\nLastLevel=3\r\nShowDebugInfo=0\r\n")

    for n in sorted(os.listdir(a.replays)):
        with open(os.path.join(a.replays, n), "rb") as f:
            head = f.read()[:4096]
            write(os.path.join(a.out, "input_script"), n, head)
            write(os.path.join(a.out, "script_header"), n, head[:1024])
    for name, text in [("proof", "# Grimhollow play test\n# Seed=5\n# ShowIntro=0\n# LastLevel=2\n# Level=9\n"
                                 "# Spawn=208,351\n3 right\n1 jump\n"),
                       ("largest", "# Seed=4294967295\r\n# Level=2147483647\r\n# Spawn=16777216,0\r\n1 -\r\n"),
                       ("spaced", "\xef\xbb\xbf  #  level = 3 \r# spawn = 0 , 7\r# showintro=1\r2 - mouse 1 2\r"),
                       ("bad_spawn", "# Level=1\n# Spawn=-1,16777217\n1 -\n")]:
        write(os.path.join(a.out, "script_header"), name, text.encode("latin-1"))

    walk = [(48 + 2 * i, 127 - i % 30, 1 + i % 6, 0, 0, 1 if i < 60 else -1, -123) for i in range(120)]
    walk[70] = (walk[70][0], walk[70][1], 1, 0, 3, 1, 0)
    walk[90] = (walk[90][0], walk[90][1], 2, 4, 0, -1, 900)
    ghosts = {"walk.ghost": ghost(1, fnv1a64(levels.get("Level1", b"")), walk),
              "edges.ghost": ghost(7, 1, [(-16777216, 16777216, 0, 0, 0, -1, -32768), (16777216, -16777216, 32767, 0, 0, 1, 32767)]),
              "far.ghost": ghost(1, 2, [(-2 ** 31, -2 ** 31, 1, 0, 0, 1, 0)]),
              "one.ghost": ghost(2147483647, 0, [(0, 0, 0, 0, 0, 1, 0)])}
    for n, d in ghosts.items():
        write(os.path.join(a.out, "ghost"), n, d)

    for n, d in [("Times.ini", b"[Times]\r\nFormat=1\r\n\r\n[Best]\r\nLevel1=1082\r\nLevel12=7\r\n"
                                b"Level1000000000=12\r\nLevel2147483647=13\r\nGame=54532\r\nGameLevels=8\r\n\r\n"),
                 ("damaged.ini", b"[Times]\r\nFormat=1\r\n[Best]\r\nLevel0=5\r\nLevelX=5\r\nLevel2=fast\r\n"
                                 b"Level2147483648=5\r\nGame=90\r\n\x1b[2J=\x07\r\n"),
                 ("utf16.ini", utf16("[Times]\r\nFormat=1\r\n[Best]\r\nLevel3=$40\r\n")),
                 ("foreign.ini", b"[Window]\r\nLeft=3\r\n")]:
        write(os.path.join(a.out, "times"), n, d)

    for n, d in [("defaults.ini", b"[Keys]\r\nLeft=A, Left\r\nRight=D, Right\r\nJump=W, Space, Up\r\nDown=S, Down\r\n"
                                  b"Fire=Mouse Left\r\nReload=R, Mouse Right\r\nPause=Escape, F1\r\nMenu=Q\r\n"
                                  b"Language=L\r\nSound=M\r\nScreenshot=PrintScreen, F12\r\nFullScreen=Return\r\n"),
                 ("custom.ini", b"[Game]\r\nLastLevel=3\r\n[Keys]\r\njump=  space ,Keypad 0\r\nLeft=K\r\nRight=k\r\n"
                                b"Fire=Q\r\nReload=,,R,,,,Mouse Middle,,\r\n"),
                 ("clash.ini", b"[Keys]\r\nJump=A\r\nDown=Left\r\nPause=Foo, Escape\r\nSound=A, B, C, E\r\n"),
                 ("utf16.ini", utf16("[Keys]\r\nJump=Space\r\nLeft=Left Shift\r\n", True))]:
        write(os.path.join(a.out, "keys"), n, d)

    seq_names = [n for n in texts if n.lower().endswith(".seq")][:2]
    dec_names = [n for n in texts if n.lower().endswith(".dec")][:2]
    level1 = levels.get("Level1", b"#\r\nWidth=1\r\nHeight=1\r\n")
    listings = {
        "mod": [("Level1", level1), ("Level9", level1), (seq_names[0].lower(), texts[seq_names[0]]),
                (dec_names[0], texts[dec_names[0]]), ("Jump.wav", wav(1, 1, 22050, 16, 32)),
                ("Help.en.txt", b"\xef\xbb\xbfhelp\r\n")],
        "ignored": [("MegaTex.png", b"x"), ("Level5.txt", b"x"), ("notes.md", b"x"), ("Level2.proof", b"10 right"),
                    ("Level1.12345.tmp", b"#")],
        "twins": [("Level2", b"#\r\nWidth=1\r\nHeight=1"), ("LEVEL2", b"#"), ("level2", b"#")],
        "refused": [("Level1", b"#\r\nWidth=5000\r\nHeight=2\r\n"), ("Bad.wav", b"RIFF\x10\0\0\0WAVEfmt \x04\0\0\0"),
                    ("\x1b[2JBell.wav", b"not a sound"), ("Odd\x07.png", b"x"),
                    ("Level1\x0a.dec", utf16("Count=2\r\n"))],
    }
    for n, files in listings.items():
        write(os.path.join(a.out, "mod_folder"), n, b"\0".join(name.encode("latin-1") + b"\0" + data for name, data in files))

    level9 = b"#####\r\n#@.x#\r\n#####\r\nWidth=5\r\nHeight=3\r\n"
    proof = b"# Grimhollow play test\n# Seed=1\n# Level=9\n# Spawn=48,63\n20 right\n"
    info = ("Title=Three cells\nAuthor=fuzz\nDescription=a seed\nVersion=1\nLevelHash=%016x\n" %
            fnv1a64(level9)).encode()
    shared = pack([("Info.txt", info), ("Level9", level9), ("Level9.proof", proof),
                   ("Level9.ghost", ghost(9, fnv1a64(level9), walk[:20])),
                   (dec_names[0], texts[dec_names[0]])])
    bare = pack([("Info.txt", info), ("Level9", level9)])
    write(os.path.join(a.out, "shared_level"), "three.grimlevel", shared)
    write(os.path.join(a.out, "shared_level"), "bare.grimlevel", bare)
    code = b"GH1:" + base64.urlsafe_b64encode(bare).rstrip(b"=")
    write(os.path.join(a.out, "shared_level"), "link.txt", b"play this: https://example.org/#level=" + code + b"\n")
    write(os.path.join(a.out, "shared_level"), "broken.txt", code[:20] + b"\n " + code[20:] + b" \n")

    write(a.out, "stamp", b"")


if __name__ == "__main__":
    main()
