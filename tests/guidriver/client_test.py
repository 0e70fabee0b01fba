"""The driver client's helpers that need no window: the bounded wait every script builds on, and
the reading of a `shot` answer."""
import os
import sys
import time
import unittest

sys.dont_write_bytecode = True   # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "guidriver"))
from guidriver import DriverError, colours, read_until  # noqa: E402


class Readings:
    """Gives the values in turn, then the last one again; counts the reads."""

    def __init__(self, *values):
        self.values, self.reads = list(values), 0

    def __call__(self):
        self.reads += 1
        return self.values[min(self.reads, len(self.values)) - 1]


class ReadUntil(unittest.TestCase):
    def test_stops_at_the_first_reading_that_holds(self):
        cases = [((5,), 1), ((0, 0, 7, 9), 3), (([], [], ["fila"]), 3)]
        for values, reads in cases:
            read = Readings(*values)
            got = read_until(read, bool, 5, pause=0.01)
            self.assertEqual(got, values[reads - 1])
            self.assertEqual(read.reads, reads)

    def test_gives_the_last_reading_once_the_limit_has_passed(self):
        read = Readings("enabled=0 focused=1", "enabled=0 focused=0")
        start = time.monotonic()
        got = read_until(read, lambda state: "enabled=1" in state.split(), 0.2, pause=0.02)
        spent = time.monotonic() - start
        self.assertEqual(got, "enabled=0 focused=0")   # what the caller's check reports
        self.assertGreaterEqual(spent, 0.2)
        self.assertLess(spent, 2)
        self.assertGreater(read.reads, 2)

    def test_an_error_while_reading_is_not_taken_for_a_reading(self):
        def read():
            raise DriverError("sin ventana")
        with self.assertRaises(DriverError):
            read_until(read, bool, 1, pause=0.01)


class ShotAnswer(unittest.TestCase):
    def test_colours_is_the_count_after_its_name(self):
        cases = [("640x480 colours=7", 7), ("1x1 colours=1", 1), ("32x32 colours=256 ", 256)]
        for answer, count in cases:
            self.assertEqual(colours(answer), count, answer)


if __name__ == "__main__":
    unittest.main()
