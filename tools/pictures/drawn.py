"""Our own drawings: the logo, the backgrounds and brushes, the tick and the other few pictures
the icon set has no fit for. Each takes the size and the table's arguments and returns an RGBA
image; they are drawn four times larger and reduced, for smooth edges."""
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONTS = "/usr/share/fonts/truetype/dejavu/"
NAME = "Kestrune"
SUBTITLE = "Sistema de Nómina"


def rgb(text):
    v = int(text.lstrip("#"), 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def font(name, size):
    return ImageFont.truetype(FONTS + name, size)


def supersampled(w, h, paint, scale=4):
    big = Image.new("RGBA", (w * scale, h * scale), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), scale, big)
    return big.resize((w, h), Image.LANCZOS)


def gradient(w, h, args):
    """A vertical gradient from the first colour (top) to the second (bottom)."""
    top, bottom = rgb(args[0]), rgb(args[1])
    im = Image.new("RGBA", (w, h))
    for y in range(h):
        c = mix(top, bottom, y / max(h - 1, 1))
        for x in range(w):
            im.putpixel((x, y), c + (255,))
    return im


def weave(w, h, args):
    """A quiet lattice: fine diagonal threads a shade darker than the ground."""
    ground, thread = rgb(args[0]), rgb(args[1])
    im = Image.new("RGBA", (w, h), ground + (255,))
    for y in range(h):
        for x in range(w):
            d1, d2 = (x + y) % 8, (x - y) % 8
            if d1 == 0 or d2 == 0:
                im.putpixel((x, y), mix(ground, thread, 0.55 if d1 == d2 else 0.35) + (255,))
    return im


def grain(w, h, args):
    """A plain ground with a faint cross-hatch: the frame's background tile."""
    ground, fleck = rgb(args[0]), rgb(args[1])
    im = Image.new("RGBA", (w, h), ground + (255,))
    for y in range(h):
        for x in range(w):
            if (x * 7 + y * 3) % 16 == 0 or (x * 3 + y * 11) % 16 == 5:
                im.putpixel((x, y), mix(ground, fleck, 0.5) + (255,))
    return im


