/*
 * Qt Test cases for SystemDeviceId, checking that every identifier is exactly 40 lowercase
 * hexadecimal characters. When a machine id is given, the identifier is derived from it, is
 * repeatable, and is not written to the settings. When the machine id is an empty QByteArray, a
 * random identifier is stored under kSettingsKey and reused when the same file is reopened. Each
 * case works on its own fresh settings file inside one temporary directory.
 */
#include "Platform/SystemDeviceId.h"

#include "Platform/SettingsStore.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestSystemDeviceId : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    // The pre-increment gives each call a new name, for example settings-1.ini and then
    // settings-2.ini, so no two stores share state.
    QString freshFile() { return m_dir.filePath(QStringLiteral("settings-%1.ini").arg(++m_files)); }
    static bool isIdentifier(const QString& text) {
        // The anchors make the whole string match, not just a 40-digit part of it.
        return QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(text).hasMatch();
    }

private Q_SLOTS:
    void thisMachine() {
        if (QSysInfo::machineUniqueId().isEmpty())
            QSKIP("this machine has no machine id; randomAndKeptWithoutMachineId covers it");
        SettingsStore settings(freshFile());
        const QString first = SystemDeviceId(settings).identifier();
        QVERIFY(isIdentifier(first));
        SettingsStore otherSettings(freshFile());
        QCOMPARE(SystemDeviceId(otherSettings).identifier(), first);
        // The machine id itself never leaves the device.
        QVERIFY(!first.contains(QString::fromLatin1(QSysInfo::machineUniqueId())));
    }

    void derivedFromMachineId() {
        SettingsStore settings(freshFile());
        const QString a = SystemDeviceId(settings, "machine-a").identifier();
        QVERIFY(isIdentifier(a));
        QCOMPARE(SystemDeviceId(settings, "machine-a").identifier(), a);
        QVERIFY(SystemDeviceId(settings, "machine-b").identifier() != a);
        QVERIFY(!settings.contains(SystemDeviceId::kSettingsKey));
    }

    void randomAndKeptWithoutMachineId() {
        const QString path = freshFile();
        QString first;
        {
            SettingsStore settings(path);
            // An empty machine id selects the random, stored identifier. The inner block destroys
            // this store before the same path is opened again, which imitates a restart.
            first = SystemDeviceId(settings, QByteArray()).identifier();
            QVERIFY(isIdentifier(first));
        }
        SettingsStore restarted(path);
        QCOMPARE(SystemDeviceId(restarted, QByteArray()).identifier(), first);

        SettingsStore elsewhere(freshFile());
        // A different file yields a different random value, so the identifier comes from the file
        // here and not from the machine.
        QVERIFY(SystemDeviceId(elsewhere, QByteArray()).identifier() != first);
    }

    // Each row pre-stores a candidate value; only the exactly well-formed one may be reused
    // unchanged.
    void keptIdCheckedBeforeUse_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("used");
        const QString valid = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
        QTest::newRow("valid") << valid << true;
        QTest::newRow("words") << QStringLiteral("not an identifier") << false;
        QTest::newRow("upper case") << valid.toUpper() << false;
        QTest::newRow("one short") << valid.chopped(1) << false;
        QTest::newRow("one long") << valid + QLatin1Char('0') << false;
        QTest::newRow("not hexadecimal") << valid.chopped(1) + QLatin1Char('g') << false;
        QTest::newRow("line break after") << valid.chopped(1) + QLatin1Char('\n') << false;
    }

    void keptIdCheckedBeforeUse() {
        QFETCH(QString, kept);
        QFETCH(bool, used);
        SettingsStore settings(freshFile());
        settings.setValue(SystemDeviceId::kSettingsKey, kept);
        const QString id = SystemDeviceId(settings, QByteArray()).identifier();
        QVERIFY(isIdentifier(id));
        // A rejected value must be replaced by a new valid one, and the next check confirms that
        // the replacement is saved.
        QCOMPARE(id == kept, used);
        QCOMPARE(settings.value(SystemDeviceId::kSettingsKey).toString(), id);
    }
};

// Runs the slots under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSystemDeviceId)
#include "TestSystemDeviceId.moc"
