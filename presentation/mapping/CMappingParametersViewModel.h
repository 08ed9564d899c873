// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

class COperationMapping;

/// Behind the "Mapping" box: the mapper plug-in and the position source (Cartesian grid or
/// mapping file) of the next run, written straight into the mapping operation's own mapping
/// parameters. The grid values, the orientation and the mapping file are edited on the parameter
/// objects themselves.
///
/// A new view model (each time the Mapping page is shown) starts on the Cartesian grid and the
/// first mapper. Only the source indexes 0 ("Cartesian") and 1 ("File") are taken; anything else
/// written from QML (a combo box writes -1 while it is being built) is ignored.
///
/// `SourceProblem` says why the chosen source gives a stop-and-go mapper no position to go to
/// (no mapping file, one that could not be read or holds no position, a grid without a point);
/// it is empty when a run can start. GUI thread only.
class CMappingParametersViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QStringList Mappers             READ Mappers             WRITE setMappers             NOTIFY MappersChanged)
    Q_PROPERTY(int         SelectedMapperIndex READ SelectedMapperIndex WRITE setSelectedMapperIndex NOTIFY SelectedMapperIndexChanged)
    Q_PROPERTY(QStringList Sources             READ Sources             WRITE setSources             NOTIFY SourcesChanged)
    Q_PROPERTY(int         SelectedSourceIndex READ SelectedSourceIndex WRITE setSelectedSourceIndex NOTIFY SelectedSourceIndexChanged)
    Q_PROPERTY(bool        IsCartesianSource   READ IsCartesianSource   WRITE setIsCartesianSource   NOTIFY IsCartesianSourceChanged)
    Q_PROPERTY(bool        IsMapperOnTheFly    READ IsMapperOnTheFly    WRITE setIsMapperOnTheFly    NOTIFY IsMapperOnTheFlyChanged)
    Q_PROPERTY(QString     SourceProblem       READ SourceProblem                                    NOTIFY SourceProblemChanged)
    // clang-format on

public:
    static constexpr int kCartesianSourceIndex = 0;
    static constexpr int kFileSourceIndex = 1;

    /// `operation` is not owned and outlives the view model; null gives an inert view model.
    explicit CMappingParametersViewModel(COperationMapping* operation, QObject* parent = nullptr);
    ~CMappingParametersViewModel() override;

    QStringList Mappers() const { return m_Mappers; }
    int SelectedMapperIndex() const { return m_SelectedMapperIndex; }
    QStringList Sources() const { return m_Sources; }
    int SelectedSourceIndex() const { return m_SelectedSourceIndex; }
    bool IsCartesianSource() const { return m_IsCartesianSource; }
    bool IsMapperOnTheFly() const { return m_IsMapperOnTheFly; }
    QString SourceProblem() const { return m_SourceProblem; }

    // Every setter compares first and emits only on a change.
    void setMappers(const QStringList& value);
    void setSelectedMapperIndex(int value);
    void setSources(const QStringList& value);
    /// Ignores indexes other than the two sources.
    void setSelectedSourceIndex(int value);
    void setIsCartesianSource(bool value);
    void setIsMapperOnTheFly(bool value);

signals:
    void MappersChanged(QStringList value);
    void SelectedMapperIndexChanged(int value);
    void SourcesChanged(QStringList value);
    void SelectedSourceIndexChanged(int value);
    void IsCartesianSourceChanged(bool value);
    void IsMapperOnTheFlyChanged(bool value);
    void SourceProblemChanged(QString value);

public slots:
    void OnSelectedMapperIndexChanged(int index);
    void OnSelectedSourceIndexChanged(int index);

private slots:
    /// Works `SourceProblem` out again from the mapper, the source and its positions.
    void UpdateSourceProblem();

private:
    QStringList m_Mappers;
    int m_SelectedMapperIndex = -1;
    QStringList m_Sources;
    int m_SelectedSourceIndex = -1;
    bool m_IsCartesianSource = true;
    bool m_IsMapperOnTheFly = false;
    QString m_SourceProblem;
    QPointer<COperationMapping> m_Operation;
    QList<QMetaObject::Connection> m_Connections;
};
