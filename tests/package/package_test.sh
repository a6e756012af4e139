#!/bin/sh
# The Debian package of this build tree: lintian finds no error in it, and
# extracted into a scratch root its programs run and find their help file
# from any directory, with a PATH that does not name them.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error "$deb"
else
    echo "lintian is not installed: the package is not checked"
fi

dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"
"$bin/orventa" --version | grep -q "orventa 3.2"
for f in orventa.1.gz orventa-core.1.gz; do
    test -f "$work/root/usr/share/man/man1/$f"
done
test -f "$work/root/usr/share/doc/orventa/copyright"

mkdir "$work/songs"
printf 'HELP\n' > "$work/keys"
cd "$work/songs"
code=0
env -u ORVENTA_DRIVES -u TMP -u TEMP PATH=/usr/bin:/bin ORVENTA_SCREEN=headless \
    ORVENTA_KEYS="$work/keys" ORVENTA_DUMP="$work/dump" "$bin/orventa" || code=$?
test "$code" -eq 124
grep -q "曲リスト画面の操作" "$work/dump.1" ||
    { echo "the help page is not shown:"; cat "$work/dump.1"; exit 1; }
echo "package: checked"
