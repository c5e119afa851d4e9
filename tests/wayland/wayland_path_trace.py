"""Path trace on Wayland: a drag through the compositor's virtual pointer
leaves one black pixel at every injected position and nowhere else, the
magnifier shows the trace around the pointer, and "Czyść" from the popup
menu (an xdg popup of its own) empties both drawing boxes: the X scenario
(tests/e2e/test_path_trace.py) in a sway session. Positions are the
output's, which are the window's: sway tiles the one window over the
whole output."""

from wayland_session import run_wayland_scenario
from test_path_trace import scenario

if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario)
