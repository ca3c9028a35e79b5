#!/usr/bin/env python3
"""Renders pages of the tool in headless Chromium, to PDF and to PNG, and
checks what a reader sees: the page is self-contained, the browser logs no
console message, the PNG is not blank, every printed page holds content, and
the PDF's text (pdftotext) holds the title block, the margin and every
finding.

usage: browser_test.py CHROMIUM PDFTOTEXT WORK PAGE [--png-to FILE]
                       [--expect TEXT]...
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib


def chromium(browser, page, work, *args):
    profile = os.path.join(work, "profile")
    # Chromium's sandbox does not run as root; anyone else keeps it.
    sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
    cmd = [browser, "--headless", *sandbox, "--disable-gpu",
           "--no-first-run", "--no-default-browser-check",
           f"--user-data-dir={profile}", "--enable-logging=stderr", "--v=0",
           *args, "file://" + os.path.abspath(page)]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        sys.exit(f"chromium failed ({run.returncode}):\n{run.stderr}")
    # Console messages (script errors, SVG attribute errors, failed loads
    # that a page reports) are logged as CONSOLE lines.
    console = [line for line in run.stderr.splitlines() if ":CONSOLE" in line]
    if console:
        sys.exit("console messages:\n" + "\n".join(console))


def png_pixels(path):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color = header[0], header[1], header[2], header[3]
    if depth != 8 or color not in (2, 6):
        sys.exit(f"{path}: unexpected PNG format depth {depth} colour {color}")
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                cur[i] = (cur[i] + pred) & 255
        rows.append(bytes(cur))
        prev = cur
    return width, height, channels, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("chromium")
    parser.add_argument("pdftotext")
    parser.add_argument("work")
    parser.add_argument("page")
    parser.add_argument("--png-to")
    parser.add_argument("--expect", action="append", default=[])
    args = parser.parse_args()

    with open(args.page, encoding="utf-8") as f:
        html = f.read()
    for external in (r"<script", r"<link", r"<img", r" src=", r"url\((?!#)", r"@import",
                     r"href=\"(?!#|[^\"/:]+\.html\")"):
        if re.search(external, html):
            sys.exit(f"{args.page}: not self-contained ({external!r})")

    os.makedirs(args.work, exist_ok=True)
    name = os.path.splitext(os.path.basename(args.page))[0]
    pdf = os.path.join(args.work, name + ".pdf")
    png = os.path.join(args.work, name + ".png")
    for path in (pdf, png):
        if os.path.exists(path):
            os.remove(path)
    chromium(args.chromium, args.page, args.work, "--no-pdf-header-footer",
             f"--print-to-pdf={pdf}")
    chromium(args.chromium, args.page, args.work, "--hide-scrollbars",
             "--window-size=1000,1500", f"--screenshot={png}")

    width, height, channels, rows = png_pixels(png)
    dark = sum(1 for row in rows for i in range(0, len(row), channels)
               if row[i] + row[i + 1] + row[i + 2] < 3 * 128)
    share = dark / (width * height)
    if share < 0.005:
        sys.exit(f"{png}: blank ({share:.4%} dark pixels)")

    text = subprocess.run([args.pdftotext, "-layout", pdf, "-"], capture_output=True,
                          text=True, check=True).stdout
    # No page without content: a heading alone (the picture's, pushed off
    # its page) is an empty page to the reader.
    pages = text.rstrip("\f").split("\f")
    for number, page in enumerate(pages, 1):
        lines = [line for line in page.splitlines() if line.strip()]
        if len(lines) < 3:
            sys.exit(f"{pdf}: page {number} of {len(pages)} holds only {lines!r}")
    flat = " ".join(text.split())
    missing = [e for e in args.expect if " ".join(e.split()) not in flat]
    if missing:
        sys.exit(f"{pdf}: text lacks {missing!r}\n--- text ---\n{text[:4000]}")
    if args.png_to:
        shutil.copyfile(png, args.png_to)
    print(f"{args.page}: {width}x{height} PNG, {share:.2%} dark; PDF of {len(pages)} pages "
          f"holds {len(args.expect)} expected texts")


if __name__ == "__main__":
    main()
