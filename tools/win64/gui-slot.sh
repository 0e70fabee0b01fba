#!/bin/sh
# gui-slot.sh BIN COMMAND...: runs a window test on the window slot ctest gave it (ctest-xvfb.sh
# says what a slot is). The tests of one slot run one at a time; those of two slots share nothing
# they did not share before:
# - the display and wine prefix are the slot's own;
# - the working folder is the slot's own, gui-<k> in the test's folder (the programs write fixed
#   names there, such as the resource tracker's checkres.txt), with reports/ leading back to the
#   shared one, where the suites' reports are counted;
# - the program folder BIN is the slot's own, BIN.<k>, holding hard links to BIN's programs and
#   libraries: what the programs keep beside themselves (the file printer's pages, the PDF
#   printer's files) stays in the slot. Arguments naming BIN or a file in it name BIN.<k>.
# - "@SLOT@" in an argument becomes the slot's number: a test that makes a wine prefix of its own
#   keeps one per slot, each with its own server.
# Without a slot (ctest run without the resource file) the window tests run one at a time on the
# caller's display and prefix, as slot 0.
bin=${1:?usage: gui-slot.sh BIN COMMAND...}
shift
slot=
case "${CTEST_RESOURCE_GROUP_0_GUI:-}" in
  id:*) slot=${CTEST_RESOURCE_GROUP_0_GUI#id:}; slot=${slot%%,*} ;;
esac
[ -n "${NOMINA_GUI_RUN:-}" ] || slot=
mirror="$bin.${slot:-0}"

# The command with "@SLOT@" and BIN's paths turned into the slot's.
for a in "$@"; do
  shift
  while :; do
    case $a in
      *@SLOT@*) a="${a%%@SLOT@*}${slot:-0}${a#*@SLOT@}" ;;
      *) break ;;
    esac
  done
  case $a in
    "$bin") [ -n "$slot" ] && a=$mirror ;;
    "$bin"/*) [ -n "$slot" ] && a="$mirror${a#"$bin"}" ;;
  esac
  set -- "$@" "$a"
done

if [ -z "$slot" ]; then
  exec flock -w 3600 "${TMPDIR:-/tmp}/nomina-gui-display${DISPLAY:-none}.lock" "$@"
fi

DISPLAY=$(cat "$NOMINA_GUI_RUN/display.$slot") || exit 1
WINEPREFIX="$NOMINA_GUI_PREFIX_BASE.$slot"
NOMINA_GUI_SLOT=$slot
export DISPLAY WINEPREFIX NOMINA_GUI_SLOT

mkdir -p "gui-$slot" || exit 1
[ -e "gui-$slot/reports" ] || ln -s ../reports "gui-$slot/reports"
cd "gui-$slot" || exit 1

# The slot's program folder: BIN's files again, linked anew where BIN's were rebuilt. Only what the
# build made is linked; folders the programs make there are the slot's own.
mkdir -p "$mirror" || exit 1
for f in "$bin"/*; do
  case $f in *.exe|*.dll|*.chm|*.tlb) ;; *) continue ;; esac
  [ -f "$f" ] || continue
  [ "$f" -ef "$mirror/${f##*/}" ] || ln -f "$f" "$mirror/${f##*/}" || exit 1
done
exec "$@"
