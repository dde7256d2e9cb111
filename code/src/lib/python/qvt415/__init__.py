"""Instrument files of the QV415 analyzer, read through libqvt415.

    import qvt415
    info = qvt415.get_info("run1.41d")          # what the file holds
    values, label = qvt415.read_display("run1.41d", form="mag", units="rms,db")
    x, x_label = qvt415.read_display("run1.41d", form="x")
    trace, label = qvt415.read_waterfall("wf.41w", channel="B", index=3)
    samples, rate = qvt415.read_capture("cap.41c")

Values come as numpy float32 arrays when numpy is installed, as lists of
floats otherwise. A call that fails raises qvt415.Error, whose .lines are
the library's messages.

The library is found next to this package's installation; the environment
variable QVT415_LIBRARY names another one. The library holds one shared
model: calls are serialised with a lock.
"""

import atexit
import ctypes
import os
import struct
import tempfile
import threading

try:
    import numpy as _np
except ImportError:  # lists then
    _np = None

__all__ = ["Error", "get_info", "read_display", "read_waterfall", "read_capture", "library_path",
           "FORMS", "MAX_DISPLAY_POINTS", "MAX_CAPTURE_KPTS"]

# The largest data the library hands out (as its header states).
MAX_DISPLAY_POINTS = 32767
MAX_CAPTURE_KPTS = 2048
_DATA_HEADER = 42
_CAP_HEADER = 14
_DISPLAY_BUFFER = _DATA_HEADER + 4 * MAX_DISPLAY_POINTS
_CAPTURE_BUFFER = _CAP_HEADER + 4096 * MAX_CAPTURE_KPTS

# Data columns by name, as in the program's /C option.
FORMS = {"mag": 1, "m2": 2, "r": 3, "i": 4, "p": 5, "up": 6, "x": 7}
# Unit words, as in the program's /U option: field and value.
_UNIT_WORDS = {"pk": ("pk", 1), "rms": ("pk", 2), "pp": ("pk", 3),
               "lin": ("mag", 0), "db": ("mag", 1), "dbm": ("mag", 2), "dbspl": ("mag", 3),
               "deg": ("deg", 0), "rad": ("deg", 1)}
# A transducer conversion that keeps the one stored in the file.
_CONVERT_AS_FILE = 9


class Error(Exception):
    """A call of the library failed; .lines holds its messages."""

    def __init__(self, call, lines):
        self.call = call
        self.lines = list(lines)
        super().__init__("%s failed: %s" % (call, " / ".join(self.lines) if self.lines else "no message"))


class _Units(ctypes.Structure):
    _pack_ = 1
    _fields_ = [("mPk", ctypes.c_int16), ("mMag", ctypes.c_int16), ("mDeg", ctypes.c_int16)]


class _FileInfo(ctypes.Structure):
    _pack_ = 1
    _fields_ = [("mRecordLength", ctypes.c_uint32), ("mRecordId", ctypes.c_int16), ("mNPts", ctypes.c_int32),
                ("mMeasName", ctypes.c_char * 32), ("mMeasGroupId", ctypes.c_int16), ("mMeasId", ctypes.c_int16),
                ("mView", ctypes.c_int16), ("mUnits", _Units), ("mXAxisId", ctypes.c_int16),
                ("mLogXData", ctypes.c_int16), ("mIsWaterfall", ctypes.c_int16),
                ("mWaterfallRange", ctypes.c_int16)]


class _Request(ctypes.Structure):
    _pack_ = 1
    _fields_ = [("mRecordLength", ctypes.c_uint32), ("mRecordId", ctypes.c_int16), ("mDataForm", ctypes.c_int16),
                ("mUnits", _Units), ("mBnc1Convert", ctypes.c_int16), ("mBnc2Convert", ctypes.c_int16),
                ("mPrivateStr", ctypes.c_char * 46)]


assert ctypes.sizeof(_FileInfo) == 62 and ctypes.sizeof(_Request) == 64


