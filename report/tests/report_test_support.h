// What the report tests and their helper program share.
#pragma once

#include <QTime>
#include <utility>

#include "column_design.h"

namespace korvane::test {

// Report `i` of writer `writer`, distinct from every other: the writer is in As, the sequence
// number in the time.
inline std::pair<ColumnDesign, QTime> numberedReport(int writer, int i) {
    ColumnDesign record;
    record.As = static_cast<float>(writer);
    return {record, QTime(writer, i / 60, i % 60)};
}

}  // namespace korvane::test
