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
constexpr double kHeadStart = 1.45 / 1.97;
// A scatter item's mesh is drawn at a third of its size with item size 1.
constexpr double kMeshUnitsPerScene = 3.0;
constexpr int kSides = 3;
constexpr double kPi = 3.14159265358979323846;
const QColor kArrowColour(220, 30, 30);

QString ObjNumber(double value) { return QString::number(value, 'f', 6); }

/// Calls the graph's invokable `name` with one series.
bool CallWithSeries(QObject* graph, const char* name, QtDataVisualization::QScatter3DSeries* series)
{
    const QMetaObject* meta = graph->metaObject();
    for (int i = meta->methodOffset() - 1; i < meta->methodCount(); ++i) {
        if (i < 0) {
            continue;
        }
        const QMetaMethod method = meta->method(i);
        if (method.name() != name || method.parameterCount() != 1) {
            continue;
        }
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
    for (const Batch& batch : m_Batches) {
        for (const QPointer<Series>& series : batch.series) {
            count += series.isNull() ? 0 : 1;
        }
    }
    return count;
}

int CArrowBatches::StepOf(const CVector3DRecord& record) const
{
    const double relative = m_MaxScale > 0.0 ? std::fabs(record.Scale) / m_MaxScale : 0.0;
    if (!std::isfinite(relative)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(relative, 0.0, 1.0) * (kLengthSteps - 1)));
}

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
    // A three-sided arrow along +Y from the origin: the shaft, the head and the head's base.
    const double length =
        std::max(1e-6, kArrowLength * factor / 1000.0 * step / (kLengthSteps - 1)) * kMeshUnitsPerScene;
    const double shaft = kShaftRadius * kMeshUnitsPerScene;
    const double head = kHeadRadius * kMeshUnitsPerScene;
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
        const double angle = 2.0 * kPi * i / kSides + kPi / 2.0;
        c[i] = std::cos(angle);
        s[i] = std::sin(angle);
    }
    for (int i = 0; i < kSides; ++i) {
        vertex(shaft * c[i], 0.0, shaft * s[i]);  // 1..3 shaft bottom
    }
    for (int i = 0; i < kSides; ++i) {
        vertex(shaft * c[i], neck, shaft * s[i]);  // 4..6 shaft top
    }
    for (int i = 0; i < kSides; ++i) {
        vertex(head * c[i], neck, head * s[i]);  // 7..9 head base
    }
    vertex(0.0, length, 0.0);  // 10 tip
    out << "vt 0.5 0.5\n";
    for (int i = 0; i < kSides; ++i) {
        normal(c[i], 0.0, s[i]);  // 1..3 shaft
    }
    const double rise = head / std::max(1e-9, length - neck);
    for (int i = 0; i < kSides; ++i) {
        normal(c[i], rise, s[i]);  // 4..6 head
    }
    normal(0.0, 1.0, 0.0);   // 7 tip
    normal(0.0, -1.0, 0.0);  // 8 under the head
    const auto face = [&out](int v1, int n1, int v2, int n2, int v3, int n3) {
        out << "f " << v1 << "/1/" << n1 << ' ' << v2 << "/1/" << n2 << ' ' << v3 << "/1/" << n3 << '\n';
    };
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        face(1 + i, 1 + i, 4 + i, 1 + i, 4 + j, 1 + j);
        face(1 + i, 1 + i, 4 + j, 1 + j, 1 + j, 1 + j);
        face(7 + i, 4 + i, 10, 7, 7 + j, 4 + j);
    }
    face(7, 8, 8, 8, 9, 8);
    out.flush();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toLatin1()) < 0 || !file.commit()) {
        qWarning().noquote() << "Could not write the arrow mesh" << path;
    }
    m_Meshes.insert(path);
    return path;
}

CArrowBatches::Series* CArrowBatches::SeriesFor(Batch& batch, int step)
{
    QPointer<Series>& series = batch.series[static_cast<std::size_t>(step)];
    if (series.isNull() && !m_Graph.isNull()) {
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
            delete created;
            return nullptr;
        }
        series = created;
    }
    return series.data();
}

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
    for (Batch& batch : m_Batches) {
        for (QPointer<Series>& series : batch.series) {
            RemoveSeries(series);
        }
    }
    m_Batches.clear();
    m_Steps.clear();
    m_FirstSerial = 0;
    m_FirstBatchSerial = 0;
    m_Count = 0;
    m_Visible = -1;
    m_PendingAppends = 0;
    m_PendingStore = nullptr;
    m_FlushTimer.stop();
    if (hadArrows) {
        emit CountsChanged();
    }
}

