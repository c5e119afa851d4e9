"""Accessibility on Wayland: the program chosen, pressed and read over
AT-SPI alone, as under X (tests/e2e/test_accessibility.py, whose scenario
this runs). The bus is the session's, as on any desktop; only positions
differ, which the actions do not need."""

from wayland_session import run_wayland_scenario
from test_accessibility import scenario

if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario)
