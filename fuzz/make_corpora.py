#!/usr/bin/env python3
"""Makes the fuzz targets' seed corpora from the game's own pack: its files, sorted by the
parser that reads them, plus small variants that reach the branches the shipped files do
not (other PNG colour types, other WAV encodings, a damaged pack)."""
import argparse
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
            write(os.path.join(a.out, "input_script"), n, f.read()[:4096])

    write(a.out, "stamp", b"")


if __name__ == "__main__":
    main()
