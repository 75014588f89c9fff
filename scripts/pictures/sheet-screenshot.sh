#!/usr/bin/env bash
# Takes the pictures of the calculation sheet: the page of the first column of
# samples/schedule.csv (docs/sheet.png), its section sketch and N–M diagram (docs/sheet-diagram.png)
# and the summary page with a title block (docs/sheet-summary.png), drawn by headless Chromium.
# Usage: scripts/pictures/sheet-screenshot.sh [path/to/korvane-batch]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build/release/batch/korvane-batch}
[[ -x $tool ]] || { echo "sheet-screenshot: no executable at $tool (build it first)" >&2; exit 2; }
source "$root/scripts/lib/packages.sh"
korvane_ensure_packages chromium python3 fonts-wqy-microhei

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# From the root, so that the sheet names the schedule as samples/schedule.csv.
(cd "$root" && "$tool" --sheet "$work/sheet.html" --title "框架柱纵向钢筋计算" \
    --project "示例工程 1 号楼" samples/schedule.csv > /dev/null) || [[ $? -eq 1 ]]

source "$root/scripts/lib/chromium.sh"
chromium_command "$work/profile"

# Where the first section, its row of drawings and the summary page lie, in CSS pixels at the width of an A4 page:
# measured by a copy of the sheet with a script added, which the sheet itself never has, with the
# summary and the first section laid out before the browser would have (it lays out what is on
# the screen a frame after the page is read).
python3 "$root/scripts/lib/with-script.py" "$work/sheet.html" "$work/measure.html" \
    "const s = document.querySelector('section.col'), d = s.querySelector('.two');
     for (const e of [s, ...document.querySelectorAll('.part')]) e.style.contentVisibility = 'visible';
     const r = e => { const b = e.getBoundingClientRect(); return [b.left, b.top + scrollY, b.width, b.height]; };
     const h = r(document.querySelector('header')), t = r(document.querySelector('table.summary'));
     h[3] = t[1] + t[3] - h[1];
     document.body.dataset.at = r(s).concat(r(d), h).join(' ');"
read -r -a at < <("${browser[@]}" --window-size=794,1123 --dump-dom "file://$work/measure.html" \
    2>/dev/null | grep -o 'data-at="[^"]*"' | tr -d 'a-z="-')

scale=1.5
height=$(awk -v t="${at[1]}" -v h="${at[3]}" 'BEGIN { print int(t + h + 40) }')
"${browser[@]}" --force-device-scale-factor=$scale --window-size=794,"$height" \
    --screenshot="$work/full.png" "file://$work/sheet.html" 2>/dev/null

# Crops as PNG: the page with a margin, the drawings with their headings, and the summary page.
python3 - "$work/full.png" "$scale" "${at[@]}" "$root/docs" <<'EOF'
import struct, sys, zlib

path, scale = sys.argv[1], float(sys.argv[2])
left, top, width, height, dl, dt, dw, dh, sl, st, sw, sh = map(float, sys.argv[3:15])
docs = sys.argv[15]

def read(path):
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", chunk[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2,
                    a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else
                    b if abs(p - b) <= abs(p - c) else c][f]
            line[x] = (line[x] + pred) & 255
        rows.append(bytes(v for i in range(0, stride, channels) for v in line[i:i + 3]))
        prev = line
    return rows

def write(path, rows, x0, y0, x1, y1):
    body = b"".join(b"\0" + r[x0 * 3:x1 * 3] for r in rows[y0:y1])
    chunk = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", x1 - x0, y1 - y0, 8, 2, 0, 0, 0))
    open(path, "wb").write(png + chunk(b"IDAT", zlib.compress(body, 9)) + chunk(b"IEND", b""))

rows = read(path)
px = lambda v: int(round(v * scale))
margin = 12
write(f"{docs}/sheet.png", rows, px(left - margin), px(top - margin), px(left + width + margin),
      px(top + height + margin))
write(f"{docs}/sheet-diagram.png", rows, px(dl - margin), px(dt - margin), px(dl + dw + margin),
      px(dt + dh + margin))
write(f"{docs}/sheet-summary.png", rows, px(sl - margin), px(max(st - margin, 0)),
      px(sl + sw + margin), px(st + sh + margin))
EOF
echo "sheet-screenshot: wrote docs/sheet.png, docs/sheet-diagram.png and docs/sheet-summary.png"
