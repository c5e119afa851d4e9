#pragma once

#include "measure/surface.h"

#include <QMetaType>
#include <QString>
#include <QTest>

// The surface's value types as test data columns and, readable, in QCOMPARE
// failure messages.
Q_DECLARE_METATYPE(measure::Rect)
Q_DECLARE_METATYPE(measure::Point)

namespace measure {

inline char* toString(const Rect& r) {
    return QTest::toString(
        QString("(%1, %2, %3, %4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom));
}

inline char* toString(const Point& p) {
    return QTest::toString(QString("(%1, %2)").arg(p.x).arg(p.y));
}

} // namespace measure
