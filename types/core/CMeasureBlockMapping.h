// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/COrientation.h"
#include "types/core/CPosition.h"

// A block taken at one probe pose.
class QUVEXAL_TYPES_EXPORT CMeasureBlockMapping : public CMeasureBlock
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool RotAppliedOnMeasBlock READ GetRotAppliedOnMeasBlock WRITE SetRotAppliedOnMeasBlock NOTIFY RotAppliedOnMeasBlockChanged)
    // clang-format on
public:
    explicit CMeasureBlockMapping(QObject* parent = nullptr);
    ~CMeasureBlockMapping() override;

    COrientation& GetOrientation() { return m_Orientation; }
    const COrientation& GetOrientation() const { return m_Orientation; }

    CPosition& GetPosition() { return m_Position; }
    const CPosition& GetPosition() const { return m_Position; }

    // True once the samples' components have been rotated by the orientation, so that the
    // rotation is never applied twice.
    bool GetRotAppliedOnMeasBlock() const { return m_RotAppliedOnMeasBlock; }
    void SetRotAppliedOnMeasBlock(bool applied);

signals:
    void RotAppliedOnMeasBlockChanged(bool RotAppliedOnMeasBlock);

private:
    COrientation m_Orientation;  // held by value, parentless
    bool m_RotAppliedOnMeasBlock = false;
    CPosition m_Position;  // held by value, parentless
};
