#pragma once

// The sample station as a child process of a benchmark, on a free pair of ports of 127.0.0.1 (the station takes two).

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <QElapsedTimer>

class SampleStationProcess {
public:
    ~SampleStationProcess() { stop(); }

    // Starts the station built beside the benchmark (or $CARDCLIENT_SAMPLE_STATION) and waits until it accepts
    // connections; false with a reason in error() otherwise.
    bool start() {
        QString path = qEnvironmentVariable("CARDCLIENT_SAMPLE_STATION");
        if (path.isEmpty())
            path = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/sample-station/sample-station");
        m_port = freePortPair();
        if (!QFile::exists(path) || m_port == 0) {
            m_error = QStringLiteral("sample station not found at %1 (build the sample-station target)").arg(path);
            return false;
        }
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(path, {QStringLiteral("--port"), QString::number(m_port)});
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200))
                return true;
            QThread::msleep(50);
        }
        m_error = QStringLiteral("the sample station did not start");
        return false;
    }

    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

private:
    static quint16 freePortPair() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTcpServer first;
            QTcpServer second;
            if (first.listen(QHostAddress::LocalHost, 0) && first.serverPort() < 65535 &&
                second.listen(QHostAddress::LocalHost, first.serverPort() + 1))
                return first.serverPort();
        }
        return 0;
    }

    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
