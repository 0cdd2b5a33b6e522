# Shared by scripts/run, scripts/test and scripts/bench. Idempotent.
set -euo pipefail

HLV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HLV_JOBS="$(nproc)"
# ccache hashes paths relative to the checkout, so a fresh clone in another
# folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$HLV_ROOT"

hlv_log() { printf '== %s\n' "$*" >&2; }

hlv_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whatever of scripts/packages.txt is missing (apt-get update first).
hlv_install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' "$HLV_ROOT/scripts/packages.txt" | grep -v '^\s*$')
  for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  # The web host's embedded modules come from npm; a plain Debian 12 has none.
  if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
  if [ "${#missing[@]}" -gt 0 ]; then
    hlv_log "installing: ${missing[*]}"
    hlv_sudo apt-get update -q
    hlv_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  hlv_disable_system_dovecot
}

# The mail tests run dovecot on a configuration of their own; the system
# service that installing the package may start is stopped and disabled.
hlv_disable_system_dovecot() {
  [ -e /lib/systemd/system/dovecot.service ] || [ -e /etc/init.d/dovecot ] || return 0
  if [ -d /run/systemd/system ]; then
    hlv_sudo systemctl disable --now dovecot.socket dovecot.service >/dev/null 2>&1 || true
  elif [ -x /etc/init.d/dovecot ]; then
    hlv_sudo /etc/init.d/dovecot stop >/dev/null 2>&1 || true
    hlv_sudo update-rc.d dovecot disable >/dev/null 2>&1 || true
  fi
}

# hlv_build BUILD_DIR [extra cmake args...]
hlv_build() {
  local dir="$1"; shift
  cmake -S "$HLV_ROOT" -B "$dir" -G Ninja "$@" >&2
  cmake --build "$dir" -j "$HLV_JOBS" >&2
}

# hlv_expect_up_to_date BUILD_DIR [extra cmake args...]: configures again and
# fails unless Ninja then has nothing to do. Anything a configure rewrites
# would otherwise relink the libraries and rebuild the tests on every run.
hlv_expect_up_to_date() {
  local dir="$1"; shift
  cmake -S "$HLV_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  local plan
  plan=$(cmake --build "$dir" -- -n -d explain 2>&1)
  if ! grep -q '^ninja: no work to do\.$' <<<"$plan"; then
    hlv_log "a second configure and build would rebuild:"
    printf '%s\n' "$plan" | head -40 >&2
    return 1
  fi
  hlv_log "a second build has no work to do"
}

# Starts Xvfb when no display is set; sets DISPLAY and HLV_XVFB_PID. The
# server picks a free display number itself and reports it on fd 3: a number
# whose files in /tmp are free may still be taken through its abstract socket
# by a server of another mount namespace (a container or a chroot on this
# machine). Stopped by hlv_stop_xvfb (installed as an EXIT trap).
hlv_start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return; fi
  HLV_XVFB_DIR=$(mktemp -d /tmp/hlv-xvfb.XXXXXX)
  trap hlv_stop_xvfb EXIT
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension GLX +extension RANDR \
    3>"$HLV_XVFB_DIR/display" >"$HLV_XVFB_DIR/xvfb.log" 2>&1 &
  HLV_XVFB_PID=$!
  # A loaded machine may take seconds to bring it up; one that failed ends.
  for _ in $(seq 1 600); do
    [ -s "$HLV_XVFB_DIR/display" ] && break
    kill -0 "$HLV_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$HLV_XVFB_DIR/display" ] || { hlv_log "Xvfb did not start"; cat "$HLV_XVFB_DIR/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$HLV_XVFB_DIR/display")"
}

hlv_stop_xvfb() {
  if [ -n "${HLV_XVFB_PID:-}" ]; then
    kill "$HLV_XVFB_PID" 2>/dev/null || true
    wait "$HLV_XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "${HLV_XVFB_DIR:-}" ]; then rm -rf "$HLV_XVFB_DIR"; fi
}
