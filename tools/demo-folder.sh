# The demo program folder for run.sh. Sourced (bash), not run.

# make_demo_folder DIR COMMAND...: makes DIR, unless its company register is there, by running
# COMMAND in a folder beside it that takes DIR's name when complete. Runs started at once make
# it one at a time under a lock beside it, so the first makes it and the others find it made:
# no run removes a folder another run's program stands in.
make_demo_folder() {
  local demo=$1 lockfd; shift
  mkdir -p "$(dirname "$demo")"
  exec {lockfd}>"$demo.lock"
  flock -n "$lockfd" || { echo "waiting for another run to make $demo" >&2; flock "$lockfd"; }
  if [ ! -f "$demo/NMCOM.NOM" ]; then
    rm -rf "$demo.new" && mkdir -p "$demo.new"
    # The generator does not inherit the lock: a server it leaves behind cannot hold it.
    (exec {lockfd}>&- && cd "$demo.new" && "$@")
    rm -rf "$demo" && mv "$demo.new" "$demo"
  fi
  exec {lockfd}>&-
}

# upgrade_demo_folder DIR COMMAND...: runs COMMAND in DIR, a folder an earlier build made and
# run.sh keeps, under the same lock, so that it gets what this build's installation adds while
# no other run makes or upgrades it.
upgrade_demo_folder() {
  local demo=$1 lockfd rc; shift
  exec {lockfd}>"$demo.lock"
  flock -n "$lockfd" || { echo "waiting for another run to upgrade $demo" >&2; flock "$lockfd"; }
  (exec {lockfd}>&- && cd "$demo" && "$@")
  rc=$?
  exec {lockfd}>&-
  return $rc
}
