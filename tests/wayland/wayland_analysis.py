"""Analysis on Wayland: moves through the compositor's virtual pointer at
1000 and 8000 a second all become window reports at the injected rate, and
a recording opened through Qt's file dialog (a window of its own, found and
filled over AT-SPI) shows the numbers `kestovan --analyze --json` prints for
the same file: the X scenario (tests/e2e/test_analysis.py) in a sway
session."""

from wayland_session import run_wayland_scenario
from test_analysis import scenario

if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario)
