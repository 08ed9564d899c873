// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QVariant>
#include <QtTest>

// Writes a value twice through the meta-object system (the path QML takes) and returns how
// often the property's change signal fired: 1 for a compare-first setter, 2 for one that
// emits on every write. Fails the test when the property cannot be found or written.
inline int CountEmitsOfTwoWrites(QObject* object, const char* name, const QVariant& value)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0) {
        QTest::qFail(qPrintable(QStringLiteral("no property %1").arg(QLatin1String(name))), __FILE__, __LINE__);
        return -1;
    }
    const QMetaProperty property = meta->property(index);
    if (!property.hasNotifySignal()) {
        QTest::qFail("property has no change signal", __FILE__, __LINE__);
        return -1;
    }
    const QByteArray signal = QByteArray("2") + property.notifySignal().methodSignature();
    QSignalSpy spy(object, signal.constData());
    if (!property.write(object, value) || !property.write(object, value)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot write %1").arg(QLatin1String(name))), __FILE__, __LINE__);
        return -1;
    }
    return spy.count();
}
