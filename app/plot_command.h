#pragma once

#include "cli/command.h"

#include <QCoreApplication>

#include <memory>

namespace app {

// `kestovan --plot FILE --output OUT.png|.svg|.pdf [--what WHAT] [--size WxH]`:
// the analysis tab's plots of a recording as a picture, drawn by the tab's
// own widgets on the offscreen platform, for bug reports and scripts.
cli::Command PlotCommand();

// The application object the drawing commands run in.
std::unique_ptr<QCoreApplication> DrawingApplication(int& argc, char** argv);

} // namespace app
