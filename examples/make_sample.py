#!/usr/bin/env python3
"""Writes village.svg: a clip-art village in the hills, our own design, a few hundred objects
in groups (houses, trees, flowers, fence, clouds), with solid fills, gradients and outlines."""
import math
import random

random.seed(7)
W, H = 800, 560
out = []


def add(s):
    out.append(s)


add(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}pt" height="{H}pt" viewBox="0 0 {W} {H}">')
add('<defs>')
add('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#2d6cdf"/><stop offset="1" stop-color="#bfe3ff"/></linearGradient>')
add('<linearGradient id="water" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4aa3d8"/><stop offset="1" stop-color="#1c5f8f"/></linearGradient>')
add('</defs>')
add(f'<rect id="sky-back" x="0" y="0" width="{W}" height="{H}" fill="url(#sky)" stroke="none"/>')

# Sun with rays.
add('<g id="sun">')
cx, cy = 650, 95
for i in range(16):
    a = i * math.pi / 8
    x1, y1 = cx + 48 * math.cos(a), cy + 48 * math.sin(a)
    x2, y2 = cx + 72 * math.cos(a), cy + 72 * math.sin(a)
    add(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#ffb000" stroke-width="4"/>')
add(f'<circle cx="{cx}" cy="{cy}" r="40" fill="#ffd23f" stroke="#f29e00" stroke-width="2"/>')
add('</g>')

# Clouds.
for c in range(4):
    x, y = 80 + c * 150 + random.randint(-20, 20), 60 + random.randint(0, 60)
    add(f'<g id="cloud{c + 1}">')
    for k in range(5):
        add(f'<ellipse cx="{x + k * 18}" cy="{y + (8 if k % 2 else 0)}" rx="22" ry="15" fill="#ffffff" stroke="#dde7f2"/>')
    add('</g>')

# Hills.
hills = [("#7cc36b", 300, 0.9), ("#5aa852", 340, 1.3), ("#3f8f45", 380, 1.8)]
for n, (color, base, f) in enumerate(hills):
    pts = [f"0,{H}"]
    for x in range(0, W + 1, 20):
        pts.append(f"{x},{base + 30 * math.sin(x / 120 * f + n):.1f}")
    pts.append(f"{W},{H}")
    add(f'<polygon id="hill{n + 1}" points="{" ".join(pts)}" fill="{color}" stroke="#2f6d33" stroke-width="1"/>')

# Lake.
add(f'<ellipse id="lake" cx="620" cy="470" rx="140" ry="40" fill="url(#water)" stroke="#17507a" stroke-width="2"/>')
for i in range(8):
    x = 530 + i * 24
    add(f'<path d="M{x},{462 + (i % 3) * 8} q6,-4 12,0" fill="none" stroke="#d6f0ff" stroke-width="1.5"/>')

# Houses.
roofs = ["#c0392b", "#8e44ad", "#d35400", "#7f4f24", "#c0392b", "#2c3e50"]
walls = ["#f5deb3", "#fdf2e9", "#f9e79f", "#e8daef", "#fadbd8", "#d6eaf8"]
for h in range(6):
    x, y = 60 + h * 115, 330 + (h % 2) * 25
    add(f'<g id="house{h + 1}">')
    add(f'<rect x="{x}" y="{y}" width="80" height="60" fill="{walls[h]}" stroke="#5d4037" stroke-width="1.5"/>')
    add(f'<polygon points="{x - 8},{y} {x + 40},{y - 38} {x + 88},{y}" fill="{roofs[h]}" stroke="#4e342e" stroke-width="1.5"/>')
    add(f'<rect x="{x + 55}" y="{y - 32}" width="10" height="18" fill="#8d6e63" stroke="#4e342e"/>')
    add(f'<rect x="{x + 32}" y="{y + 28}" width="16" height="32" fill="#795548" stroke="#3e2723"/>')
    add(f'<circle cx="{x + 45}" cy="{y + 45}" r="1.5" fill="#ffd54f"/>')
    for wx in (x + 8, x + 56):
        add(f'<rect x="{wx}" y="{y + 12}" width="16" height="14" fill="#fff59d" stroke="#5d4037"/>')
        add(f'<line x1="{wx + 8}" y1="{y + 12}" x2="{wx + 8}" y2="{y + 26}" stroke="#5d4037"/>')
        add(f'<line x1="{wx}" y1="{y + 19}" x2="{wx + 16}" y2="{y + 19}" stroke="#5d4037"/>')
    add('</g>')

# Trees.
greens = ["#2e7d32", "#388e3c", "#1b5e20", "#43a047"]
for t in range(14):
    x = 30 + t * 55 + random.randint(-10, 10)
    y = 420 + random.randint(0, 50)
    g = greens[t % len(greens)]
    add(f'<g id="tree{t + 1}">')
    add(f'<rect x="{x - 4}" y="{y}" width="8" height="26" fill="#6d4c41" stroke="#3e2723"/>')
    if t % 2:
        add(f'<polygon points="{x - 22},{y + 4} {x},{y - 40} {x + 22},{y + 4}" fill="{g}" stroke="#0d3d12"/>')
        add(f'<polygon points="{x - 17},{y - 16} {x},{y - 52} {x + 17},{y - 16}" fill="{g}" stroke="#0d3d12"/>')
    else:
        add(f'<circle cx="{x}" cy="{y - 14}" r="20" fill="{g}" stroke="#0d3d12"/>')
        for a in range(3):
            add(f'<circle cx="{x - 8 + a * 8}" cy="{y - 18 + (a % 2) * 8}" r="3" fill="#e53935" stroke="#8e0000"/>')
    add('</g>')

# Fence.
add('<g id="fence">')
add('<rect x="20" y="505" width="420" height="5" fill="#a1887f" stroke="#5d4037"/>')
add('<rect x="20" y="522" width="420" height="5" fill="#a1887f" stroke="#5d4037"/>')
for i in range(22):
    x = 22 + i * 19
    add(f'<polygon points="{x},{540} {x},{500} {x + 5},{494} {x + 10},{500} {x + 10},{540}" fill="#d7ccc8" stroke="#5d4037"/>')
add('</g>')

# Flowers.
petals = ["#ff5252", "#ffeb3b", "#e040fb", "#ffffff", "#40c4ff", "#ff9100"]
for f in range(24):
    x = 470 + (f % 12) * 26 + random.randint(-6, 6)
    y = 520 + (f // 12) * 22 + random.randint(-4, 4)
    c = petals[f % len(petals)]
    add(f'<g id="flower{f + 1}">')
    add(f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y + 16}" stroke="#2e7d32" stroke-width="2"/>')
    for k in range(5):
        a = k * 2 * math.pi / 5
        add(f'<circle cx="{x + 5 * math.cos(a):.1f}" cy="{y + 5 * math.sin(a):.1f}" r="3.5" fill="{c}" stroke="#6d4c41" stroke-width="0.5"/>')
    add(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#ffc107" stroke="#6d4c41" stroke-width="0.5"/>')
    add('</g>')

# Birds.
for b in range(6):
    x, y = 200 + b * 40 + random.randint(-10, 10), 150 + random.randint(-20, 20)
    add(f'<path d="M{x},{y} q6,-7 12,0 q6,-7 12,0" fill="none" stroke="#263238" stroke-width="1.5"/>')

add('</svg>')
open("village.svg", "w").write("\n".join(out) + "\n")
print(sum(1 for s in out if s.startswith("<") and not s.startswith(("<g", "</g", "<svg", "</svg", "<defs", "</defs", "<linear"))), "objects")
