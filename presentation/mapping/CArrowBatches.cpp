// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CArrowBatches.h"

#include <QColor>
#include <QMetaMethod>
#include <QQmlListReference>
#include <QQuaternion>
#include <QSaveFile>
#include <QTextStream>
#include <QVector3D>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "presentation/mapping/CVectorStore.h"

using QtDataVisualization::QAbstract3DSeries;
using QtDataVisualization::QScatterDataArray;
using QtDataVisualization::QScatterDataItem;

namespace {

// The arrow in the graph's scene: length at factor 1 and full magnitude, shaft and head radius,
// where the head starts (part of the length).
constexpr double kArrowLength = 1.97;
constexpr double kShaftRadius = 0.006;
constexpr double kHeadRadius = 0.016;
// About 0.736 of the length, so the head gets shorter together with the arrow.
constexpr double kHeadStart = 1.45 / 1.97;
// A scatter item's mesh is drawn at a third of its size with item size 1.
constexpr double kMeshUnitsPerScene = 3.0;
// The vertex numbers written in MeshPath (2..4, 5..7, 8) hold for three sides only; another value
// needs new numbers there.
constexpr int kSides = 3;
constexpr double kPi = 3.14159265358979323846;
const QColor kArrowColour(220, 30, 30);

/// The scatter item of an arrow: where it stands and how it is turned.
QScatterDataItem ItemOf(const CVector3DRecord& record)
{
    return QScatterDataItem(
        QVector3D(static_cast<float>(record.PosX), static_cast<float>(record.PosY), static_cast<float>(record.PosZ)),
        QQuaternion(static_cast<float>(record.QuatScalar), static_cast<float>(record.QuatX),
                    static_cast<float>(record.QuatY), static_cast<float>(record.QuatZ)));
}

QString ObjNumber(double value) { return QString::number(value, 'f', 6); }

/// Calls the graph's invokable `name` with one series.
bool CallWithSeries(QObject* graph, const char* name, QtDataVisualization::QScatter3DSeries* series)
{
    // The graph is known only as a QObject, so the method is looked up by name and parameter count
    // in its meta-object. The result is false when no method matches or the call fails.
    const QMetaObject* meta = graph->metaObject();
    for (int i = meta->methodOffset() - 1; i < meta->methodCount(); ++i) {
        if (i < 0) {
            continue;
        }
        const QMetaMethod method = meta->method(i);
        if (method.name() != name || method.parameterCount() != 1) {
            continue;
        }
        // The argument carries the type name the method itself declares. The direct call runs
        // before this function returns, so the address of the local `series` and the bytes of
        // `type` stay valid throughout.
        const QByteArray type = method.parameterTypes().constFirst();
        return method.invoke(graph, Qt::DirectConnection, QGenericArgument(type.constData(), &series));
    }
    return false;
}

}  // namespace

CArrowBatches::CArrowBatches(QObject* parent) : QObject(parent), m_FlushTimer(this)
{
    m_FlushTimer.setSingleShot(true);
    m_FlushTimer.setInterval(kFlushIntervalMs);
    connect(&m_FlushTimer, &QTimer::timeout, this, &CArrowBatches::Flush);
}

CArrowBatches::~CArrowBatches() { Clear(); }

void CArrowBatches::SetGraph(QObject* graph)
{
    if (graph == m_Graph.data()) {
        return;
    }
    // Must run before m_Graph changes, because RemoveSeries takes the series out of the graph
    // m_Graph points to. The new graph stays empty until the next Rebuild, or until a Flush finds
    // that the counts do not match and rebuilds.
    Clear();
    m_Graph = graph;
}

int CArrowBatches::VisibleCount() const
{
    if (m_Graph.isNull()) {
        return 0;
    }
    return Limit();
}

int CArrowBatches::SeriesCount() const
{
    int count = 0;
    for (const Batches& batches : m_Batches) {
        for (const Batch& batch : batches) {
            // A batch gets its series only once it has arrows to show. A series hidden by
            // ShowFirst still counts.
            count += batch.series.isNull() ? 0 : 1;
        }
    }
    return count;
}

// Maps a magnitude to one of kLengthSteps mesh lengths: 0 gives step 0, the maximum or more gives
// the last step, and half the maximum gives 0.5 * (kLengthSteps - 1), rounded. The sign is
// ignored. Without a positive maximum each arrow gets step 0.
int CArrowBatches::StepOf(const CVector3DRecord& record) const
{
    const double relative = m_MaxScale > 0.0 ? std::fabs(record.Scale) / m_MaxScale : 0.0;
    // Must come before the clamp and the rounding, as NaN passes through std::clamp and has no
    // integer result.
    if (!std::isfinite(relative)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(relative, 0.0, 1.0) * (kLengthSteps - 1)));
}

