// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mapping/CMapperPositionSourceCartesian.h"

#include <QDebug>
#include <cmath>

#include "types/core/CPosition.h"

namespace {

// A point that lies within this fraction of a step beyond the stop value still belongs to the
// axis: it is the stop value itself, missed by the rounding of (stop - start) / step.
constexpr double kStepTolerance = 1e-9;

// Number of points of one axis as a double, so that absurd ranges cannot overflow an int
// before they are refused. Negative when the axis is refused. Why the axis has no point goes
// to `problem` unless an earlier axis has said why already.
double AxisPointCount(const QString& name, double start, double stop, double step, QString& problem)
{
    if (!std::isfinite(start) || !std::isfinite(stop) || !std::isfinite(step)) {
        qWarning().noquote()
            << QStringLiteral("%1 axis refused: start, stop and step must be finite numbers").arg(name);
        problem = problem.isEmpty()
                      ? CMapperPositionSourceCartesian::tr("%1: start, stop and step must be numbers").arg(name)
                      : problem;
        return -1.0;
    }
    if (step <= CMapperPositionSourceCartesian::kMinStepSize) {
        qDebug().noquote() << QStringLiteral("%1.StepSize is too small").arg(name);
        problem = problem.isEmpty() ? CMapperPositionSourceCartesian::tr("%1 step must be larger than %2")
                                          .arg(name)
                                          .arg(CMapperPositionSourceCartesian::kMinStepSize)
                                    : problem;
        return -1.0;
    }
    const double steps = (stop - start) / step;
    if (steps < -kStepTolerance) {
        problem =
            problem.isEmpty() ? CMapperPositionSourceCartesian::tr("%1 start is above %1 stop").arg(name) : problem;
        return 0.0;  // start above stop: the axis has no point
    }
    // A span too wide for a double gives infinity here, which the grid's size check refuses.
    return std::floor(steps + kStepTolerance) + 1.0;
}

}  // namespace

CMapperPositionSourceCartesian::CMapperPositionSourceCartesian(QObject* parent)
    : CMapperPositionSource(Cartesian, parent)
{
    connect(&m_X, &CAxisStepSeries::Updated, this, &CMapperPositionSourceCartesian::InitializePositions);
    connect(&m_Y, &CAxisStepSeries::Updated, this, &CMapperPositionSourceCartesian::InitializePositions);
    connect(&m_Z, &CAxisStepSeries::Updated, this, &CMapperPositionSourceCartesian::InitializePositions);
    InitializePositions();
}

CMapperPositionSourceCartesian::~CMapperPositionSourceCartesian() = default;

double CMapperPositionSourceCartesian::Axis::ValueAt(int index) const
{
    const double value = start + index * step;
    if (index == count - 1 && std::abs(value - stop) <= kStepTolerance * step) {
        return stop;
    }
    return value;
}

void CMapperPositionSourceCartesian::InitializePositions()
{
    m_Cursor = 0;
    m_GridX = m_GridY = m_GridZ = Axis{};
    m_Problem.clear();
    WorkOutGrid();
    emit PointsChanged();
}

void CMapperPositionSourceCartesian::WorkOutGrid()
{
    // Each axis is checked in turn, as the user reads them, so the message names the first
    // faulty one.
    QString problem;
    const double nx = AxisPointCount(QStringLiteral("X"), m_X.GetStart(), m_X.GetStop(), m_X.GetStepSize(), problem);
    double ny = -1.0;
    double nz = -1.0;
    if (nx >= 0) {
        ny = AxisPointCount(QStringLiteral("Y"), m_Y.GetStart(), m_Y.GetStop(), m_Y.GetStepSize(), problem);
    }
    if (nx >= 0 && ny >= 0) {
        nz = AxisPointCount(QStringLiteral("Z"), m_Z.GetStart(), m_Z.GetStop(), m_Z.GetStepSize(), problem);
    }
    if (nx < 0 || ny < 0 || nz < 0) {
        m_Problem = problem;
        return;
    }
    const double total = nx * ny * nz;
    if (total > kMaxPointCount) {
        qWarning().noquote() << QStringLiteral("Cartesian grid refused: %1 x %2 x %3 points, more than the %4 allowed")
                                    .arg(nx, 0, 'g', 6)
                                    .arg(ny, 0, 'g', 6)
                                    .arg(nz, 0, 'g', 6)
                                    .arg(kMaxPointCount);
        m_Problem = tr("The grid has more than %1 points").arg(kMaxPointCount);
        return;
    }
    if (total == 0) {
        // The first axis whose start lies above its stop has said so.
        m_Problem = problem;
        return;
    }
    m_GridX = {m_X.GetStart(), m_X.GetStop(), m_X.GetStepSize(), static_cast<int>(nx)};
    m_GridY = {m_Y.GetStart(), m_Y.GetStop(), m_Y.GetStepSize(), static_cast<int>(ny)};
    m_GridZ = {m_Z.GetStart(), m_Z.GetStop(), m_Z.GetStepSize(), static_cast<int>(nz)};
}

int CMapperPositionSourceCartesian::GetPointCount() const { return m_GridX.count * m_GridY.count * m_GridZ.count; }

bool CMapperPositionSourceCartesian::GetPoint(int index, double& x, double& y, double& z) const
{
    if (index < 0 || index >= GetPointCount()) {
        return false;
    }
    const int iz = index % m_GridZ.count;
    const int iy = (index / m_GridZ.count) % m_GridY.count;
    const int ix = index / (m_GridZ.count * m_GridY.count);
    x = m_GridX.ValueAt(ix);
    y = m_GridY.ValueAt(iy);
    z = m_GridZ.ValueAt(iz);
    return true;
}

void CMapperPositionSourceCartesian::Reset()
{
    m_Cursor = 0;
    InitializePositions();
}

bool CMapperPositionSourceCartesian::GetNextPosition(CPosition& position, COrientation& orientation)
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!GetPoint(m_Cursor, x, y, z)) {
        return false;
    }
    orientation = m_Orientation;
    CPosition point;
    point.SetX(x);
    point.SetY(y);
    point.SetZ(z);
    position = point;
    ++m_Cursor;
    return true;
}