def bricks(w, h, args):
    """Courses of bricks with light mortar, every other course offset by half a brick."""
    brick, mortar = rgb(args[0]), rgb(args[1])
    im = Image.new("RGBA", (w, h), brick + (255,))
    course = h // 2
    for y in range(h):
        for x in range(w):
            row = y // course
            joint = (x + (w // 2 if row % 2 else 0)) % w == 0
            if y % course == 0 or joint:
                im.putpixel((x, y), mortar + (255,))
            elif (x + y) % 5 == 0:
                im.putpixel((x, y), mix(brick, (0, 0, 0), 0.12) + (255,))
    return im


def cell(w, h, args):
    """An empty day cell: a flat grey square with a soft inner edge."""
    ground = rgb(args[0]) if args else (200, 200, 200)

    def paint(d, s, _):
        d.rectangle([0, 0, w * s - 1, h * s - 1], fill=ground + (255,))
        d.rectangle([s, s, w * s - s - 1, h * s - s - 1], outline=mix(ground, (255, 255, 255), 0.5) + (255,), width=s)
    return supersampled(w, h, paint)


def tick(w, h, args):
    """A green tick with a dark green outline."""
    fill, edge = (115, 210, 22), (78, 154, 6)

    def paint(d, s, _):
        pts = [(0.12, 0.55), (0.38, 0.82), (0.88, 0.2)]
        line = [(x * w * s, y * h * s) for x, y in pts]
        d.line(line, fill=edge + (255,), width=int(0.26 * w * s), joint="curve")
        d.line(line, fill=fill + (255,), width=int(0.15 * w * s), joint="curve")
    return supersampled(w, h, paint)


def logo(w, h, args):
    """The product's name set in type on a quiet plaque with rounded corners and a soft shadow;
    the corners and the shadow's edge see-through (the logo is drawn alpha-blended)."""
    top, bottom, ink = rgb(args[0]), rgb(args[1]), rgb(args[2])
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shadow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).rounded_rectangle([4, 5, w - 1, h - 1], radius=h // 8, fill=(0, 0, 0, 70))
    im.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(2)))
    plaque = gradient(w - 4, h - 5, [args[0], args[1]])
    mask = supersampled(w - 4, h - 5, lambda d, s, _: d.rounded_rectangle(
        [0, 0, (w - 4) * s - 1, (h - 5) * s - 1], radius=h // 8 * s, fill=(255, 255, 255, 255))).getchannel("A")
    plaque.putalpha(mask)
    im.alpha_composite(plaque)
    d = ImageDraw.Draw(im)
    cw = w - 4
    big = font("DejaVuSerif-Bold.ttf", max(10, h * 30 // 120))
    small = font("DejaVuSans.ttf", max(8, h * 12 // 120))
    tw = d.textlength(NAME, font=big)
    y = h * 26 // 120
    d.text(((cw - tw) / 2 + 1, y + 1), NAME, font=big, fill=mix(top, (255, 255, 255), 0.6) + (255,))
    d.text(((cw - tw) / 2, y), NAME, font=big, fill=ink + (255,))
    rule_y = y + big.size + h * 8 // 120
    d.line([(cw * 0.2, rule_y), (cw * 0.8, rule_y)], fill=mix(bottom, ink, 0.5) + (255,), width=1)
    sw = d.textlength(SUBTITLE, font=small)
    d.text(((cw - sw) / 2, rule_y + h * 6 // 120), SUBTITLE, font=small, fill=mix(ink, bottom, 0.25) + (255,))
    return im


def monogram(w, h, args):
    """The program's mark: the name's initial in type on a rounded tile."""
    tile, ink = rgb(args[0]), rgb(args[1])

    def paint(d, s, _):
        r = max(2, w * s // 6)
        d.rounded_rectangle([s, s, w * s - s - 1, h * s - s - 1], radius=r, fill=tile + (255,),
                            outline=mix(tile, (0, 0, 0), 0.35) + (255,), width=max(s, w * s // 24))
        f = font("DejaVuSerif-Bold.ttf", int(h * s * 0.72))
        box = d.textbbox((0, 0), "K", font=f)
        tw, th = box[2] - box[0], box[3] - box[1]
        d.text(((w * s - tw) / 2 - box[0], (h * s - th) / 2 - box[1]), "K", font=f, fill=ink + (255,))
    return supersampled(w, h, paint)


def about(w, h, args):
    """The about box's picture: the mark beside the name, on the box's own ground."""
    ground, ink = rgb(args[0]), rgb(args[1])
    im = Image.new("RGBA", (w, h), ground + (255,))
    mark = monogram(h * 5 // 8, h * 5 // 8, ["3465A4", "FFFFFF"])
    im.alpha_composite(mark, ((w - mark.width) // 2, 2))
    d = ImageDraw.Draw(im)
    f = font("DejaVuSerif-Bold.ttf", max(8, h // 5))
    tw = d.textlength(NAME, font=f)
    d.text(((w - tw) / 2, h - f.size - 3), NAME, font=f, fill=ink + (255,))
    return im


def check4(w, h, args):
    """The resource tracker's check pattern, as 16-colour palette indices (rows top-down): silver
    and grey on the even rows, white and silver on the odd ones."""
    return [[(7 if x % 2 == 0 else 8) if y % 2 == 0 else (15 if x % 2 == 0 else 7) for x in range(w)]
            for y in range(h)]


def dropdown(image):
    """A small down-pointing triangle at the right: the button opens a menu."""
    w, h = image.size
    d = ImageDraw.Draw(image)
    cx, cy = w - 4, h // 2
    d.polygon([(cx - 3, cy - 1), (cx + 3, cy - 1), (cx, cy + 2)], fill=(46, 52, 54, 255))
    return image


DRAWINGS = {"gradient": gradient, "weave": weave, "grain": grain, "bricks": bricks, "cell": cell, "tick": tick,
            "logo": logo, "monogram": monogram, "about": about}