// Returns the mesh file for a step at the current length factor and writes it on first use. Factor
// 0.75 and step 4 give "arrow-750-4.obj"; factors that round to the same thousandth share a file.
QString CArrowBatches::MeshPath(int step)
{
    if (!m_MeshFolder) {
        m_MeshFolder = std::make_unique<QTemporaryDir>();
    }
    const int factor = static_cast<int>(std::lround(std::clamp(m_LengthFactor, 0.0, 1.0) * 1000.0));
    const QString path = m_MeshFolder->filePath(QStringLiteral("arrow-%1-%2.obj").arg(factor).arg(step));
    if (m_Meshes.contains(path)) {
        return path;
    }
    // A three-sided arrow along +Y from the origin: a thin shaft that widens from the origin
    // to the neck, the head and the head's base, which closes the shaft too. Every corner has
    // one normal, so the graph keeps eight vertices per arrow.
    const double length =
        std::max(1e-6, kArrowLength * factor / 1000.0 * step / (kLengthSteps - 1)) * kMeshUnitsPerScene;
    // Only the length depends on step and factor. The radii stay at 0.018 and 0.048 mesh units, so
    // short arrows are as thick as long ones.
    const double shaft = kShaftRadius * kMeshUnitsPerScene;
    const double head = kHeadRadius * kMeshUnitsPerScene;
    // At full length, 1.97 * 3 = 5.91, the neck lies at 4.35.
    const double neck = length * kHeadStart;
    QString text;
    QTextStream out(&text);
    out << "# Mapping arrow, generated\n";
    const auto vertex = [&out](double x, double y, double z) {
        out << "v " << ObjNumber(x) << ' ' << ObjNumber(y) << ' ' << ObjNumber(z) << '\n';
    };
    const auto normal = [&out](double x, double y, double z) {
        const double n = std::sqrt(x * x + y * y + z * z);
        out << "vn " << ObjNumber(x / n) << ' ' << ObjNumber(y / n) << ' ' << ObjNumber(z / n) << '\n';
    };
    double c[kSides];
    double s[kSides];
    for (int i = 0; i < kSides; ++i) {
        // Places the corners at 90, 210 and 330 degrees around the Y axis.
        const double angle = 2.0 * kPi * i / kSides + kPi / 2.0;
        c[i] = std::cos(angle);
        s[i] = std::sin(angle);
    }
    // The faces below refer to vertices by their position in the file, counted from 1. Each vertex
    // is followed by its normal, so one number serves for both, and the order of these calls must
    // not change.
    vertex(0.0, 0.0, 0.0);  // 1 tail
    normal(0.0, -1.0, 0.0);
    for (int i = 0; i < kSides; ++i) {
        vertex(shaft * c[i], neck, shaft * s[i]);  // 2..4 neck
        normal(c[i], 0.0, s[i]);
    }
    // Tilts the head's normals so that they stand at right angles to the line from base to tip:
    // radius 0.048 over a head 1.56 long gives about 0.031. The lower bound prevents a division by
    // zero.
    const double rise = head / std::max(1e-9, length - neck);
    for (int i = 0; i < kSides; ++i) {
        vertex(head * c[i], neck, head * s[i]);  // 5..7 head base
        normal(c[i], rise, s[i]);
    }
    vertex(0.0, length, 0.0);  // 8 tip
    normal(0.0, 1.0, 0.0);
    // Qt Data Visualization expects texture coordinates in a user-defined mesh. The arrows have a
    // uniform colour, so one coordinate serves every corner.
    out << "vt 0.5 0.5\n";
    // Counter-clockwise seen from outside.
    const auto face = [&out](int v1, int v2, int v3) {
        out << "f " << v1 << "/1/" << v1 << ' ' << v2 << "/1/" << v2 << ' ' << v3 << "/1/" << v3 << '\n';
    };
    // Each side adds one shaft triangle from the tail and one head triangle to the tip. For the
    // last side j wraps to 0, which gives the faces 1-4-2 and 7-8-5.
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        face(1, 2 + i, 2 + j);
        face(5 + i, 8, 5 + j);
    }
    face(5, 6, 7);
    // The stream buffers its output; without the flush `text` could lack the last lines.
    out.flush();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toLatin1()) < 0 || !file.commit()) {
        qWarning().noquote() << "Could not write the arrow mesh" << path;
    }
    // Recorded after a failed write as well, so each path is written, and warned about, at most
    // once.
    m_Meshes.insert(path);
    return path;
}

