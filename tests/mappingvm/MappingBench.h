// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mapping operation with a fake active instrument, and blocks built to order, for the tests
// of the Mapping page's view models.

#include <QList>
#include <QSharedPointer>
#include <cmath>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "tests/common/CFakeInstrument.h"
#include "types/core/CMeasureBlockMapping.h"

/// The shared fake instrument, also noting how the zero offset was asked for.
class CCalibratingInstrument : public CFakeInstrument
{
public:
    CCalibratingInstrument(const QString& serial, const QString& name, const QString& model)
        : CFakeInstrument(serial, name, model)
    {
        // Limits wide enough for the settings the tests use, so the page's fields are valid.
        for (CBoundedParm* bound : {GetAveragingBound(), GetBlockSizeBound(), GetQuvexalAcquisitionRateBound(),
                                    GetQuvexalDisplayRateBound(), GetAcquisitionRateBound(), GetDisplayRateBound()}) {
            bound->SetMin(0.001);
            bound->SetMax(100000);
        }
    }
    void CalibrateZeroOffset(bool forceCalibration) override { calibrations << forceCalibration; }
    QList<bool> calibrations;
};

struct MappingBench
{
    explicit MappingBench(const QString& binDir = QStringLiteral("/nonexistent")) : settings(binDir)
    {
        supervisor.SetActiveInstrument(instrument);
        manager.SetActiveOperation(&mapping());
    }
    ~MappingBench() { manager.ClearActiveOperation(); }

    CSettings settings;
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    QSharedPointer<CCalibratingInstrument> instrument = QSharedPointer<CCalibratingInstrument>::create(
        QStringLiteral("SN-0042"), QStringLiteral("Fake teslameter"), QStringLiteral("QVX-7315"));
    COperationsManager manager{&settings, &plugins, &supervisor};

    COperationMapping& mapping() { return *manager.GetOperationMapping(); }
    CRecordingManagerMapping& recording() { return *mapping().GetRecordingManager(); }
    CDataSetMapping& dataSet() { return *recording().GetDataSet(); }

    /// A block of `samples` equal samples (Bx, By, Bz) with B = |(Bx, By, Bz)|, at `x` (y, z 0).
    static QSharedPointer<CMeasureBlockMapping> Block(float bx, float by, float bz, double x = 0.0, int samples = 2)
    {
        auto block = QSharedPointer<CMeasureBlockMapping>::create();
        for (int i = 0; i < samples; ++i) {
            auto sample = QSharedPointer<CFieldIntensityResult>::create();
            sample->SetBx(bx);
            sample->SetBy(by);
            sample->SetBz(bz);
            sample->SetB(std::sqrt(bx * bx + by * by + bz * bz));
            sample->SetdB(0.01F);
            sample->SetTimestamp(QDateTime::fromSecsSinceEpoch(1766000000 + i, Qt::UTC));
            block->AppendResult(sample);
        }
        block->GetPosition().SetX(x);
        block->SetComment(QStringLiteral("at %1").arg(x));
        return block;
    }

    /// A live block of a run: into the dataset, then to the page, as the operation does it.
    void Feed(const QSharedPointer<CMeasureBlockMapping>& block)
    {
        recording().AddMeasureBlock(block);
        emit mapping().NewMeasure(block);
    }

    /// A stopped run holding `count` blocks at x = 0, 1, ...
    void HoldRecording(int count)
    {
        recording().ResetRecord();
        for (int i = 0; i < count; ++i) {
            recording().AddMeasureBlock(Block(1.0F, 2.0F, 3.0F, i));
        }
        recording().SetNumBlocks(count);
        recording().StopRecord();
    }
};
