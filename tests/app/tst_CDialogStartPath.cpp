// SPDX-License-Identifier: GPL-3.0-or-later
// Where the desktop file dialogs start when the storage folder of the settings is missing: the
// nearest existing folder above it, never the program's working folder.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "app/CDialogStartPath.h"

class tst_CDialogStartPath : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("Documents/field")));
        // The working folder is elsewhere, as for a program started from a launcher.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }

    void folder_data()
    {
        QTest::addColumn<QString>("folder");  // below the temporary root
        QTest::addColumn<QString>("expected");
        QTest::newRow("existing folder") << "Documents/field"
                                         << "Documents/field";
        QTest::newRow("missing folder") << "Documents/field/2026"
                                        << "Documents/field";
        QTest::newRow("missing folders") << "Music/a/b"
                                         << "";
        QTest::newRow("trailing separator") << "Documents/"
                                            << "Documents";
    }
    void folder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        const QString root = QDir::cleanPath(m_root.path());
        QCOMPARE(CDialogStartPath::Folder(root + QLatin1Char('/') + folder),
                 expected.isEmpty() ? root : root + QLatin1Char('/') + expected);
    }

    void folderWithoutAnyExistingParentIsHome() { QCOMPARE(CDialogStartPath::Folder(QString()), QDir::homePath()); }

    void proposedFile_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder exists") << "Documents/0001_A1_measurement.qrd.xml"
                                       << "Documents/0001_A1_measurement.qrd.xml";
        // A first start: the documents folder of the account does not exist yet.
        QTest::newRow("folder missing") << "Videos/0001_A1_measurement.qrd.xml"
                                        << "0001_A1_measurement.qrd.xml";
        QTest::newRow("deeper folder missing") << "Documents/field/x/y/m.xml"
                                               << "Documents/field/m.xml";
    }
    void proposedFile()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, expected);
        const QString root = QDir::cleanPath(m_root.path()) + QLatin1Char('/');
        QCOMPARE(CDialogStartPath::ProposedFile(root + proposed), root + expected);
    }

    void emptyProposalStaysEmpty() { QCOMPARE(CDialogStartPath::ProposedFile(QString()), QString()); }
};

QTEST_GUILESS_MAIN(tst_CDialogStartPath)
#include "tst_CDialogStartPath.moc"
