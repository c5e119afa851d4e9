#pragma once

#include "analysis/cpi_pass.h"

#include <QString>

namespace translations {

// Why a pass is left out of the resolution's mean, in the user's language
// ("utrata danych", "ukośny", or both); empty for a pass that counts. The
// sensor tab and --cpi show the same words.
QString LeftOutReason(const analysis::Pass& pass);

} // namespace translations
