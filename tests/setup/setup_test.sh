#!/bin/sh
# The set-up step against stand-ins for dpkg-query, apt-get, sudo and id:
# it installs the missing packages and only those, says nothing when none is
# missing, and without root or sudo prints the command and fails.
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$work/bin"
# dpkg-query lists as installed the packages named in $INSTALLED.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
shift 2
for p in "$@"; do
    case " $INSTALLED " in
    *" $p "*) echo "$p install ok installed" ;;
    *) echo "dpkg-query: no packages found matching $p" >&2 ;;
    esac
done
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >> "$LOG"
STUB
cat > "$work/bin/sudo" <<'STUB'
#!/bin/sh
echo "sudo" >> "$LOG"
exec "$@"
STUB
cat > "$work/bin/id" <<'STUB'
#!/bin/sh
echo "$UID_IS"
STUB
chmod +x "$work/bin/"*
cat > "$work/packages.txt" <<'LIST'
# a comment
[build]
cmake
g++

[test]
tmux
LIST
cp "$setup" "$work/setup.sh"

run() { # uid sudo? installed groups...
    uid=$1; sudo=$2; installed=$3; shift 3
    : > "$work/log"
    path="$work/bin:/usr/bin:/bin"
    [ "$sudo" = yes ] || { mkdir -p "$work/nosudo"; for t in dpkg-query apt-get id; do
        ln -sf "$work/bin/$t" "$work/nosudo/$t"; done; path="$work/nosudo:/usr/bin:/bin"; }
    env PATH="$path" INSTALLED="$installed" UID_IS="$uid" LOG="$work/log" \
        sh "$work/setup.sh" "$@" > "$work/out" 2>&1
}

run 0 yes "cmake"
[ $? -eq 0 ] || fail "root: exit code"
grep -q "^apt-get install -y -q --no-install-recommends g++ tmux$" "$work/log" ||
    fail "root: installs exactly the missing ones: $(cat "$work/log")"
grep -q sudo "$work/log" && fail "root: no sudo"

run 0 yes "cmake g++" build
grep -q "install" "$work/log" && fail "one group: nothing of another group installed"
[ -s "$work/out" ] && fail "nothing missing: prints nothing: $(cat "$work/out")"

run 1000 yes "tmux"
grep -q "^sudo$" "$work/log" && grep -q "install -y -q --no-install-recommends cmake g++$" "$work/log" ||
    fail "not root: through sudo: $(cat "$work/log")"

run 1000 no ""
code=$?
[ $code -ne 0 ] || fail "no root, no sudo: a non-zero code"
grep -q "apt-get install cmake g++ tmux" "$work/out" || fail "no root, no sudo: the command: $(cat "$work/out")"
[ -s "$work/log" ] && fail "no root, no sudo: nothing run"

run 0 yes "" build nosuchgroup
[ $? -eq 2 ] || fail "an unknown group is refused"

[ $failures -eq 0 ] && echo "setup: all cases passed"
exit $failures