void CArrowBatches::BatchRange(std::size_t index, int& first, int& last) const
{
    const long long start = m_FirstBatchSerial + static_cast<long long>(index) * kBatchSize;
    first = static_cast<int>(std::max(0LL, start - m_FirstSerial));
    last = static_cast<int>(std::min(static_cast<long long>(m_Count), start + kBatchSize - m_FirstSerial));
    last = std::max(first, last);
}

void CArrowBatches::FillBatch(const CVectorStore& store, std::size_t index, int shown)
{
    Batch& batch = m_Batches[index];
    int first = 0;
    int last = 0;
    BatchRange(index, first, last);
    std::array<QScatterDataArray*, kLengthSteps> arrays{};
    for (int i = first; i < std::min(last, first + shown); ++i) {
        const CVector3DRecord* record = store.At(i);
        const std::size_t step = m_Steps[static_cast<std::size_t>(i)];
        if (arrays[step] == nullptr) {
            arrays[step] = new QScatterDataArray();
            arrays[step]->reserve(last - first);
        }
        arrays[step]->append(
            QScatterDataItem(QVector3D(static_cast<float>(record->PosX), static_cast<float>(record->PosY),
                                       static_cast<float>(record->PosZ)),
                             QQuaternion(static_cast<float>(record->QuatScalar), static_cast<float>(record->QuatX),
                                         static_cast<float>(record->QuatY), static_cast<float>(record->QuatZ))));
    }
    for (int step = 0; step < kLengthSteps; ++step) {
        QScatterDataArray* array = arrays[static_cast<std::size_t>(step)];
        if (array == nullptr) {
            RemoveSeries(batch.series[static_cast<std::size_t>(step)]);
            continue;
        }
        Series* series = SeriesFor(batch, step);
        if (series == nullptr) {
            delete array;
            continue;
        }
        array->squeeze();
        series->dataProxy()->resetArray(array);  // the proxy takes the array
        if (!series->isVisible()) {
            series->setVisible(true);
        }
    }
    batch.shown = std::min(shown, last - first);
}

void CArrowBatches::Rebuild(const CVectorStore& store, double maxScale)
{
    Clear();
    if (m_Graph.isNull()) {
        return;
    }
    m_MaxScale = maxScale;
    m_Count = store.Size();
    for (int i = 0; i < m_Count; ++i) {
        m_Steps.push_back(static_cast<unsigned char>(StepOf(*store.At(i))));
    }
    const int batches = (m_Count + kBatchSize - 1) / kBatchSize;
    m_Batches.resize(static_cast<std::size_t>(batches));
    for (int b = 0; b < batches; ++b) {
        FillBatch(store, static_cast<std::size_t>(b), kBatchSize);
    }
    emit CountsChanged();
}

void CArrowBatches::Appended(const CVectorStore& store, double maxScale)
{
    if (m_Graph.isNull()) {
        return;
    }
    m_PendingStore = &store;
    m_PendingMaxScale = maxScale;
    ++m_PendingAppends;
    if (!m_FlushTimer.isActive()) {
        m_FlushTimer.start();
    }
}

void CArrowBatches::DropOldest()
{
    // The oldest is the first item of its step in the oldest batch.
    const std::size_t step = m_Steps.front();
    m_Steps.pop_front();
    ++m_FirstSerial;
    --m_Count;
    Batch& oldest = m_Batches.front();
    QPointer<Series>& series = oldest.series[step];
    if (!series.isNull()) {
        if (series->dataProxy()->itemCount() <= 1) {
            RemoveSeries(series);
        } else {
            series->dataProxy()->removeItems(0, 1);
        }
    }
    --oldest.shown;
    if (m_FirstSerial >= m_FirstBatchSerial + kBatchSize) {
        for (QPointer<Series>& rest : oldest.series) {
            RemoveSeries(rest);
        }
        m_Batches.pop_front();
        m_FirstBatchSerial += kBatchSize;
    }
}

