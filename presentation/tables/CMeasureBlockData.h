// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSharedPointer>
#include <QVector>
#include <deque>
#include <functional>
#include <vector>

class CDataSetMapping;
class CDataSetMeasurement;
class CFieldIntensityResult;
class CMeasureBlock;
class CMeasureBlockMapping;
class CRecordingManager;

/// The measurement table of the Meter page (one row per sample of the block on display) and of
/// the Mapping page (one row per mapping block: its last sample, position and orientation).
///
/// The model keeps its own list of what it shows (the block's samples, the mapping blocks), so
/// its rows never depend on a dataset window that has moved on since. Live mapping rows follow
/// the dataset window: when the dataset has dropped its oldest block, so does the table.
class CMeasureBlockData : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        TimestampRole = Qt::UserRole + 1,  // 257
        BRole,
        dBRole,
        BBprimeRole,
        BxRole,
        ByRole,
        BzRole,
        TRole,
        XRole,
        YRole,
        ZRole,
        RollRole,
        PitchRole,
        YawRole  // 270
    };

    /// Meter form. Shows the dataset's block at the replay position while playing back,
    /// otherwise its newest block, when it holds any. Neither argument is owned.
    CMeasureBlockData(CDataSetMeasurement* dataset, CRecordingManager* recordingManager, QObject* parent = nullptr);
    /// Mapping form, empty at first. Neither argument is owned.
    CMeasureBlockData(CDataSetMapping* dataset, CRecordingManager* recordingManager, QObject* parent = nullptr);
    ~CMeasureBlockData() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Removes every row.
    void Clear();
    /// Meter form: appends the rows of one block's samples (the caller clears first).
    void SetMeasureBlock(const QSharedPointer<CMeasureBlock>& block);
    /// Meter form: the rows show `block` in place of what they showed, as Clear and then
    /// SetMeasureBlock would. When the row count stays, the rows change in place (one
    /// data-changed notification), so a view keeps its row items and its scroll position.
    void ReplaceMeasureBlock(const QSharedPointer<CMeasureBlock>& block);
    /// Mapping form: one row for the block, live rows kept in step with the dataset window.
    void SetMeasureBlockMapping(const QSharedPointer<CMeasureBlockMapping>& block);
    /// Mapping form: SetMeasureBlockMapping for blocks 0 .. count - 1 of `blocks` (count clamped
    /// to the queue), with one insertion (and at most one removal) notification in all.
    void SetMeasureBlocksMapping(const std::deque<QSharedPointer<CMeasureBlockMapping>>& blocks, int count);
    /// Views re-read every cell (after a change of the uncertainty display unit).
    void RefreshRows();
    /// How the uncertainty column shows a sample, asked for each cell a view reads (the page
    /// converts it to the unit on show). Without one the column shows the sample's dBConverted.
    using UncertaintyShown = std::function<float(const CFieldIntensityResult&)>;
    void SetUncertaintyShown(UncertaintyShown shown) { m_UncertaintyShown = std::move(shown); }

    bool IsMapping() const { return m_IsMapping; }
    /// True when the rows show held, loaded or replayed data rather than the live stream.
    bool IsStatic() const { return m_IsStatic; }

    /// "yyyy.MM.ddTHH:mm:ss.nnnnnnnnn".
    static QString TimestampText(const CFieldIntensityResult& sample);

private:
    void UpdateStaticFlag();
    int DatasetBlockCount() const;
    const CFieldIntensityResult* SampleAt(int row) const;

    CRecordingManager* m_RecordingManager = nullptr;
    CDataSetMeasurement* m_MeterDataset = nullptr;
    CDataSetMapping* m_MappingDataset = nullptr;
    // Meter rows: the shown blocks whole (not their samples one by one, which would cost a
    // 65535-sample block as many pointer copies), and the first row of each.
    std::vector<QSharedPointer<CMeasureBlock>> m_Blocks;
    std::vector<int> m_BlockFirstRows;
    std::deque<QSharedPointer<CMeasureBlockMapping>> m_MappingBlocks;  ///< Mapping rows
    bool m_IsStatic = false;
    UncertaintyShown m_UncertaintyShown;
    bool m_IsMapping = false;
    int m_RowCount = 0;
};
