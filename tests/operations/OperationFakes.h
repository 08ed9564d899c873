// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// In-process stand-ins for the mapper and trigger plug-ins, and the log that they and the shared
// fake instrument (with `eventLog` set) write, so the operation tests can see every call the
// operations make and in which order.

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include "tests/common/CFakeInstrument.h"
#include "types/core/CMeasureBlock.h"
#include "types/plugins/CMapperPluginOnTheFly.h"
#include "types/plugins/CMapperPluginStopAndGo.h"
#include "types/plugins/CTriggerPlugin.h"

/// Calls of every fake, in the order they happened.
inline QStringList& EventLog()
{
    static QStringList log;
    return log;
}

inline QSharedPointer<CMeasureBlock> MakeBlock(int samples, double bx = 1.0)
{
    return CFakeInstrument::MakeBlock(samples, bx);
}

class CFakeTrigger : public CTriggerPlugin
{
    Q_OBJECT
public:
    explicit CFakeTrigger(const QString& name) { Name = name; }
    int starts = 0;
    int stops = 0;
    void Start() override
    {
        ++starts;
        EventLog().append(Name + QStringLiteral(".start"));
    }
    void Stop() override
    {
        ++stops;
        EventLog().append(Name + QStringLiteral(".stop"));
    }
    void OnCloseRequested() override {}
};

/// A stage that arrives at once: `Ready` is emitted inside MoveTo, which only a queued
/// connection turns into a later call.
class CFakeStopAndGoMapper : public CMapperPluginStopAndGo
{
    Q_OBJECT
public:
    CFakeStopAndGoMapper()
    {
        Mode = kModeStopAndGo;
        Name = QStringLiteral("Fake stage");
    }
    QList<QList<double>> moves;
    int starts = 0;
    int stops = 0;
    bool readyOnArrival = true;

    void Start() override
    {
        ++starts;
        EventLog().append(QStringLiteral("mapper.start"));
    }
    void Stop() override
    {
        ++stops;
        EventLog().append(QStringLiteral("mapper.stop"));
    }
    CPosition GetPosition() override { return m_position; }
    COrientation GetOrientation() override { return m_orientation; }
    void OnCloseRequested() override {}
    void MoveTo(const CPosition& position, const COrientation& orientation) override
    {
        moves.append({position.GetX(), position.GetY(), position.GetZ()});
        EventLog().append(
            QStringLiteral("mapper.move %1 %2 %3").arg(position.GetX()).arg(position.GetY()).arg(position.GetZ()));
        m_position = position;
        m_orientation = orientation;
        if (readyOnArrival) {
            emit Ready();
        }
    }

private:
    CPosition m_position;
    COrientation m_orientation;
};

class CFakeOnTheFlyMapper : public CMapperPluginOnTheFly
{
    Q_OBJECT
public:
    CFakeOnTheFlyMapper()
    {
        Mode = kModeOnTheFly;
        Name = QStringLiteral("Fake tracker");
    }
    int starts = 0;
    int stops = 0;
    CPosition position;
    COrientation orientation;

    void Start() override { ++starts; }
    void Stop() override { ++stops; }
    CPosition GetPosition() override { return position; }
    COrientation GetOrientation() override { return orientation; }
    void OnCloseRequested() override {}
    void Pulse() { emit Acquire(position, orientation); }
};