// Returns the batch's series and creates it on first need. The result is null when there is no
// graph or its list refuses the series, so callers must check it. `step` only matters at creation.
CArrowBatches::Series* CArrowBatches::SeriesFor(Batch& batch, int step)
{
    if (batch.series.isNull() && !m_Graph.isNull()) {
        auto* created = new Series();
        created->setMesh(QAbstract3DSeries::MeshUserDefined);
        created->setUserDefinedMesh(MeshPath(step));
        created->setMeshSmooth(false);
        created->setColorStyle(QtDataVisualization::Q3DTheme::ColorStyleUniform);
        created->setBaseColor(kArrowColour);
        created->setItemSize(1.0F);
        created->setItemLabelVisible(false);
        QQmlListReference list(m_Graph.data(), "seriesList");
        if (!list.isValid() || !list.append(created)) {
            // The graph did not take the series, so it is still owned here.
            delete created;
            return nullptr;
        }
        batch.series = created;
    }
    return batch.series.data();
}

// Takes the pointer by reference and clears it first, so the batch no longer names the series
// while the graph lets go of it. The series must leave a living graph before it is deleted.
void CArrowBatches::RemoveSeries(QPointer<Series>& series)
{
    if (series.isNull()) {
        return;
    }
    Series* gone = series.data();
    series.clear();
    if (!m_Graph.isNull()) {
        CallWithSeries(m_Graph.data(), "removeSeries", gone);
    }
    delete gone;
}

void CArrowBatches::Clear()
{
    const bool hadArrows = m_Count > 0;
    for (Batches& batches : m_Batches) {
        for (Batch& batch : batches) {
            RemoveSeries(batch.series);
        }
        batches.clear();
    }
    m_Steps.clear();
    m_Count = 0;
    // -1 stands for "all arrows shown"; a value of 0 or more is the limit set by ShowFirst.
    m_Visible = -1;
    m_PendingAppends = 0;
    // Appends still waiting are forgotten along with the pointer to their store.
    m_PendingStore = nullptr;
    m_FlushTimer.stop();
    if (hadArrows) {
        emit CountsChanged();
    }
}

// Gives each batch with a positive target a new array holding its first `target` arrows; a target
// of 0 or less leaves the batch as it is. The store must match m_Steps index for index, and
// `targets` must have one entry per batch.
void CArrowBatches::Refill(const CVectorStore& store, const Targets& targets)
{
    std::array<std::vector<std::unique_ptr<QScatterDataArray>>, kLengthSteps> arrays;
    for (std::size_t step = 0; step < arrays.size(); ++step) {
        arrays[step].resize(targets[step].size());
    }
    // Where each step's next arrow goes: its batch and its place in it.
    std::array<std::size_t, kLengthSteps> batchOf{};
    std::array<int, kLengthSteps> placeOf{};
    for (int i = 0; i < m_Count; ++i) {
        const std::size_t step = m_Steps[static_cast<std::size_t>(i)];
        const std::size_t b = batchOf[step];
        const Batches& batches = m_Batches[step];
        if (b >= batches.size()) {
            continue;  // cannot happen: every stored arrow has its batch
        }
        const int target = targets[step][b];
        if (placeOf[step] < target) {
            std::unique_ptr<QScatterDataArray>& array = arrays[step][b];
            if (!array) {
                array = std::make_unique<QScatterDataArray>();
                array->reserve(target);
            }
            array->append(ItemOf(store.At(i)));
        }
        // Moves on by the batch's own count, not by its target or kBatchSize: arrows beyond the
        // target still take up places, and DropOldest may have shortened the first batch.
        if (++placeOf[step] >= batches[b].count) {
            ++batchOf[step];
            placeOf[step] = 0;
        }
    }
    for (int step = 0; step < kLengthSteps; ++step) {
        Batches& batches = m_Batches[static_cast<std::size_t>(step)];
        for (std::size_t b = 0; b < batches.size(); ++b) {
            const int target = targets[static_cast<std::size_t>(step)][b];
            std::unique_ptr<QScatterDataArray>& array = arrays[static_cast<std::size_t>(step)][b];
            if (target <= 0 || !array) {
                continue;
            }
            Batch& batch = batches[b];
            Series* series = SeriesFor(batch, step);
            if (series == nullptr) {
                continue;
            }
            series->dataProxy()->resetArray(array.release());  // the proxy takes the array
            // Shown only after the new items are in, so a series that was hidden does not reappear
            // with its old ones.
            if (!series->isVisible()) {
                series->setVisible(true);
            }
            batch.shown = target;
        }
    }
}

