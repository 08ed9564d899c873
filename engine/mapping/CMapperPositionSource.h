// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class CPosition;
class COrientation;

/// Where a stop-and-go mapping run takes its points from. The mapping operation calls `Reset`
/// and then `GetNextPosition` once per point until it answers false.
class CMapperPositionSource : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(eType Type READ GetType WRITE SetType NOTIFY TypeChanged)
    // clang-format on

public:
    enum eType
    {
        Cartesian = 1,
        File = 2
    };
    Q_ENUM(eType)

    CMapperPositionSource(eType type, QObject* parent = nullptr);
    ~CMapperPositionSource() override;

    eType GetType() const { return m_Type; }
    void SetType(eType type);

    /// The word the operation-parameter file stores for the source: "Cartesian", "File", or
    /// "Error" for a type that is neither.
    QString GetTypeName() const;
    static QString TypeName(eType type);

    /// Restarts at the first point.
    virtual void Reset() = 0;
    /// Writes the next point into the caller's objects (numbers only, no signals) and moves on;
    /// false, with both arguments untouched, once every point has been given.
    virtual bool GetNextPosition(CPosition& position, COrientation& orientation) = 0;

signals:
    void TypeChanged(CMapperPositionSource::eType type);

private:
    eType m_Type;
};
