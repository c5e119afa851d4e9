#pragma once

namespace ui {

// Makes assistive technology see a RateListView as a list whose rows are its
// items, named by their texts. Safe to call more than once; RateListView
// calls it itself.
void installRateListAccessibility();

} // namespace ui
