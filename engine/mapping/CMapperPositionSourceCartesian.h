// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/mapping/CAxisStepSeries.h"
#include "engine/mapping/CMapperPositionSource.h"
#include "types/core/COrientation.h"

/// A Cartesian grid of points built from three axis ranges, visited with the same orientation
/// at every point. X is the outermost axis and Z the innermost, so consecutive points differ
/// first in Z.
///
/// The number of points on an axis is worked out first, from (stop - start) / step with a
/// tolerance of a billionth of a step, and point i lies at start + i * step (the last one at
/// stop itself when it falls on the stop value). Adding the step up repeatedly would lose the
/// stop point to rounding: 0.1 added three times is already above 0.3. Points are computed when
/// asked for, so the grid costs no memory whatever its size.
///
/// Refused grids are empty and logged: a step of 0.001 or less, a value that is not a finite
/// number, or more than kMaxPointCount points (a mapping run that could never end). A grid
/// without any point says why in `GetProblem`, for the page to show.
class CMapperPositionSourceCartesian : public CMapperPositionSource
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CAxisStepSeries* X           READ GetX           CONSTANT)
    Q_PROPERTY(CAxisStepSeries* Y           READ GetY           CONSTANT)
    Q_PROPERTY(CAxisStepSeries* Z           READ GetZ           CONSTANT)
    Q_PROPERTY(COrientation*    Orientation READ GetOrientation CONSTANT)
    // clang-format on

public:
    static constexpr double kMinStepSize = 0.001;  ///< steps at or below this are refused
    static constexpr int kMaxPointCount = 10000000;

    explicit CMapperPositionSourceCartesian(QObject* parent = nullptr);
    ~CMapperPositionSourceCartesian() override;

    CAxisStepSeries* GetX() { return &m_X; }
    CAxisStepSeries* GetY() { return &m_Y; }
    CAxisStepSeries* GetZ() { return &m_Z; }
    COrientation* GetOrientation() { return &m_Orientation; }

    void Reset() override;
    bool GetNextPosition(CPosition& position, COrientation& orientation) override;

    /// Number of points of the grid as it stands (0 for a refused grid).
    int GetPointCount() const;
    /// Why the grid has no point (the first faulty axis), empty when it has points.
    QString GetProblem() const { return m_Problem; }
    /// Coordinates of grid point `index`; false when the index is outside the grid.
    bool GetPoint(int index, double& x, double& y, double& z) const;
    /// Index of the next point `GetNextPosition` gives.
    int GetCursor() const { return m_Cursor; }

signals:
    /// The grid was worked out again (its points or its problem may have changed).
    void PointsChanged();

public slots:
    void InitializePositions();

private:
    struct Axis
    {
        double start = 0.0;
        double stop = 0.0;
        double step = 0.0;
        int count = 0;
        double ValueAt(int index) const;
    };

    /// The grid of the three axes as they stand; `m_Problem` says why it has no point.
    void WorkOutGrid();

    CAxisStepSeries m_X;
    CAxisStepSeries m_Y;
    CAxisStepSeries m_Z;
    COrientation m_Orientation;
    Axis m_GridX;
    Axis m_GridY;
    Axis m_GridZ;
    int m_Cursor = 0;
    QString m_Problem;
};
