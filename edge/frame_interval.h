#pragma once

namespace edge {

// The primary screen's frame period in whole milliseconds (60 Hz when the
// screen does not say): how often the feeds hand their reports to the
// window thread. Call after the application object exists.
int FrameIntervalMs();

} // namespace edge