def _candidates():
    env = os.environ.get("QVT415_LIBRARY")
    if env:
        return [env]
    found = []
    try:  # written by the installation: the library installed with this package
        from . import _libpath
        found.append(_libpath.LIBRARY)
    except ImportError:
        pass
    here = os.path.dirname(os.path.abspath(__file__))
    up = here
    for _ in range(4):  # <libdir>/pythonX.Y/site-packages/qvt415
        up = os.path.dirname(up)
        found.append(os.path.join(up, "libqvt415.so.1"))
    found.append("libqvt415.so.1")  # the system's search
    return found


class _Library:
    def __init__(self):
        self.lock = threading.RLock()
        self.dll = None
        self.path = None
        self.log = None
        self.display_buf = None
        self.capture_buf = None

    def load(self):
        if self.dll is not None:
            return self.dll
        tried = []
        for path in _candidates():
            if os.path.sep in path and not os.path.exists(path):
                tried.append(path)
                continue
            try:
                dll = ctypes.CDLL(path)
            except OSError as e:
                tried.append("%s (%s)" % (path, e))
                continue
            self._declare(dll)
            self.dll, self.path = dll, path
            break
        if self.dll is None:
            raise OSError("libqvt415 not found; tried: " + ", ".join(tried))
        fd, self.log = tempfile.mkstemp(prefix="qvt415-", suffix=".log")
        os.close(fd)
        atexit.register(self._remove_log)
        return self.dll

    @staticmethod
    def _declare(dll):
        i16, p = ctypes.c_int16, ctypes.c_char_p
        for name, args in (("QV415_SETERRORLOGFILE", [p]),
                           ("QV415_GETINFO", [p, ctypes.POINTER(_FileInfo)]),
                           ("QV415_LOADDISPLAY", [p]),
                           ("QV415_LOADWATERFALL", [p, ctypes.c_short, ctypes.c_short]),
                           ("QV415_READDISPLAYDATA_N", [ctypes.POINTER(_Request), ctypes.c_void_p, ctypes.c_size_t]),
                           ("QV415_READCAPTUREDATA_N", [p, ctypes.c_void_p, ctypes.c_size_t])):
            f = getattr(dll, name)
            f.argtypes, f.restype = args, i16

    def _remove_log(self):
        try:
            os.remove(self.log)
        except OSError:
            pass

    def call(self, name, *args):
        """Runs one entry point with the private log; Error when it fails."""
        dll = self.load()
        if dll.QV415_SETERRORLOGFILE(os.fsencode(self.log)) != 0:
            raise Error(name, ["cannot use the log file " + self.log])
        if getattr(dll, name)(*args) == 0:
            return
        try:
            with open(self.log, "rb") as f:
                text = f.read().decode("utf-8", "surrogateescape")
        except OSError:
            text = ""
        raise Error(name, [line.rstrip("\r") for line in text.split("\n") if line.rstrip("\r")])

    def display_buffer(self):
        if self.display_buf is None:
            self.display_buf = ctypes.create_string_buffer(_DISPLAY_BUFFER)
        return self.display_buf

    def capture_buffer(self):
        if self.capture_buf is None:
            self.capture_buf = ctypes.create_string_buffer(_CAPTURE_BUFFER)
        return self.capture_buf


_lib = _Library()


def library_path():
    """The library this module uses."""
    with _lib.lock:
        _lib.load()
        return _lib.path


def _floats(buf, offset, n):
    if _np is not None:
        return _np.frombuffer(buf, dtype="<f4", count=n, offset=offset).copy()
    return list(struct.unpack_from("<%df" % n, buf, offset))


def _text(raw):
    return raw.split(b"\0", 1)[0].decode("latin-1")


def get_info(path):
    """What QV415_GETINFO tells of a file, as a dict."""
    info = _FileInfo()
    with _lib.lock:
        _lib.call("QV415_GETINFO", os.fsencode(path), ctypes.byref(info))
    return {"npts": info.mNPts, "meas_name": _text(info.mMeasName), "meas_group_id": info.mMeasGroupId,
            "meas_id": info.mMeasId, "view": info.mView,
            "units": {"pk": info.mUnits.mPk, "mag": info.mUnits.mMag, "deg": info.mUnits.mDeg},
            "x_axis_id": info.mXAxisId, "log_x_data": info.mLogXData, "is_waterfall": info.mIsWaterfall,
            "waterfall_range": info.mWaterfallRange}


