// A station of our own on this machine for trying the client by hand: the station directory with two stations,
// the station check, login as the sample customer and the operations of the screens built so far.
//   sample-station [--port 8090]      (the second station listens on the next port)
#include "BannerPictures.h"
#include "BuyCatalog.h"
#include "Platform/AppConfig.h"
#include "SampleData.h"
#include "SampleStation.h"
#include "support/FakeStation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {
FakeStation::Reply replyFor(SampleStation& station, const FakeStation::Received& received) {
    if (received.path == FakeStation::kLookupPath) {
        // The store knows the version being run, so the version check finds nothing to offer.
        const QJsonObject lookup{
            {QStringLiteral("resultCount"), 1},
            {QStringLiteral("results"),
             QJsonArray{QJsonObject{{QStringLiteral("version"), QStringLiteral(CARDCLIENT_VERSION)}}}}};
        return FakeStation::Reply::raw(QJsonDocument(lookup).toJson(QJsonDocument::Compact), "application/json");
    }
    StationRequest request;
    request.items = received.items;
    request.rawQuery = received.rawQuery;
    const QJsonObject answer = station.answer(request);
    qInfo("%s %s: %s", qPrintable(station.name()), qPrintable(request.methodName()),
          qPrintable(answer.value(QStringLiteral("Status")).toObject().value(QStringLiteral("Code")).toString()));
    return FakeStation::Reply::raw(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

void serve(FakeStation& server, SampleStation& station) {
    server.setResponder([&station](const FakeStation::Received& received) { return replyFor(station, received); });
    // Nobody reads the request log of a long-running station.
    server.setRecording(false);
    for (const auto& [path, html] : BuyCatalog::pages())
        server.setPage(path, html);
    for (const auto& [path, png] : BannerPictures::pictures())
        server.setPage(path, png, QByteArrayLiteral("image/png"));
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sample-station"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sample station for trying the client by hand"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port of the directory and the first station (the second "
                                                       "station takes the next one)."),
                                        QStringLiteral("PORT"), QStringLiteral("8090"));
    parser.addOption(portOption);
    parser.process(app);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port == 0 || port >= 65535) {
        qWarning("--port expects a port number below 65535");
        return 2;
    }

    SampleData data = SampleData::initial();
    FakeStation firstServer(nullptr, quint16(port));
    FakeStation secondServer(nullptr, quint16(port + 1));
    SampleStation first(&data, QStringLiteral("示例卡站"), firstServer.host());
    SampleStation second(&data, QStringLiteral("示例二站"), secondServer.host());
    // The first station also serves the directory (and so is the client's built-in test station).
    first.directory = {
        QJsonObject{{QStringLiteral("PTName"), first.name()}, {QStringLiteral("Domain"), first.domain()}},
        QJsonObject{{QStringLiteral("PTName"), second.name()}, {QStringLiteral("Domain"), second.domain()}},
    };
    serve(firstServer, first);
    serve(secondServer, second);
    // The client's store lookup and review page default to the directory's host: the review page of "给个好评吧~".
    firstServer.setPage(QUrl(AppConfig::storePageUrl()).path().toUtf8(),
                        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>评价</title></head>"
                                       "<body><h1>示例应用商店</h1><p>这里是卡站客户端的评价页面。</p></body></html>")
                            .toUtf8());

    qInfo("Sample station: directory and %s on %s, %s on %s", qPrintable(first.name()), qPrintable(first.domain()),
          qPrintable(second.name()), qPrintable(second.domain()));
    for (const SampleCustomer& customer : std::as_const(data.customers)) {
        qInfo("Sample customer: %s / %s, trade password %s", qPrintable(customer.userName),
              qPrintable(customer.password),
              qPrintable(customer.tradePasswordOn ? customer.tradePassword : QStringLiteral("(none)")));
    }
    return QCoreApplication::exec();
}
