#pragma once

#include "capture/file_error.h"

#include <QString>

namespace translations {

// The words of capture::DescribeFileError() for `error` (an errno, or
// capture::NotAFile), in the user's language, naming `path`; the system's
// own words follow where the text alone would say too little. Lower case,
// without a full stop, as the command line's lines are.
QString FileFailure(int error, capture::FileUse use, const QString& path);

} // namespace translations
