#!/bin/sh
# Installs the build into a fresh prefix and uses it from outside, as a user
# would: the files in their places, the header compiled as C99 and as C++
# without a warning, the README's C example built with pkg-config and run,
# and the Python module finding its own library without LD_LIBRARY_PATH.
#
# install_check.sh BUILD SOURCE FIXTURES PYTHON
set -eu
build=$1 source=$2 fixtures=$3 python=$4
prefix=$(mktemp -d /tmp/qvt415_install_XXXXXX)
work=$(mktemp -d /tmp/qvt415_install_work_XXXXXX)
trap 'rm -rf "$prefix" "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Without pkg-config the installed tree cannot be used as the README shows.
command -v pkg-config >/dev/null 2>&1 || { echo "pkg-config is not installed: skipped"; exit 77; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log"

pc=$(find "$prefix" -name qvt415.pc)
[ -n "$pc" ] || fail "no qvt415.pc"
libdir=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --variable=libdir qvt415)
includedir=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --variable=includedir qvt415)
[ "$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --variable=prefix qvt415)" = "$prefix" ] || fail "pkg-config prefix"
[ -x "$prefix/bin/qvt415" ] || fail "no bin/qvt415"
[ -f "$includedir/qvt415.h" ] || fail "no include/qvt415.h"
[ -f "$libdir/libqvt415.so.1.0.0" ] || fail "no versioned library in $libdir"
[ "$(readlink "$libdir/libqvt415.so.1")" = libqvt415.so.1.0.0 ] || fail "libqvt415.so.1 link"
[ "$(readlink "$libdir/libqvt415.so")" = libqvt415.so.1 ] || fail "libqvt415.so link"
readelf -d "$libdir/libqvt415.so.1.0.0" | grep -q 'SONAME.*\[libqvt415\.so\.1\]' || fail "soname"
exported=$(nm -D --defined-only "$libdir/libqvt415.so.1.0.0" | awk '$2 == "T" {print $3}' | sed 's/@.*//' | sort | tr '\n' ' ')
[ "$exported" = "QV415_CMDLINE QV415_GETINFO QV415_LOADDISPLAY QV415_LOADWATERFALL QV415_READCAPTUREDATA QV415_READCAPTUREDATA_N QV415_READDISPLAYDATA QV415_READDISPLAYDATA_N QV415_SETERRORLOGFILE " ] ||
    fail "exported functions: $exported"

# The header alone, as C99 and as C++.
printf '#include <qvt415.h>\nint main(void) {\n    EUnitOptions u = {-1, -1, -1};\n    CDllDataRequest r = {64, 13, 1, u, 9, 9, ""};\n    return sizeof(CDllFileInfoHeader) != 62 || r.mUnits.mPk != -1;\n}\n' > "$work/h.c"
cp "$work/h.c" "$work/h.cpp"
cc -std=c99 -Wall -Wextra -Wpedantic -Werror -I"$includedir" -c "$work/h.c" -o "$work/h.o" || fail "header as C99"
c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror -I"$includedir" -c "$work/h.cpp" -o "$work/hpp.o" || fail "header as C++"

# The README's C example, built against the installed library.
awk '/^```c$/ {on = 1; next} /^```$/ {if (on) exit} on' "$source/README.md" > "$work/example.c"
[ -s "$work/example.c" ] || fail "no C example in the README"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror "$work/example.c" -o "$work/example" \
    $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs qvt415) || fail "README example does not build"
(cd "$work" && LD_LIBRARY_PATH="$libdir" ./example "$fixtures/fft.41d" > example.out) || fail "README example fails"
[ "$(grep -c " dBVpk$" "$work/example.out")" -eq 401 ] || fail "README example prints $(grep -c " dBVpk$" "$work/example.out") values"

# The Python module from its installation, without LD_LIBRARY_PATH.
pydir=$(dirname "$(dirname "$(find "$prefix" -path '*qvt415/__init__.py')")")
mkdir "$work/py"
(cd "$work/py" && env -u LD_LIBRARY_PATH -u QVT415_LIBRARY PYTHONPATH="$pydir" PYTHONDONTWRITEBYTECODE=1 \
    "$python" -c '
import sys, qvt415
path = qvt415.library_path()
assert path.startswith(sys.argv[1] + "/"), path
values, label = qvt415.read_display(sys.argv[2])
assert len(values) == 401 and label == "dBVpk", (len(values), label)
' "$prefix" "$fixtures/fft.41d" > python.out) || fail "installed Python module"
[ "$(ls "$work/py")" = python.out ] || fail "the Python module left qvilog.txt"
echo "installed tree works"
