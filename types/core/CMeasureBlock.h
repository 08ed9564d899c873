// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "types/TypesExport.h"
#include "types/core/CBprimeResult.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CUnits.h"

// One block of samples as an instrument delivers it. Blocks travel as QSharedPointer and are
// never copied as a whole: a derived block is built anew and shares the sample pointers.
class QUVEXAL_TYPES_EXPORT CMeasureBlock : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString Comment READ GetComment WRITE SetComment NOTIFY CommentChanged)
    // clang-format on
public:
    using Results = QVector<QSharedPointer<CFieldIntensityResult>>;

    explicit CMeasureBlock(QObject* parent = nullptr);
    ~CMeasureBlock() override;

    const QString& GetComment() const { return m_Comment; }
    void SetComment(const QString& comment);

    // Oldest sample first; filled by appending.
    Results& GetResults() { return m_Results; }
    const Results& GetResults() const { return m_Results; }
    void AppendResult(const QSharedPointer<CFieldIntensityResult>& result) { m_Results.append(result); }

    // What the instrument applied to this block: the unit of its values and the rate its
    // samples were taken at (samples per second). UNKNOWN and 0 when the source does not say
    // (a record file, an instrument that does not tell); the acquisition settings in force
    // stand for them then. Set by whoever creates the block, before it is handed on.
    CUnits::UnitType GetUnits() const { return m_Units; }
    void SetUnits(CUnits::UnitType units) { m_Units = units; }
    double GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(double rate) { m_SampleRate = rate; }

    CBprimeResult& GetBprime() { return m_Bprime; }
    const CBprimeResult& GetBprime() const { return m_Bprime; }

    // One line per sample, joined by "\n" with none after the last: time stamp
    // ("yyyy.MM.ddTHH:mm:ss.nnnnnnnnn"), B, BBprime, Bx, By, Bz, Temperature, dB, with
    // the separator between fields. Embedded as it is by the record and CSV writers.
    QString ToString(const QString& separator) const;

signals:
    void CommentChanged(const QString& Comment);

private:
    QString m_Comment;
    Results m_Results;
    CBprimeResult m_Bprime;  // held by value, not a child of the block
    CUnits::UnitType m_Units = CUnits::UNKNOWN;
    double m_SampleRate = 0.0;
};
