// The command language of the test injectors (xinject, wlinject), over any
// way of sending pointer input.
//
// Each argument is one command; without arguments the commands are read from
// standard input, one a line. Moves at a rate are paced by absolute deadlines
// on CLOCK_MONOTONIC, so a late event never shifts the ones after it and the
// rate the program under test sees is the rate asked for.
//
//   move X Y                      put the pointer at (X, Y) on the screen
//   press BUTTON | release BUTTON BUTTON is left, middle, right or 1..9, in
//                                 X's numbering: 4 and 5 the wheel up and
//                                 down, 6 and 7 left and right, 8 back, 9 forward
//   click X Y BUTTON              move, press, release
//   sleep MS
//   sync                          wait until the server has handled everything sent
//   move-rate RATE COUNT X0 Y0 [--button B] [--step DX DY]
//       COUNT moves at RATE a second. The pointer is first put at (X0, Y0)
//       (no event if it is there already), the button is pressed there if
//       given and released after the last move. Without --step the pointer
//       steps between (X0 + 1, Y0) and (X0, Y0); with it, move i goes to
//       (X0 + i * DX, Y0 + i * DY).
//   path RATE X1 Y1 X2 Y2 ...     moves through the listed points at RATE a second
//   relative RATE [--accel NUM DEN THRESHOLD] DX1 DY1 DX2 DY2 ...
//       moves by (DX, DY), one step at each of RATE deadlines a second, as a
//       mouse does; a step of 0 0 sends nothing and lets its deadline pass.
//       With --accel, a step of more than THRESHOLD in |DX| + |DY| goes
//       NUM / DEN times as far (the fractions carried to the next step), the
//       classic X scheme xset(1) describes, for servers that accelerate no
//       injected motion.
//   clicks BUTTON COUNT HOLD_MS GAP_MS
//       COUNT presses of BUTTON where the pointer is, each held HOLD_MS and
//       followed by GAP_MS up before the next (fractions allowed), on absolute
//       deadlines: a bouncing switch, or clean clicks, with known timing.
//
// The injectors keep the normal scheduling policy on purpose: under a
// real-time one their spinning holds a processor that the display server,
// woken on that processor, then waits for until it is moved to another, and
// events reach the program in bunches several milliseconds apart.
//
// Every timed move changes the position: a move to where the pointer already
// is would produce no event at all. What was sent is printed as key=value
// pairs, one line per command, for the caller to parse.

#pragma once

#include <optional>

namespace inject {

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

// One way of sending input to a display server.
class Pointer {
public:
    virtual ~Pointer() = default;
    // Puts the pointer at a place on the screen.
    virtual void Move(Point p) = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    // BUTTON in X's numbering, 1 to 9.
    virtual void Button(unsigned button, bool down) = 0;
    // Returns once the server has handled everything sent.
    virtual void Sync() = 0;
    // Where the pointer is, if the server tells.
    virtual std::optional<Point> Position() = 0;
};

// Runs the commands of the command line, or of standard input when it has
// none, and returns the exit status: 0, or 1 after a command failed.
int RunCommands(Pointer& pointer, int argc, char** argv, const char* name);

} // namespace inject
