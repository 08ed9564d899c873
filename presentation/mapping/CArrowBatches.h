// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace QtDataVisualization {
class QScatter3DSeries;
}
class CVectorStore;
struct CVector3DRecord;

/// Draws the field vectors of the Mapping page into the vector view's scatter graph, in
/// batches: every arrow is an item (position and rotation only) of a scatter series whose mesh
/// is the arrow, so the graph keeps a few numbers per arrow and, with its static optimisation,
/// draws a whole series at once. An arrow's length is the field magnitude relative to the
/// largest so far, times the length factor, drawn in kLengthSteps steps (one arrow mesh per
/// step, its thickness the same at every length). The arrows of each step are grouped by
/// arrival in batches of at most kBatchSize, one series each: the graph pays a fixed cost per
/// series (its textures and buffers), so the series stay few however the magnitudes spread,
/// and a new arrow, or the loss of the oldest, changes one series of its step only.
///
/// Arrows of a live run reach the graph together, at most every kFlushIntervalMs: the graph
/// then draws again a few times per second however fast blocks come, and a series changes
/// once for all the arrows of that interval.
///
/// The caller keeps the vector store (it outlives this object) and tells what changed; nothing
/// is drawn while no graph is set. GUI thread only.
class CArrowBatches : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLengthSteps = 32;
    static constexpr int kBatchSize = 4000;
    static constexpr int kFlushIntervalMs = 200;
    /// Arrows a batch's series makes room for at a time as its batch grows.
    static constexpr int kGrowthStep = 500;

    explicit CArrowBatches(QObject* parent = nullptr);
    ~CArrowBatches() override;

    /// The vector view's Scatter3D item (null: none). Arrows already drawn into another graph
    /// are taken out of it; call Rebuild afterwards.
    void SetGraph(QObject* graph);
    bool HasGraph() const { return !m_Graph.isNull(); }

    /// Every vector of `store` again, all visible.
    void Rebuild(const CVectorStore& store, double maxScale);
    /// The newest record of `store` was appended (and its oldest perhaps dropped); drawn with
    /// the next flush.
    void Appended(const CVectorStore& store, double maxScale);
    /// Draws the arrows appended since the last flush now.
    void Flush();
    /// Shows the first `count` arrows only (all when count is at least the number held).
    void ShowFirst(const CVectorStore& store, int count);
    void Clear();
    /// Multiplies every arrow's length (the view's slider, 0 to 1).
    void SetLengthFactor(double factor);

    /// Arrows drawn (visible or not) and arrows visible; appended ones count once flushed.
    int Count() const { return m_Graph.isNull() ? 0 : m_Count; }
    int VisibleCount() const;
    /// Scatter series in the graph (for the tests: it stays far below the number of arrows).
    int SeriesCount() const;

signals:
    void CountsChanged();

private:
    using Series = QtDataVisualization::QScatter3DSeries;
    /// Arrows of one length step that arrived one after another (other steps between them).
    struct Batch
    {
        QPointer<Series> series;
        int count = 0;  ///< arrows of the batch held in the store
        int shown = 0;  ///< of them in its series: the first ones
    };
    using Batches = std::deque<Batch>;
    /// Arrows to show of each batch of each step, -1 to leave a batch as it is.
    using Targets = std::array<std::vector<int>, kLengthSteps>;

    int StepOf(const CVector3DRecord& record) const;
    QString MeshPath(int step);
    Series* SeriesFor(Batch& batch, int step);
    void RemoveSeries(QPointer<Series>& series);
    /// Puts into the series of every batch with a target its first `target` arrows (one pass
    /// over the store), and shows it.
    void Refill(const CVectorStore& store, const Targets& targets);
    int Limit() const { return m_Visible < 0 ? m_Count : m_Visible; }
    /// Takes the `count` oldest arrows out of their batches.
    void DropOldest(int count);

    QPointer<QObject> m_Graph;
    std::array<Batches, kLengthSteps> m_Batches;  ///< by length step, oldest first
    std::deque<unsigned char> m_Steps;            ///< length step of each stored vector
    int m_Count = 0;
    int m_Visible = -1;  ///< arrows shown from the oldest, -1 for all
    double m_MaxScale = 0.0;
    double m_LengthFactor = 0.1;
    const CVectorStore* m_PendingStore = nullptr;  ///< the store of the appends not yet drawn
    int m_PendingAppends = 0;
    double m_PendingMaxScale = 0.0;
    QTimer m_FlushTimer;
    std::unique_ptr<QTemporaryDir> m_MeshFolder;
    QSet<QString> m_Meshes;  ///< mesh files written
};
