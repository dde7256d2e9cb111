"""Loads MAT-files with scipy and compares each with what a test expects.

Usage: matcheck.py EXPECT.json...

Each JSON file names a MAT-file and the one matrix it must hold:
  {"mat": path, "name": str, "rows": int, "cols": int, "complex": bool,
   "real": [[column values]...], "imag": [[column values]...] or null,
   "rtol": float}
Prints one line per problem and exits 1 when there is any.
"""
import json
import sys

import numpy as np
import scipy.io


def check(spec):
    problems = []
    where = spec["mat"]
    try:
        m = scipy.io.loadmat(where, appendmat=False)
    except Exception as e:  # any load failure is the finding
        return ["%s: loadmat failed: %s" % (where, e)]
    names = [k for k in m if not k.startswith("__")]
    if names != [spec["name"]]:
        return ["%s: matrices %r, want [%r]" % (where, names, spec["name"])]
    a = m[spec["name"]]
    want_shape = (spec["rows"], spec["cols"])
    if a.shape != want_shape:
        problems.append("%s: shape %r, want %r" % (where, a.shape, want_shape))
    want_dtype = np.complex64 if spec["complex"] else np.float32
    if a.dtype != want_dtype:
        problems.append("%s: dtype %s, want %s" % (where, a.dtype, np.dtype(want_dtype)))
    if problems:
        return problems
    rtol = spec.get("rtol", 0.0)
    parts = [("real", np.real(a))]
    if spec["complex"]:
        parts.append(("imag", np.imag(a)))
    for part, values in parts:
        want = np.array(spec[part], dtype=np.float64).reshape(spec["cols"], spec["rows"]).T
        got = values.astype(np.float64)
        if not np.allclose(got, want, rtol=rtol, atol=0.0):
            bad = np.argwhere(~np.isclose(got, want, rtol=rtol, atol=0.0))[0]
            r, c = int(bad[0]), int(bad[1])
            problems.append("%s: %s[%d, %d] = %r, want %r" % (where, part, r, c, got[r, c], want[r, c]))
    return problems


def main(paths):
    problems = []
    for p in paths:
        with open(p) as f:
            problems += check(json.load(f))
    for line in problems:
        print(line)
    print("checked %d MAT-files, %d problems" % (len(paths), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
