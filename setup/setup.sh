#!/bin/sh
# Installs the Debian packages of the named groups of packages.txt (every
# group when none is named) that dpkg does not list as installed: with
# apt-get as root, with sudo apt-get when sudo is there, else it prints the
# command to run and fails. With nothing missing it prints nothing.
set -eu
list="$(dirname "$0")/packages.txt"
groups=" $* "

known=$(sed -n 's/^\[\(.*\)\]$/\1/p' "$list")
for g in "$@"; do
    case " $(echo $known) " in
    *" $g "*) ;;
    *) echo "setup: no such group of packages: $g (there are: $(echo $known))" >&2; exit 2 ;;
    esac
done

wanted=$(awk -v groups="$groups" '
    /^[[:space:]]*(#|$)/ { next }
    /^\[/ { group = substr($1, 2, length($1) - 2); next }
    groups == "  " || index(groups, " " group " ") { print $1 }
' "$list")

# One dpkg-query for all: packages it does not know print nothing on stdout.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' $wanted 2>/dev/null |
            awk '$NF == "installed" { print $1 }')
missing=""
for p in $wanted; do
    case " $(echo $installed) " in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
    esac
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" = 0 ]; then
    apt=""
elif command -v sudo >/dev/null 2>&1; then
    apt="sudo"
else
    echo "setup: these packages are missing:$missing" >&2
    echo "setup: install them as root with: apt-get install$missing" >&2
    exit 1
fi
echo "setup: installing$missing"
$apt env DEBIAN_FRONTEND=noninteractive apt-get update -q
$apt env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
