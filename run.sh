#!/usr/bin/env bash
# Builds the win64 tree and starts nomina.exe under wine in the demo folder; arguments go to the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
NOMINA_ROOT=$PWD
source tools/build-env.sh
source tools/demo-folder.sh

ensure_packages >&2
build_cross_deps >&2
# Runs started at once build one at a time: two builds in one tree spoil each other's files.
mkdir -p build
exec {buildlock}>build/win64.lock
flock -n "$buildlock" || { echo "waiting for another run's build" >&2; flock "$buildlock"; }
configure_win64 >&2
build_tree win64 --target nomina demogen pdfauto officeauto wordauto recordsetauto >&2
exec {buildlock}>&-

exe=$NOMINA_ROOT/build/win64/bin/nomina.exe
demo=$NOMINA_ROOT/build/demo

# A prefix of its own, so the program and a test run never share a wineserver.
export WINEPREFIX=${WINEPREFIX:-$DEPS/wineprefix-run}

# The demo program folder (templates, menu, company register and a demo company) is made once,
# by the same win64 build's demogen (tools/demo-folder.sh).
generate_demo() {
  "$DEPS/bin/wine-run.sh" "$NOMINA_ROOT/build/win64/bin/demogen.exe" . --employees 10 >&2
  /usr/lib/wine/wineserver -w || true
}
make_demo_folder "$demo" generate_demo
# A folder an earlier build made gets the menu rows, scripts and library texts this build adds;
# its data and the user's own changes stay.
upgrade_demo() {
  "$DEPS/bin/wine-run.sh" "$NOMINA_ROOT/build/win64/bin/demogen.exe" --upgrade . >&2
  local rc=$?
  /usr/lib/wine/wineserver -w || true
  return $rc
}
upgrade_demo_folder "$demo" upgrade_demo || echo "demogen --upgrade no pudo poner al dia $demo" >&2
# The help file follows the build, also into a demo folder made by an earlier run.
cp -f "$NOMINA_ROOT/build/win64/bin/DarOziDi.chm" "$demo/"
cd "$demo"
# The PDF printer's automation object, registered for the demo prefix's user.
"$DEPS/bin/wine-run.sh" regsvr32 /s "$NOMINA_ROOT/build/win64/bin/pdfauto.dll" >&2 || echo "pdfauto.dll no quedó registrado" >&2
# The stand-in spreadsheet and office-suite applications the automation classes drive.
"$DEPS/bin/wine-run.sh" regsvr32 /s "$NOMINA_ROOT/build/win64/bin/officeauto.dll" >&2 || echo "officeauto.dll no quedó registrado" >&2
# The word processor's automation stand-in ("Word.Application"), for the scripts that lay out documents.
"$DEPS/bin/wine-run.sh" regsvr32 /s "$NOMINA_ROOT/build/win64/bin/wordauto.dll" >&2 || echo "wordauto.dll no quedó registrado" >&2
# The recordset automation object ("Nomina.Recordset"), likewise.
"$DEPS/bin/wine-run.sh" regsvr32 /s "$NOMINA_ROOT/build/win64/bin/recordsetauto.dll" >&2 ||
  echo "recordsetauto.dll no quedó registrado" >&2
# The demo's operators (app/demo/demo.h): the password is typed at the login.
echo "Operador ADMINISTRADOR: clave KESTRUNE (todos los derechos)"
echo "Operador OPERADOR DE CONSULTA: clave CONSULTA (sin derecho a \"&Trabajadores\")"
# Runs the program, then waits for the wineserver to go away so that no wine process
# outlives the X server or keeps our output open. The exit status is the program's.
launch='"$0" "$@"; rc=$?; /usr/lib/wine/wineserver -w; exit $rc'
set +e
if [ -n "${DISPLAY:-}" ]; then
  sh -c "$launch" "$DEPS/bin/wine-run.sh" "$exe" "$@"
else
  xvfb-run -a -s "-screen 0 1024x768x24" sh -c "$launch" "$DEPS/bin/wine-run.sh" "$exe" "$@"
fi
rc=$?
exit $rc
