"""The four device layouts the game ships media for, and where each set's files live."""
import os

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))


class Layout:
    def __init__(self, name, folder, profile, scale, width, height):
        self.name = name
        self.folder = folder          # relative to the repository root
        self.profile = profile
        self.s = scale
        self.w = width
        self.h = height

    @property
    def path(self):
        # KELVARO_MEDIA_ROOT lets the reproducibility check generate into a scratch tree.
        return os.path.join(os.environ.get('KELVARO_MEDIA_ROOT', REPO), self.folder)

    @property
    def config_text(self):
        return '%d %d %d %d' % (self.profile, self.s, self.w, self.h)

    # Screen-dependent positions the game uses, mirrored here so the pictures leave them calm.
    @property
    def wide_text(self):
        """Menus, options and credits start at 80*s on the 600- and 272-high screens."""
        return self.h in (600, 272)

    @property
    def menu_x(self):
        return (80 if self.wide_text else 40) * self.s

    @property
    def yes_x(self):
        x = 72 * self.s
        if self.h == 600:
            x = 155 * self.s
        if self.h == 272:
            x = 190 * self.s
        if self.w == 320:
            x = 114 * self.s
        if self.h == 220:
            x = 82 * self.s
        return x

    @property
    def end_right(self):
        r = 224 * self.s
        if self.h == 600:
            r = 800 - 16 * self.s
        if self.w == 320:
            r = 320 - 13 * self.s
        if self.h == 220:
            r = 164
        return r

    @property
    def board_origin(self):
        return (60, 60) if self.h == 600 else (0, 0)

    def __repr__(self):
        return 'Layout(%s)' % self.name


LAYOUTS = [
    Layout('desktop', 'media', 4, 2, 800, 600),
    Layout('console', 'media-sets/console', 3, 1, 320, 240),
    Layout('portrait', 'media-sets/portrait', 1, 1, 240, 320),
    Layout('wide', 'media-sets/wide', 5, 1, 480, 272),
]


def by_name(name):
    for lay in LAYOUTS:
        if lay.name == name:
            return lay
    raise KeyError(name)