void CArrowBatches::Flush()
{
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
    const int drops = m_Count + appends - size;
    // A new largest magnitude changes every arrow's length; a hidden tail, or a store that
    // changed otherwise, is drawn again too.
    if (m_PendingMaxScale != m_MaxScale || m_Visible >= 0 || appends > size || drops < 0 || drops > m_Count) {
        Rebuild(store, m_PendingMaxScale);
        return;
    }
    for (int d = 0; d < drops; ++d) {
        DropOldest();
    }
    // The new arrows by batch and step, each series told once.
    std::vector<std::pair<std::size_t, std::array<QScatterDataArray*, kLengthSteps>>> added;
    for (int i = size - appends; i < size; ++i) {
        const CVector3DRecord& record = *store.At(i);
        const int step = StepOf(record);
        m_Steps.push_back(static_cast<unsigned char>(step));
        const long long serial = m_FirstSerial + m_Count;
        if (m_Batches.empty()) {
            m_FirstBatchSerial = serial - serial % kBatchSize;
        }
        while (serial >= m_FirstBatchSerial + static_cast<long long>(m_Batches.size()) * kBatchSize) {
            m_Batches.emplace_back();
        }
        ++m_Count;
        const std::size_t batch = m_Batches.size() - 1;
        ++m_Batches[batch].shown;
        if (added.empty() || added.back().first != batch) {
            added.emplace_back(batch, std::array<QScatterDataArray*, kLengthSteps>{});
        }
        QScatterDataArray*& array = added.back().second[static_cast<std::size_t>(step)];
        if (array == nullptr) {
            array = new QScatterDataArray();
        }
        array->append(
            QScatterDataItem(QVector3D(static_cast<float>(record.PosX), static_cast<float>(record.PosY),
                                       static_cast<float>(record.PosZ)),
                             QQuaternion(static_cast<float>(record.QuatScalar), static_cast<float>(record.QuatX),
                                         static_cast<float>(record.QuatY), static_cast<float>(record.QuatZ))));
    }
    for (auto& [batch, arrays] : added) {
        for (int step = 0; step < kLengthSteps; ++step) {
            std::unique_ptr<QScatterDataArray> array(arrays[static_cast<std::size_t>(step)]);
            if (!array) {
                continue;
            }
            if (Series* series = SeriesFor(m_Batches[batch], step)) {
                series->dataProxy()->addItems(*array);
            }
        }
    }
    emit CountsChanged();
}

void CArrowBatches::ShowFirst(const CVectorStore& store, int count)
{
    if (m_Graph.isNull()) {
        return;
    }
    Flush();
    const int limit = std::clamp(count, 0, m_Count);
    const int visible = limit >= m_Count ? -1 : limit;
    if (visible == m_Visible) {
        return;
    }
    m_Visible = visible;
    for (std::size_t b = 0; b < m_Batches.size(); ++b) {
        Batch& batch = m_Batches[b];
        int first = 0;
        int last = 0;
        BatchRange(b, first, last);
        const int shown = std::clamp(limit - first, 0, last - first);
        if (shown == 0) {
            for (QPointer<Series>& series : batch.series) {
                if (!series.isNull() && series->isVisible()) {
                    series->setVisible(false);
                }
            }
            continue;
        }
        if (shown != batch.shown) {
            FillBatch(store, b, shown);
            continue;
        }
        for (QPointer<Series>& series : batch.series) {
            if (!series.isNull() && !series->isVisible()) {
                series->setVisible(true);
            }
        }
    }
    emit CountsChanged();
}

void CArrowBatches::SetLengthFactor(double factor)
{
    if (!std::isfinite(factor) || factor == m_LengthFactor) {
        return;
    }
    m_LengthFactor = factor;
    for (Batch& batch : m_Batches) {
        for (int step = 0; step < kLengthSteps; ++step) {
            QPointer<Series>& series = batch.series[static_cast<std::size_t>(step)];
            if (!series.isNull()) {
                series->setUserDefinedMesh(MeshPath(step));
            }
        }
    }
}
