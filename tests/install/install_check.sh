#!/usr/bin/env bash
# install_check.sh BUILD_DIR: installs the build into a temporary prefix, moves that prefix, and checks
#   - every installed file is in place and the desktop entries are valid;
#   - the installed tavlinctl lists the four simulated products;
#   - the installed tavlin draws its pictures with the installed skin and starts the user's profiles
#     from the installed templates;
#   - nothing is written under the prefix: user data goes to the per-user data folder only.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# DESTDIR keeps every file in the temporary folder, also what a build configured for /usr puts in /etc.
DESTDIR="$work/staged" cmake --install "$build" --prefix /tavlin >/dev/null
# The installed programs find their files relative to themselves: a moved prefix still works.
mv "$work/staged/tavlin" "$work/prefix"
prefix=$work/prefix
# A build configured for /usr (or /) puts its autostart entry in /etc, any other inside the prefix.
case $(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt") in
  / | /usr | /usr/) autostart=$work/staged/etc/xdg/autostart/tavlin.desktop ;;
  *) autostart=$prefix/etc/xdg/autostart/tavlin.desktop ;;
esac

installed=(
  bin/tavlin
  bin/tavlinctl
  bin/tavlin-light-recorder
  share/tavlin/skin/res.xml
  share/tavlin/skin/style.qss
  share/tavlin/DefaultData/keyboard.Json
  share/tavlin/Language/lan_en.xml
  share/tavlin/Language/lan_cn.xml
  share/tavlin/skin/XML/skin.ui
  share/tavlin/skin/common/background.png
  share/applications/tavlin.desktop
  share/icons/hicolor/scalable/apps/tavlin.svg
  lib/udev/rules.d/70-tavlin.rules
)
for file in "${installed[@]}"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -f "$autostart" ] || fail "etc/xdg/autostart/tavlin.desktop is not installed"
for program in tavlin tavlinctl tavlin-light-recorder; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

entries=("$prefix/share/applications/tavlin.desktop" "$autostart")
report=$(desktop-file-validate "${entries[@]}" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=tavlin --tray' "$autostart" ||
  fail "the autostart entry does not start tavlin --tray"

find "$prefix" -printf '%P %y %s %T@ %m\n' | sort >"$work/before"

# A user of their own: private home, data, configuration and runtime folders, a private session bus.
mkdir -m 700 "$work/home" "$work/runtime" "$work/cwd"
cd "$work/cwd"
run() {
  env -u TAVLIN_DATA_DIR -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen "$@"
}

devices=$(run "$prefix/bin/tavlinctl" --simulate devices) || fail "tavlinctl --simulate devices failed"
for product in keyboard mouse pad headset; do
  grep -q "^$product " <<<"$devices" || fail "tavlinctl does not list the $product:"$'\n'"$devices"
done

run dbus-run-session -- "$prefix/bin/tavlin" --simulate --screenshot "$work/pictures" >/dev/null 2>&1 ||
  fail "tavlin --simulate --screenshot failed"
# The product pages exist only when the installed skin was loaded.
for picture in main about message keyboarddevice mousedevice mousepaddevice vi6533device; do
  [ "$(head -c 4 "$work/pictures/$picture.png" 2>/dev/null | tail -c 3)" = PNG ] ||
    fail "$picture.png was not written"
done
profile=$(find "$work/home/data/Corvanta/keyboard" -name '*.Json' | head -n 1)
[ -n "$profile" ] || fail "no keyboard profile in the user's data folder"
grep -q '"DefaultAssignment"' "$profile" || fail "the keyboard profile did not start from the installed template"

find "$prefix" -printf '%P %y %s %T@ %m\n' | sort >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the programs changed the installed tree"
echo "installed tree checked: $prefix"
