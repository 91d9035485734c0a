#!/usr/bin/env python3
"""Expected results for the exact-decimal tests, computed with Python's exact rationals.

Reads one case a line from stdin, writes one answer a line to stdout:
  add|sub|mul|div|rem|cmp  m1 c1 m2 c2   ->  "m c" (cmp: -1, 0 or 1)
  str m c                                ->  the text in a culture whose separator is '.'
  parse text                             ->  "m c"
  dbl hexfloat                           ->  "m c": the double's exact value, cut after 100 places
  todec m c                              ->  "m scale" of the 128-bit decimal, or "overflow"
A value (m, c) stands for m / 10^c.
"""
import sys
from decimal import Decimal, ROUND_DOWN, getcontext
from fractions import Fraction
from math import trunc

getcontext().prec = 100000
DECIMAL_LIMIT = 2**96  # a 128-bit decimal's mantissa is below this


def value(m, c):
    return Fraction(m, 10**c)


def representation(fraction, places):
    scaled = fraction * 10**places
    assert scaled.denominator == 1, (fraction, places)
    return f"{scaled.numerator} {places}"


def trimmed_places(m, c):
    while c > 0 and m % 10 == 0:
        m //= 10
        c -= 1
    return c


def divide(x, y):
    q = x / y
    for k in range(101):
        if (q * 10**k).denominator == 1:
            return representation(q, k)
    return f"{trunc(q * 10**100)} 100"


def remainder(m1, c1, m2, c2):
    x, y = value(m1, c1), value(m2, c2)
    k = max(trimmed_places(m1, c1), trimmed_places(m2, c2))
    r = x - y * trunc(x / y)  # truncating division: the dividend's sign
    return representation(r, k)


def to_decimal(m, c):
    den = 10**c
    if abs(m) < DECIMAL_LIMIT and den < DECIMAL_LIMIT:
        q = Fraction(m, den)
        if q == 0:
            return "0 0"
        for scale in range(29):
            v = q * 10**scale
            if v.denominator == 1 and abs(v.numerator) < DECIMAL_LIMIT:
                return f"{v.numerator} {scale}"
        for scale in range(28, -1, -1):
            v = round(q * 10**scale)  # ties to even
            if abs(v) < DECIMAL_LIMIT:
                return f"{v} {scale}"
        return "overflow"
    s = trunc(Fraction(m * 10**28, den))
    if s == 0:
        return "0 0"
    for scale in range(28, -1, -1):
        if abs(s) < DECIMAL_LIMIT:
            return f"{s} {scale}"
        s = trunc(Fraction(s, 10))
    return "overflow"


def answer(words):
    op = words[0]
    if op in ("add", "sub", "mul", "div", "rem", "cmp"):
        m1, c1, m2, c2 = (int(w) for w in words[1:5])
        x, y = value(m1, c1), value(m2, c2)
        if op == "add":
            return representation(x + y, max(c1, c2))
        if op == "sub":
            return representation(x - y, max(c1, c2))
        if op == "mul":
            return representation(x * y, c1 + c2)
        if op == "div":
            return divide(x, y)
        if op == "rem":
            return remainder(m1, c1, m2, c2)
        return str((x > y) - (x < y))
    if op == "str":
        m, c = int(words[1]), int(words[2])
        return format(Decimal(m).scaleb(-c), "f")
    if op == "parse":
        sign, digits, exponent = Decimal(words[1]).as_tuple()
        m = int("".join(map(str, digits)) or "0") * (-1 if sign else 1)
        return f"{m} {-exponent}"
    if op == "dbl":
        exact = Decimal(float.fromhex(words[1]))
        if exact.as_tuple().exponent < -100:
            exact = exact.quantize(Decimal(1).scaleb(-100), rounding=ROUND_DOWN)
        sign, digits, exponent = exact.as_tuple()  # an exact double has no positive exponent
        m = int("".join(map(str, digits))) * (-1 if sign else 1)
        return f"{m} {-exponent}"
    if op == "todec":
        return to_decimal(int(words[1]), int(words[2]))
    raise ValueError(f"unknown case {op}")


def main():
    out = []
    for line in sys.stdin:
        words = line.split()
        if words:
            out.append(answer(words))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
