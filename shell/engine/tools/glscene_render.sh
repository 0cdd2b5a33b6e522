# Sourced by the scene tests. render DRIVER SCENE...: each scene drawn by
# $glscene on that Mesa driver into $out/SCENE-DRIVER.png, its output in the
# .log beside it; a scene that fails prints that log and fails the call.
render() {
  local driver=$1 scene
  shift
  for scene in "$@"; do
    GALLIUM_DRIVER=$driver "$glscene" --scene "$scene" --out "$out/$scene-$driver.png" >"$out/$scene-$driver.log" 2>&1 ||
      { echo "$scene on $driver failed:"; cat "$out/$scene-$driver.log"; return 1; }
  done
}