def _form(form):
    if isinstance(form, str):
        if form.lower() not in FORMS:
            raise ValueError("form must be one of %s or 1 to 7, not %r" % (", ".join(FORMS), form))
        return FORMS[form.lower()]
    return int(form)


def _units(units):
    """None (as saved), a /U-style text ("rms,db,rad"), a dict with keys pk,
    mag and deg, or a (pk, mag, deg) tuple; -1 stands for as saved."""
    u = {"pk": -1, "mag": -1, "deg": -1}
    if units is None:
        pass
    elif isinstance(units, str):
        for word in units.replace(",", " ").lower().split():
            if word not in _UNIT_WORDS:
                raise ValueError("unknown unit %r (one of %s)" % (word, ", ".join(_UNIT_WORDS)))
            field, value = _UNIT_WORDS[word]
            u[field] = value
    elif isinstance(units, dict):
        for k, v in units.items():
            if k not in u:
                raise ValueError("unknown unit field %r (pk, mag, deg)" % (k,))
            u[k] = int(v)
    else:
        u["pk"], u["mag"], u["deg"] = (int(v) for v in units)
    return u


def _transducers(transducers):
    """None or 9 (as the file says), a number for both inputs, or a pair;
    1 to 8 convert to the EU labels m/s^2, m/s, m, in/s^2, in/s, in, mil, g."""
    if transducers is None:
        return _CONVERT_AS_FILE, _CONVERT_AS_FILE
    if isinstance(transducers, int):
        return transducers, transducers
    t1, t2 = transducers
    return int(t1), int(t2)


def _read_loaded(form, units, transducers):
    req = _Request()
    req.mRecordLength = ctypes.sizeof(_Request)
    req.mRecordId = 13
    req.mDataForm = _form(form)
    u = _units(units)
    req.mUnits.mPk, req.mUnits.mMag, req.mUnits.mDeg = u["pk"], u["mag"], u["deg"]
    req.mBnc1Convert, req.mBnc2Convert = _transducers(transducers)
    buf = _lib.display_buffer()
    _lib.call("QV415_READDISPLAYDATA_N", ctypes.byref(req), buf, len(buf))
    n = struct.unpack_from("<i", buf, 6)[0]
    label = _text(ctypes.string_at(ctypes.addressof(buf) + 10, 32))
    return _floats(buf, _DATA_HEADER, n), label


def read_display(path, form="mag", units=None, transducers=None):
    """One column of a Display (or SDF) file: (values, unit text).

    form is a column name (mag, m2, r, i, p, up, x) or its number 1 to 7."""
    with _lib.lock:
        _lib.call("QV415_LOADDISPLAY", os.fsencode(path))
        return _read_loaded(form, units, transducers)


def read_waterfall(path, channel="A", index=0, form="mag", units=None, transducers=None):
    """One column of trace `index` of channel A or B of a Waterfall file:
    (values, unit text)."""
    if isinstance(channel, str):
        if channel.upper() not in ("A", "B"):
            raise ValueError("channel must be 'A' or 'B', not %r" % (channel,))
        channel = ord(channel.upper())
    with _lib.lock:
        _lib.call("QV415_LOADWATERFALL", os.fsencode(path), channel, int(index))
        return _read_loaded(form, units, transducers)


def read_capture(path):
    """The samples of a Capture file (volts) or an Arb-waveform file
    (fractions of full scale): (samples, sampling frequency in Hz)."""
    with _lib.lock:
        buf = _lib.capture_buffer()
        _lib.call("QV415_READCAPTUREDATA_N", os.fsencode(path), buf, len(buf))
        kpts, rate = struct.unpack_from("<hf", buf, 6)
        return _floats(buf, _CAP_HEADER, 1024 * kpts), rate
