"""Python's decimal module on bench_numbers' operands: division to 100 places truncated,
exact multiplication, parsing and printing. Run as `python3 numbers_peer.py OPERANDS_DIR`;
prints one line "<operation> <digits> <ns per operation>" each, and "digest <operation>
<digits> <hex>" of the division and multiplication results so that the peers can be checked
to agree."""

import decimal
import hashlib
import sys
import time
from decimal import ROUND_DOWN, Decimal
from pathlib import Path

PLACES = Decimal(1).scaleb(-100)


def operands(folder, name):
    return [line for line in (folder / f"{name}.txt").read_text().splitlines() if line]


def timed(op):
    """Nanoseconds per call: the best of five batches of at least 0.2 s each."""
    calls, start = 0, time.perf_counter_ns()
    while time.perf_counter_ns() - start < 200_000_000:
        op()
        calls += 1
    best = float("inf")
    for _ in range(5):
        t0 = time.perf_counter_ns()
        for _ in range(calls):
            op()
        best = min(best, (time.perf_counter_ns() - t0) / calls)
    return best


def digest(text):
    return hashlib.sha256(text.encode("ascii")).hexdigest()[:16]


def context(prec):
    return decimal.Context(prec=prec, rounding=ROUND_DOWN, Emax=decimal.MAX_EMAX,
                           Emin=decimal.MIN_EMIN)


def main():
    folder = Path(sys.argv[1])
    for digits in (100, 10000):
        x, y = (Decimal(t) for t in operands(folder, f"divide_{digits}"))
        # Enough digits for the whole part and 100 places, cut off (not rounded) twice.
        ctx = context(max(1, x.adjusted() - y.adjusted() + 2) + 100)

        def divide():
            return ctx.divide(x, y).quantize(PLACES, rounding=ROUND_DOWN, context=ctx)

        print(f"digest Divide {digits} {digest(format(divide(), 'f'))}")
        print(f"Divide {digits} {timed(divide)}")
    for digits in (100, 10000):
        x, y = (Decimal(t) for t in operands(folder, f"multiply_{digits}"))
        ctx = context(len(x.as_tuple().digits) + len(y.as_tuple().digits))

        def multiply():
            return ctx.multiply(x, y)

        print(f"digest Multiply {digits} {digest(format(multiply(), 'f'))}")
        print(f"Multiply {digits} {timed(multiply)}")
    text = operands(folder, "convert_100000")[0]
    value = Decimal(text)
    assert str(value) == text, "print does not give the text back"
    print(f"Parse 100000 {timed(lambda: Decimal(text))}")
    print(f"ToString 100000 {timed(lambda: str(value))}")


if __name__ == "__main__":
    main()
