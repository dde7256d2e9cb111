"""The Python module against the built library, compared with the ASCII
output of the program for the same files and options.

    qvt415_test.py FIXTURES PROGRAM [--no-numpy]

FIXTURES holds the files written by lib_fixtures; PROGRAM is qvt415. With
--no-numpy the module is imported as if numpy were not installed.
"""

import os
import subprocess
import sys
import tempfile
import threading
import unittest

FIXTURES = PROGRAM = None
NO_NUMPY = False


def fixture(name):
    return os.path.join(FIXTURES, name)


def program_column(path, options):
    """(values, unit text in the label, header lines) of the program's ASCII
    output for one column."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "out.asc")
        subprocess.run([PROGRAM, "/J", "/F%.9e"] + options + [path, out], cwd=d, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, "rb") as f:
            text = f.read().decode("latin-1")
    head, _, rest = text.partition("\r\n\r\n")
    if "\r\nTrace # " in rest:  # a waterfall: the trace's number, then its label
        rest = rest.split("\r\nTrace # ", 1)[1].partition("\r\n")[2]
    label, _, data = rest.partition("\r\n")
    unit = label.strip()
    unit = unit[unit.index("[") + 1:unit.rindex("]")]
    return [float(v) for v in data.split()], unit, head.split("\r\n")


class ModuleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if NO_NUMPY:
            sys.modules["numpy"] = None  # import numpy now fails
        import qvt415
        cls.q = qvt415
        cls.cwd = os.getcwd()
        cls.work = tempfile.TemporaryDirectory()
        os.chdir(cls.work.name)

    @classmethod
    def tearDownClass(cls):
        os.chdir(cls.cwd)
        cls.work.cleanup()

    def assertSameFloats(self, values, expected):
        self.assertEqual(len(values), len(expected))
        for i, (v, e) in enumerate(zip(values, expected)):
            # The program prints each float with ten digits: its value.
            self.assertEqual(float(v), float(self.f32(e)), "value %d" % i)

    @staticmethod
    def f32(x):
        import struct
        return struct.unpack("<f", struct.pack("<f", x))[0]

    def test_finds_the_library_it_was_given(self):
        self.assertEqual(self.q.library_path(), os.environ["QVT415_LIBRARY"])

    def test_values_are_numpy_arrays_or_lists(self):
        values, _ = self.q.read_display(fixture("fft.41d"))
        if NO_NUMPY:
            self.assertIs(type(values), list)
            self.assertIs(type(values[0]), float)
        else:
            import numpy
            self.assertIsInstance(values, numpy.ndarray)
            self.assertEqual(values.dtype, numpy.float32)

    def test_get_info(self):
        info = self.q.get_info(fixture("sweep.41d"))
        _, _, head = program_column(fixture("sweep.41d"), [])
        self.assertEqual(sorted(info), sorted(["npts", "meas_name", "meas_group_id", "meas_id", "view", "units",
                                               "x_axis_id", "log_x_data", "is_waterfall", "waterfall_range"]))
        self.assertIn("Measurement: " + info["meas_name"], head)
        self.assertIn("Num of extracted Points: %d" % info["npts"], head)
        self.assertEqual((info["meas_group_id"], info["meas_id"], info["view"], info["x_axis_id"]), (3, 42, 8, 5))
        self.assertEqual(info["units"], {"pk": 1, "mag": 1, "deg": 0})
        self.assertEqual((info["log_x_data"], info["is_waterfall"], info["waterfall_range"]), (1, 0, 0))

    def test_read_display_agrees_with_the_program(self):
        rows = [  # file, form, units, transducers, the program's options
            ("fft.41d", "mag", None, None, ["/Cmag"]),
            ("fft.41d", 1, "rms,lin", None, ["/Cmag", "/Urms,lin"]),
            ("fft.41d", "x", None, None, ["/Cx"]),
            ("fft.41d", "p", {"deg": 1}, None, ["/Cp", "/Urad"]),
            ("corr.41d", "r", None, None, ["/Cr"]),
            ("oct.41d", "m2", (3, 0, -1), None, ["/Cm2", "/Upp,lin"]),
            ("order.41d", "up", None, None, ["/Cup"]),
            ("histo.41d", "i", None, None, ["/Ci"]),
            ("fft_eu.41d", "mag", None, None, ["/Cmag", "/T1,9", "/T2,9"]),
            ("fft_eu.41d", "mag", None, (3, 9), ["/Cmag", "/T1,3"]),
            ("fft_eu.41d", "mag", "lin", 1, ["/Cmag", "/Ulin"]),
        ]
        for file, form, units, transducers, options in rows:
            with self.subTest(file=file, options=options):
                values, label = self.q.read_display(fixture(file), form, units, transducers)
                expected, unit, _ = program_column(fixture(file), options)
                self.assertEqual(label, unit)
                self.assertSameFloats(values, expected)

    def test_read_waterfall_agrees_with_the_program(self):
        rows = [("A", 0, "mag", ["/Wa", "/S0"], 101), ("b", 3, "x", ["/Wb", "/S3"], 401),
                ("B", 1, "p", ["/Wb", "/S1"], 401)]
        for channel, index, form, options, points in rows:
            with self.subTest(channel=channel, index=index, form=form):
                values, label = self.q.read_waterfall(fixture("wf.41w"), channel, index, form)
                expected, unit, _ = program_column(fixture("wf.41w"), options + ["/R1", "/C" + form])
                self.assertEqual(len(values), points)
                self.assertEqual(label, unit)
                self.assertSameFloats(values, expected)
        info = self.q.get_info(fixture("wf.41w"))
        self.assertEqual((info["npts"], info["is_waterfall"], info["waterfall_range"]), (101, 1, 6))

    def test_read_capture_agrees_with_the_program(self):
        rows = [("cap8.41c", 8192, 32768.0), ("cap2ch2.41c", 2048, 262144.0), ("arb.41c", 4096, 256000.0)]
        for file, count, rate in rows:
            with self.subTest(file=file):
                samples, got_rate = self.q.read_capture(fixture(file))
                expected, _, _ = program_column(fixture(file), [])
                self.assertEqual(got_rate, rate)
                self.assertEqual(len(samples), count)
                self.assertSameFloats(samples, expected)
        info = self.q.get_info(fixture("cap8.41c"))
        self.assertEqual((info["npts"], info["x_axis_id"], info["view"], info["meas_group_id"], info["meas_id"],
                          info["meas_name"]), (8192, 4, 3, 0, 12, "Capture 1"))

    def test_errors_carry_the_library_lines(self):
        rows = [
            (lambda: self.q.read_display("missing.41d"),
             ["Input file not found: missing.41d", "Error Reading File: missing.41d",
              "Error opening input file: Process aborted", "Unknown input file format: Process aborted"]),
            (lambda: self.q.read_display(fixture("fft.41d"), 8), ["Invalid data option request: out of range: 8"]),
            (lambda: self.q.read_display(fixture("fft.41d"), units=(4, -1, -1)),
             ["Invalid Peak unit request: out of range"]),
            (lambda: self.q.read_display(fixture("fft.41d"), transducers=(1, 0)),
             ["Invalid transducer conversion: out of range"]),
            (lambda: self.q.get_info(PROGRAM), ["Unknown input file format: Process aborted"]),
            (lambda: self.q.read_waterfall(fixture("fft.41d")), ["Invalid input file type"]),
            (lambda: self.q.read_capture(fixture("fft.41d")), ["Invalid input file type"]),
        ]
        for call, lines in rows:
            with self.subTest(lines=lines):
                with self.assertRaises(self.q.Error) as e:
                    call()
                self.assertEqual(e.exception.lines, lines)

    def test_bad_arguments_are_refused_before_the_library(self):
        for kwargs in ({"form": "v"}, {"units": "dbx"}, {"units": {"peak": 1}}):
            with self.subTest(kwargs=kwargs), self.assertRaises(ValueError):
                self.q.read_display(fixture("fft.41d"), **kwargs)
        with self.assertRaises(ValueError):
            self.q.read_waterfall(fixture("fft.41d"), channel="C")

    def test_no_log_file_in_the_callers_folder(self):
        with self.assertRaises(self.q.Error):
            self.q.read_display("missing.41d")
        self.q.read_display(fixture("fft.41d"))
        self.assertEqual(os.listdir("."), [])

    def test_calls_from_threads_are_serialised(self):
        files = ["fft.41d", "corr.41d", "oct.41d", "histo.41d"]
        alone = {f: self.q.read_display(fixture(f), "r") for f in files}
        got, errors = {}, []

        def work(f):
            try:
                for _ in range(5):
                    got.setdefault(f, []).append(self.q.read_display(fixture(f), "r"))
                    self.q.get_info(fixture(f))
            except Exception as e:  # reported below
                errors.append(e)

        threads = [threading.Thread(target=work, args=(f,)) for f in files]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        for f in files:
            for values, label in got[f]:
                self.assertEqual(label, alone[f][1])
                self.assertEqual(list(values), list(alone[f][0]))


if __name__ == "__main__":
    args = sys.argv[1:]
    NO_NUMPY = "--no-numpy" in args
    args = [a for a in args if a != "--no-numpy"]
    if not NO_NUMPY:
        try:
            import numpy  # noqa: F401
        except ImportError:
            print("numpy is not installed for this python3: skipped")
            sys.exit(77)
    FIXTURES, PROGRAM = os.path.abspath(args[0]), os.path.abspath(args[1])
    unittest.main(argv=[sys.argv[0], "-v"])
