"""The texts the game prints, read from its own sources, so that mock screens can never show
other words than the game does: string tables (`const char* const name[] = {...};`) and single
strings (`const char* const name = ...;`), with adjacent literals joined and macros of literals
(`#define NAME "..."`) put in."""
import os
import re

from layouts import REPO

SCREENS = os.path.join(REPO, 'src', 'screens')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', "'": "'"}


def _unescape(body):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(1)), body)


def _source(file_name):
    with open(os.path.join(SCREENS, file_name), encoding='utf-8') as f:
        text = f.read()
    text = re.sub(r'//[^\n]*', '', text)
    macros = {}
    for name, value in re.findall(r'#define\s+(\w+)\s+((?:"(?:[^"\\]|\\.)*"\s*)+)', text):
        macros[name] = value
    for name, value in macros.items():
        text = re.sub(r'\b%s\b(?=\s*")' % name, value, text)
    return text


def _strings(expression):
    """The comma-separated C string expressions of an initialiser, adjacent literals joined."""
    items, current, depth = [], [], 0
    pos = 0
    while pos < len(expression):
        m = LITERAL.match(expression, pos)
        if m:
            current.append(_unescape(m.group(1)))
            pos = m.end()
            continue
        if expression[pos] == ',' and depth == 0:
            items.append(''.join(current))
            current = []
        pos += 1
    if current:
        items.append(''.join(current))
    return items


def table(file_name, name):
    """The strings of the table `name` in src/screens/file_name."""
    text = _source(file_name)
    m = re.search(r'\b%s\s*\[[^\]]*\]\s*=\s*\{(.*?)\};' % re.escape(name), text, re.S)
    if not m:
        raise KeyError('%s: no table %s' % (file_name, name))
    return _strings(m.group(1))


def string(file_name, name):
    text = _source(file_name)
    m = re.search(r'\b%s\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);' % re.escape(name), text, re.S)
    if not m:
        raise KeyError('%s: no string %s' % (file_name, name))
    return _strings(m.group(1))[0]
