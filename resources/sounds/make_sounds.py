#!/usr/bin/env python3
"""Writes the program's default interface sounds: short synthesised tones,
16-bit stereo WAVE at 44.1 kHz, one file per sound into the given folder,
and the built-in presets of the Sounds page beside them."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 44100

# File name -> notes (frequency in Hz, length in seconds), played in turn.
SOUNDS = {
    "Feedback.ZAQ.Click.wav": [(2200, 0.025)],
    "Popup.ZAQ.Launcher.wav": [(660, 0.06), (880, 0.09)],
    "Popup.ZAQ.Menu.wav": [(990, 0.05)],
    "Popup.ZAQ.Panel.wav": [(740, 0.07)],
    "Popup.ZAQ.Message.wav": [(784, 0.08), (1047, 0.12)],
    "Popup.ZAQ.Welcome.wav": [(523, 0.1), (659, 0.1), (784, 0.18)],
    "Popup.ZAQ.Warn.wav": [(440, 0.12), (440, 0.12)],
    "Popup.ZAQ.Alert.wav": [(880, 0.1), (660, 0.1), (880, 0.1)],
    "Dismiss.ZAQ.Launcher.wav": [(880, 0.06), (660, 0.09)],
    "Dismiss.ZAQ.Message.wav": [(1047, 0.06), (784, 0.08)],
    "Notify.ZAQ.Message.wav": [(1175, 0.08), (1568, 0.14)],
    "Notify.ZAQ.System.wav": [(587, 0.1), (880, 0.16)],
    "Kickoff.ZAQ.Rennick.wav": [(392, 0.18), (523, 0.18), (659, 0.18), (784, 0.5)],
    "Startup.ZAQ.Helvar.wav": [(523, 0.12), (784, 0.12), (1047, 0.45)],
}

# The Sounds page's fourteen events (their keys in "sound.xml") and the
# default file of each.
EVENTS = {
    "Kickoff": "Kickoff.ZAQ.Rennick.wav",
    "AppStart": "Startup.ZAQ.Helvar.wav",
    "WelcomePopup": "Popup.ZAQ.Welcome.wav",
    "LauncherPopup": "Popup.ZAQ.Launcher.wav",
    "LauncherDismiss": "Dismiss.ZAQ.Launcher.wav",
    "MessagePopup": "Popup.ZAQ.Message.wav",
    "MessageDismiss": "Dismiss.ZAQ.Message.wav",
    "MenuPopup": "Popup.ZAQ.Menu.wav",
    "PanelPopup": "Popup.ZAQ.Panel.wav",
    "ButtonClick": "Feedback.ZAQ.Click.wav",
    "MessageNotify": "Notify.ZAQ.Message.wav",
    "SystemNotify": "Notify.ZAQ.System.wav",
    "WarnPopup": "Popup.ZAQ.Warn.wav",
    "AlertPopup": "Popup.ZAQ.Alert.wav",
}

# Preset name -> (events switched on, whether each names its file). Every
# preset states all fourteen events in both catalogs, so loading one
# replaces the whole set.
PRESETS = {
    "Standard": (set(EVENTS), True),
    "Quiet": ({"MessageNotify", "SystemNotify", "WarnPopup", "AlertPopup"}, False),
}


def preset_text(events_on, named):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<configuration>", '  <config catalog="State">']
    lines += [f'    <property key="{name}" value="{int(name in events_on)}"/>' for name in EVENTS]
    lines += ["  </config>", '  <config catalog="Path">']
    lines += [f'    <property key="{name}" value="{"./Sounds/" + file if named else ""}"/>'
              for name, file in EVENTS.items()]
    lines += ["  </config>", "</configuration>", ""]
    return "\n".join(lines)


def tone(frequency, seconds):
    count = int(RATE * seconds)
    attack = max(1, int(RATE * 0.004))
    for i in range(count):
        # A short attack, then an exponential fade, so notes never click.
        envelope = min(1.0, i / attack) * math.exp(-4.0 * i / count)
        value = 0.35 * envelope * math.sin(2 * math.pi * frequency * i / RATE)
        sample = int(value * 32767)
        yield struct.pack("<hh", sample, sample)


def main(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name, notes in SOUNDS.items():
        frames = b"".join(b"".join(tone(f, s)) for f, s in notes)
        with wave.open(str(folder / name), "wb") as out:
            out.setnchannels(2)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(frames)
    for name, (events_on, named) in PRESETS.items():
        (folder / f"{name}.xml.preset").write_text(preset_text(events_on, named), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1])
