"""Buttons on Wayland: the clicks, chatter and wheel notches of the X
scenario (tests/e2e/test_buttons.py), sent through the compositor's virtual
pointer, reach the buttons tab alike."""

from wayland_session import run_wayland_scenario
from test_buttons import scenario

if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario)
