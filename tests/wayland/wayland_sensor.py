"""The sensor tab on Wayland tells a flat pointer from an accelerated one:
the X scenario (tests/e2e/test_sensor.py) in a sway session. A mouse faked
by umockdev replays its recording into the event node the tab reads, while
the same steps go to sway as relative motion of its virtual pointer, at the
recording's pace, one to one or through the classic acceleration the
injector applies (sway, like Xvfb, accelerates no virtual pointer's motion).
The window's side of each pair is then the compositor's wl_pointer motion."""

from wayland_session import WaylandSession
from test_sensor import main

if __name__ == "__main__":
    main(__doc__, WaylandSession)
