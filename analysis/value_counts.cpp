/*
 * Counts values in pages of PageValues slots, allocated lazily, with a running total per page so
 * atRank can skip whole pages.
 */
#include "analysis/value_counts.h"

namespace analysis {

void ValueCounts::add(std::uint32_t value) {
    const std::size_t page = value / PageValues;
    if (page >= pages_.size()) {
        pages_.resize(page + 1);
        pageCounts_.resize(page + 1, 0);
    }
    // For example, value 5000 lands in page 1, slot 904; pages between stay empty vectors.
    if (pages_[page].empty())
        pages_[page].assign(PageValues, 0);
    ++pages_[page][value % PageValues];
    ++pageCounts_[page];
    ++count_;
}

std::uint32_t ValueCounts::atRank(std::uint64_t rank) const {
    if (count_ == 0)
        return 0;
    std::uint64_t before = 0;
    std::uint32_t last = 0;
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        if (pageCounts_[page] == 0)
            continue;
        const std::vector<std::uint64_t>& counts = pages_[page];
        // A page whose total does not reach rank is skipped whole, and its highest value is kept
        // for a rank beyond the count.
        if (before + pageCounts_[page] < rank) {
            before += pageCounts_[page];
            for (std::size_t i = PageValues; i-- > 0;)
                if (counts[i] > 0) {
                    last = std::uint32_t(page * PageValues + i);
                    break;
                }
            continue;
        }
        // For example, with 10 twice and 20 once, rank 3 passes 2 at 10 and reaches 3 at 20.
        for (std::size_t i = 0; i < PageValues; ++i) {
            before += counts[i];
            if (before >= rank)
                return std::uint32_t(page * PageValues + i);
        }
    }
    return last;
}

std::size_t ValueCounts::bytesHeld() const {
    // Capacities, since the memory held matters, not only what is in use.
    std::size_t bytes =
        pages_.capacity() * sizeof(pages_[0]) + pageCounts_.capacity() * sizeof(pageCounts_[0]);
    for (const std::vector<std::uint64_t>& page : pages_)
        bytes += page.capacity() * sizeof(page[0]);
    return bytes;
}

void ValueCounts::clear() {
    // Swapping with empties releases the capacity, which clear() would keep.
    std::vector<std::vector<std::uint64_t>>().swap(pages_);
    std::vector<std::uint64_t>().swap(pageCounts_);
    count_ = 0;
}

} // namespace analysis
