// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/core/CTimestampableResult.h"
#include "types/core/tFlux.h"

// One three-axis sample. The flux values are live values: their setters emit on every write.
class QUVEXAL_TYPES_EXPORT CFieldIntensityResult : public CTimestampableResult
{
    Q_OBJECT
    // tFlux is spelled float here (see tFlux.h).
    // clang-format off
    Q_PROPERTY(float   Bx          READ GetBx          WRITE SetBx          NOTIFY BxChanged)
    Q_PROPERTY(float   By          READ GetBy          WRITE SetBy          NOTIFY ByChanged)
    Q_PROPERTY(float   Bz          READ GetBz          WRITE SetBz          NOTIFY BzChanged)
    Q_PROPERTY(float   B           READ GetB           WRITE SetB           NOTIFY BChanged)
    Q_PROPERTY(float   dB          READ GetdB          WRITE SetdB          NOTIFY dBChanged)
    Q_PROPERTY(float   BBprime     READ GetBBprime     WRITE SetBBprime     NOTIFY BBprimeChanged)
    Q_PROPERTY(float   dBConverted READ GetdBConverted WRITE SetdBConverted NOTIFY dBConvertedChanged)
    Q_PROPERTY(quint16 Temperature READ GetTemperature WRITE SetTemperature NOTIFY TemperatureChanged)
    // clang-format on
public:
    // A parent deletes its children, so a sample held by a QSharedPointer, as in CMeasureBlock,
    // must be created without one or it would be deleted twice.
    explicit CFieldIntensityResult(QObject* parent = nullptr);
    ~CFieldIntensityResult() override;

    // Plain reads of stored numbers: B is not derived from Bx, By and Bz, so whoever fills a
    // sample must set it too.
    tFlux GetBx() const { return m_Bx; }
    tFlux GetBy() const { return m_By; }
    tFlux GetBz() const { return m_Bz; }
    tFlux GetB() const { return m_B; }
    tFlux GetdB() const { return m_dB; }
    tFlux GetBBprime() const { return m_BBprime; }
    // Test for "not converted yet" with std::isnan or qIsNaN; == is false even between two NaNs.
    tFlux GetdBConverted() const { return m_dBConverted; }
    quint16 GetTemperature() const { return m_Temperature; }

    void SetBx(tFlux value);
    void SetBy(tFlux value);
    void SetBz(tFlux value);
    void SetB(tFlux value);
    void SetdB(tFlux value);
    void SetBBprime(tFlux value);
    void SetdBConverted(tFlux value);
    void SetTemperature(quint16 value);

signals:
    // Emitted after the member is written, so a slot that calls the getter directly finds the new
    // value. The components are set one by one: a slot on BxChanged may still see the previous By
    // and Bz.
    void BxChanged(float Bx);
    void ByChanged(float By);
    void BzChanged(float Bz);
    void BChanged(float B);
    void dBChanged(float dB);
    void BBprimeChanged(float BBprime);
    void dBConvertedChanged(float dBConverted);
    void TemperatureChanged(quint16 Temperature);

private:
    // Zero until set, so an unset value looks like a measured 0, and CMeasureBlock::ToString
    // writes it as 0.
    tFlux m_Bx = 0.0f;
    tFlux m_By = 0.0f;
    tFlux m_Bz = 0.0f;
    tFlux m_B = 0.0f;
    tFlux m_dB = 0.0f;
    tFlux m_BBprime = 0.0f;
    tFlux m_dBConverted;  // quiet NaN until a page converts the uncertainty
    quint16 m_Temperature = 0;
};