void CArrowBatches::Rebuild(const CVectorStore& store, double maxScale)
{
    Clear();
    if (m_Graph.isNull()) {
        return;
    }
    // StepOf divides by m_MaxScale, so it must be set before the loop.
    m_MaxScale = maxScale;
    m_Count = store.Size();
    for (int i = 0; i < m_Count; ++i) {
        const int step = StepOf(store.At(i));
        // One byte per arrow, which limits kLengthSteps to 256.
        m_Steps.push_back(static_cast<unsigned char>(step));
        Batches& batches = m_Batches[static_cast<std::size_t>(step)];
        if (batches.empty() || batches.back().count >= kBatchSize) {
            batches.emplace_back();
        }
        ++batches.back().count;
    }
    // Each target is the full batch, so a rebuild shows all arrows.
    Targets targets;
    for (std::size_t step = 0; step < targets.size(); ++step) {
        for (const Batch& batch : m_Batches[step]) {
            targets[step].push_back(batch.count);
        }
    }
    Refill(store, targets);
    emit CountsChanged();
}

// Only notes the append; Flush does the drawing. Call it once per arrow, after the store has taken
// it. The store must stay alive until the flush, since only its address is kept.
void CArrowBatches::Appended(const CVectorStore& store, double maxScale)
{
    if (m_Graph.isNull()) {
        return;
    }
    m_PendingStore = &store;
    m_PendingMaxScale = maxScale;
    ++m_PendingAppends;
    // A running timer is not restarted, so a steady stream of arrows cannot keep postponing the
    // flush.
    if (!m_FlushTimer.isActive()) {
        m_FlushTimer.start();
    }
}

void CArrowBatches::DropOldest(int count)
{
    // The oldest arrows of each step are the first of its oldest batches; each series is
    // told once.
    std::array<int, kLengthSteps> drops{};
    // Counts the drops by step first. Three drops with steps 1, 1, 4 in front give two for step 1
    // and one for step 4, hence one removal per batch instead of one per arrow.
    for (int d = 0; d < count && !m_Steps.empty(); ++d) {
        ++drops[m_Steps.front()];
        m_Steps.pop_front();
        --m_Count;
    }
    for (std::size_t step = 0; step < drops.size(); ++step) {
        Batches& batches = m_Batches[step];
        int left = drops[step];
        while (left > 0 && !batches.empty()) {
            Batch& oldest = batches.front();
            const int taken = std::min(left, oldest.count);
            left -= taken;
            oldest.count -= taken;
            // An emptied batch goes together with its series; any remaining drops come from the
            // next batch of the step.
            if (oldest.count == 0) {
                RemoveSeries(oldest.series);
                batches.pop_front();
                continue;
            }
            // Only a live run drops arrows, and it shows them all.
            oldest.shown = oldest.count;
            if (!oldest.series.isNull()) {
                oldest.series->dataProxy()->removeItems(0, taken);
            }
        }
    }
}

