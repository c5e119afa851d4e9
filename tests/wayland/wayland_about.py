"""About on Wayland: the emblem animates, a click stops it, and the pointer
over the stopped emblem gives exactly the frame the reference renderer
computes for a white light standing there, as under X
(tests/e2e/test_about.py, whose scenario this runs). The light follows the
pointer's position inside the emblem, never the global pointer position
that a Wayland client is not told."""

from wayland_session import run_wayland_scenario
from test_about import EXTRA, scenario

if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario, extra=EXTRA)
