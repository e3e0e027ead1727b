#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it into a fresh root, checks what it
# installed, plays the installed game from PATH with the install tree read-only, and removes it.
#   tests/install/package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/panelworks-package.XXXXXX)
chmod 755 "$work"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# The package, with its dependencies worked out from the linked libraries.
(cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/panelworks_*.deb)
version=$("$build/panelworks" --version | awk '{print $2}')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not the program's ($version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libbox2d libc6 fonts-dejavu-core; do
    [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done
grep -q "<release version=\"$version\"" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO --wildcards '*metainfo.xml') ||
    fail "the AppStream metadata has no release $version"

# A root of its own, with an empty package database: nothing on the machine is touched. Its
# libraries are the machine's, so their packages are not in that database.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/var/log"
touch "$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --log="$work/dpkg.log" --force-depends --force-not-root --force-script-chrootless)
"${dpkg[@]}" -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg could not install the package"; }

usr="$root/usr"
[ -x "$usr/bin/panelworks" ] || fail "no usr/bin/panelworks"
[ -f "$usr/share/panelworks/project.json" ] || fail "no content in usr/share/panelworks"
[ -f "$usr/share/doc/panelworks/copyright" ] || fail "no licence file"
[ -f "$usr/share/man/man6/panelworks.6" ] || fail "no manual page"
grep -qF 'frame\-time' "$usr/share/man/man6/panelworks.6" || fail "the manual page lacks the options of --help"
desktop-file-validate "$usr"/share/applications/com.panelworks.Panelworks.desktop || fail "desktop entry"
appstreamcli validate --no-net "$usr"/share/metainfo/com.panelworks.Panelworks.metainfo.xml || fail "AppStream metadata"
for size in 16 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/com.panelworks.Panelworks.png"
    [ -f "$icon" ] || fail "no ${size} px icon"
    # The PNG header's width and height, big-endian, at bytes 16 to 23.
    read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$icon")
    [ $(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0)) -eq "$size" ] && [ $(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0)) -eq "$size" ] ||
        fail "the ${size} px icon is not ${size} x ${size}"
done

# The installed game, from PATH, started away from any content folder, with its tree read-only:
# it finds its content beside itself and writes only to the player's folders. Root writes past
# read-only modes, so the tree is also compared before and after, and the game runs as an
# ordinary user where the test is root.
home="$work/home"
mkdir -p "$home" "$work/elsewhere"
chmod -R a-w "$usr"
find "$usr" -printf '%p %s %T@ %m\n' | sort >"$work/before.txt"
run=(env -i HOME="$home" PATH="$usr/bin:/usr/bin:/bin")
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    chown -R nobody "$home" "$work/elsewhere"
    run=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "${run[@]}")
fi
(cd "$work/elsewhere" && "${run[@]}" panelworks play --headless --seconds 3 >"$work/play.log" 2>&1) ||
    { cat "$work/play.log"; fail "the installed game did not play"; }
grep -q "\[error\]" "$work/play.log" && { cat "$work/play.log"; fail "the installed game logged errors"; }
find "$usr" -printf '%p %s %T@ %m\n' | sort >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the game wrote into its install tree"
[ -f "$home/.local/state/panelworks/panelworks.log" ] || fail "no log in the state folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from"
chmod -R u+w "$usr"

"${dpkg[@]}" -r panelworks >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg could not remove the package"; }
left=$(find "$usr" -mindepth 1 -not -type d 2>/dev/null || true)
[ -z "$left" ] || fail "files left behind after removal: $left"
echo "package $(basename "$deb"): installed, validated, played and removed"