void CArrowBatches::Flush()
{
    // ShowFirst also calls this directly, before the timer has run out.
    m_FlushTimer.stop();
    const int appends = m_PendingAppends;
    const CVectorStore* pending = m_PendingStore;
    m_PendingAppends = 0;
    m_PendingStore = nullptr;
    if (appends == 0 || pending == nullptr || m_Graph.isNull()) {
        return;
    }
    const CVectorStore& store = *pending;
    const int size = store.Size();
    // What was held plus what was added, less what the store has now, is what it discarded at its
    // old end: 100 held, 5 appended and 100 stored make 5 drops.
    const int drops = m_Count + appends - size;
    // A new largest magnitude changes every arrow's length; a hidden tail, or a store that
    // changed otherwise, is drawn again too.
    if (m_PendingMaxScale != m_MaxScale || m_Visible >= 0 || appends > size || drops < 0 || drops > m_Count) {
        Rebuild(store, m_PendingMaxScale);
        return;
    }
    // Must come before the new arrows are sorted in, because it removes batches and `added` keeps
    // pointers to them.
    DropOldest(drops);
    // The new arrows by batch, each series told once.
    struct Added
    {
        Batch* batch;
        int step;
        QScatterDataArray items;
    };
    std::vector<Added> added;
    // For each step, the index of its latest entry in `added`, or -1. An index stays valid when
    // `added` grows, where a pointer would not.
    std::array<int, kLengthSteps> lastAdded;
    lastAdded.fill(-1);
    for (int i = size - appends; i < size; ++i) {
        const CVector3DRecord record = store.At(i);
        const int step = StepOf(record);
        m_Steps.push_back(static_cast<unsigned char>(step));
        ++m_Count;
        Batches& batches = m_Batches[static_cast<std::size_t>(step)];
        if (batches.empty() || batches.back().count >= kBatchSize) {
            batches.emplace_back();  // keeps the other batches where they are
        }
        Batch& batch = batches.back();
        ++batch.count;
        // All arrows are visible at this point, since a limited view was rebuilt above, so shown
        // rises together with count.
        ++batch.shown;
        int& last = lastAdded[static_cast<std::size_t>(step)];
        // A step gets a second entry when its batch fills up midway and a new one starts.
        if (last < 0 || added[static_cast<std::size_t>(last)].batch != &batch) {
            added.push_back({&batch, step, {}});
            last = static_cast<int>(added.size()) - 1;
        }
        added[static_cast<std::size_t>(last)].items.append(ItemOf(record));
    }
    for (Added& one : added) {
        Series* series = SeriesFor(*one.batch, one.step);
        if (series == nullptr) {
            continue;
        }
        const QScatterDataArray& items = *series->dataProxy()->array();
        const int size = items.size() + one.items.size();
        if (size <= items.capacity()) {
            series->dataProxy()->addItems(one.items);
            continue;
        }
        // The series' items grow by kGrowthStep at a time, a full batch to its size exactly:
        // the proxy's own growth would leave up to as much room again unused in every series.
        auto* grown = new QScatterDataArray();
        // Rounds up to a multiple of kGrowthStep, but not beyond kBatchSize; the outer max keeps
        // the reservation from falling below the size needed.
        grown->reserve(std::max(size, std::min(kBatchSize, (size + kGrowthStep - 1) / kGrowthStep * kGrowthStep)));
        // (operator+= would take over the reserved array's place when it is empty.)
        for (const QScatterDataItem& item : items) {
            grown->append(item);
        }
        for (const QScatterDataItem& item : one.items) {
            grown->append(item);
        }
        series->dataProxy()->resetArray(grown);  // the proxy takes the array
    }
    emit CountsChanged();
}

// Limits the view to the oldest `count` arrows. Batches wholly inside or outside the limit are
// mostly just shown or hidden; those whose shown part changes are refilled.
void CArrowBatches::ShowFirst(const CVectorStore& store, int count)
{
    if (m_Graph.isNull()) {
        return;
    }
    // Brings m_Steps and m_Count up to date with the store first. If this rebuilds, m_Visible
    // becomes -1 and the limit is applied again below.
    Flush();
    const int limit = std::clamp(count, 0, m_Count);
    // With 100 arrows, 40 stays 40, while 100 and 120 both become -1.
    const int visible = limit >= m_Count ? -1 : limit;
    if (visible == m_Visible) {
        return;
    }
    m_Visible = visible;
    // The first `limit` arrows are the first ones of each step: count them by step.
    std::array<int, kLengthSteps> shownOfStep{};
    for (int i = 0; i < limit; ++i) {
        ++shownOfStep[m_Steps[static_cast<std::size_t>(i)]];
    }
    Targets targets;
    bool refill = false;
    for (std::size_t step = 0; step < targets.size(); ++step) {
        // Hands the step's share to its batches from the oldest on: a share of 150 over batches of
        // 100, 100 and 30 shows 100, 50 and 0.
        int left = shownOfStep[step];
        for (Batch& batch : m_Batches[step]) {
            const int shown = std::min(left, batch.count);
            left -= shown;
            int target = -1;
            if (shown == 0) {
                if (!batch.series.isNull() && batch.series->isVisible()) {
                    // The items and `shown` are kept, so the batch can return later by visibility
                    // alone.
                    batch.series->setVisible(false);
                }
            } else if (shown != batch.shown) {
                target = shown;
                refill = true;
            } else if (!batch.series.isNull() && !batch.series->isVisible()) {
                batch.series->setVisible(true);
            }
            targets[step].push_back(target);
        }
    }
    if (refill) {
        Refill(store, targets);
    }
    emit CountsChanged();
}

// Changes only the meshes; positions and rotations stay. A factor outside 0 to 1 is stored as
// given and clamped in MeshPath.
void CArrowBatches::SetLengthFactor(double factor)
{
    if (!std::isfinite(factor) || factor == m_LengthFactor) {
        return;
    }
    m_LengthFactor = factor;
    for (int step = 0; step < kLengthSteps; ++step) {
        for (Batch& batch : m_Batches[static_cast<std::size_t>(step)]) {
            // Batches without a series pick up the new factor when SeriesFor creates one.
            if (!batch.series.isNull()) {
                batch.series->setUserDefinedMesh(MeshPath(step));
            }
        }
    }
}
