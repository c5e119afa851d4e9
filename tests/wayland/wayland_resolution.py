"""Resolution on Wayland: two clicks a known distance apart and a move show
the distance times the factor of the chosen travel length, for every travel
item, as under X (tests/e2e/test_resolution.py, whose scenario this runs).
The meter reads positions inside its box alone, which Wayland gives."""

from wayland_session import run_wayland_scenario
from test_resolution import scenario

if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario)
