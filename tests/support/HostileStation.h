#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A station on 127.0.0.1 that answers badly on purpose. Each mode is one kind of hostile answer: a reset or a stall,
// a redirect to somewhere else, a cut or oversized body, JSON of the wrong shape or type, texts made to break a
// screen. It serves the station path and the store lookup path; requests whose MethodName is named hostile (the
// lookup counts as "lookup") get the current mode, every other request a plain success. Beside it listen the places
// its redirects point to (another address, another port, https on this host): a client must never connect there.
class HostileStation : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kStationPath = "/openapi/ApiMobile/apiMobileProcess.aspx";
    static constexpr const char* kLookupPath = "/lookup";
    static inline const QString kLookupMethod = QStringLiteral("lookup");

    // What a careful client makes of a mode's answer.
    enum class Outcome {
        Failure,    // the call fails on the way: the failure notice shows, nothing counts as done
        NotSuccess, // a refusal, an empty or an unreadable answer: nothing counts as done
        Success,    // a genuine success envelope with hostile contents: the screen may take it
    };

    // Where a screen looks in an answer: the records under recordMember, the members of each record that hold the
    // texts it shows (they receive the mode's texts and values), and members that keep their value (ids, hosts;
    // "{host}" in a text stands for the station's host:port). topFields go beside Status.
    struct Shape {
        QString recordMember = QStringLiteral("Data");
        QStringList textFields;
        QJsonObject fixedFields;
        QJsonObject topFields;
    };

    class Exchange;
    struct Mode {
        QString name;
        Outcome outcome = Outcome::Failure;
        bool slow = false; // ends only through the client's time-out: the caller shortens it
        std::function<void(Exchange&)> serve;
    };
    // Every mode, in a fixed order.
    static const QList<Mode>& modes();

    // One request being answered: what was asked, and the ways to answer it (well or badly).
    class Exchange {
    public:
        Exchange(HostileStation* station, QTcpSocket* socket, bool lookup);

        bool isLookup() const { return m_lookup; }
        QByteArray target() const { return m_target; }

        // A complete answer with a Content-Length; the connection stays open.
        void respond(int status, const QByteArray& contentType, const QByteArray& body,
                     const QList<QPair<QByteArray, QByteArray>>& headers = {});
        // The content type this path normally answers with.
        QByteArray normalType() const;
        void write(const QByteArray& bytes);
        // Orderly close (FIN) after what was written, and an abortive one (RST).
        void close();
        void reset();
        // Writes bytes in pieces of `step`, one piece every intervalMs, then calls done (when given).
        void drip(const QByteArray& bytes, int step, int intervalMs, std::function<void(Exchange&)> done = {});
        // Runs step after ms, while the connection lasts.
        void later(int ms, std::function<void(Exchange&)> step);
        const Shape& shape() const;

        // The answer envelope: Status {Code, Msg} as given, the shape's records with every text field set to
        // value (and the fixed fields), the shape's top fields.
        QByteArray envelope(const QJsonValue& code, const QJsonValue& msg, const QJsonValue& value) const;
        QByteArray success(const QJsonValue& value) const;
        QByteArray refusal(const QJsonValue& msg) const;
        // The same with raw JSON text in place of each text field's value (invalid UTF-8, huge literals).
        QByteArray successWithRaw(const QByteArray& rawValue) const;
        // The records member replaced by raw JSON text.
        QByteArray successWithRecords(const QByteArray& rawRecords) const;
        // A Location: another address, another port, https of this host; all keep the request's path and query.
        QByteArray otherHostUrl() const;
        QByteArray otherPortUrl() const;
        QByteArray httpsUrl() const;

    private:
        QJsonObject record(const QJsonValue& value) const;
        QHash<QString, QJsonValue> fixedValues() const;

        QPointer<HostileStation> m_station;
        QPointer<QTcpSocket> m_socket;
        bool m_lookup = false;
        QByteArray m_target;
        friend class HostileStation;
    };

    struct Arrival {
        QByteArray requestLine; // "POST /path?query HTTP/1.1" as sent
        QString methodName;     // the MethodName item, or kLookupMethod
        QByteArray host;        // the Host header
    };

    explicit HostileStation(QObject* parent = nullptr);
    ~HostileStation() override;

    QString host() const; // "127.0.0.1:PORT", as DataModel::DomainName
    quint16 port() const;

    // The mode for the requests named hostile (all requests when the list is empty); null: every request succeeds.
    // The others get a plain success in the same shape, or in their own shape from plainShapes (by MethodName).
    void setMode(const Mode* mode, const Shape& shape, const QStringList& hostileMethods,
                 const QHash<QString, Shape>& plainShapes = {});
    const Shape& shape() const { return m_shape; }
    // Whether a request to this address would get the current mode rather than a plain success.
    bool getsTheMode(const QUrl& url) const;

    // What came in on this station, in order.
    const QList<Arrival>& arrivals() const { return m_arrivals; }
    bool hasArrived(const QString& methodName) const;
    // Connections made to the places the redirects point to.
    int strayConnections() const { return m_strayConnections; }

Q_SIGNALS:
    void arrived(const QString& methodName);

private:
    struct Connection {
        QByteArray pending;
        bool stray = false;
    };
    // The MethodName a request counts as (kLookupMethod for the lookup).
    static QString methodNameOf(const QByteArray& path, const QByteArray& rawQuery);
    bool modeFor(const QString& methodName) const;
    QTcpServer* listen(const QString& address, bool stray);
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& head);
    void answerStray(QTcpSocket* socket, const QByteArray& head);

    QTcpServer* m_server = nullptr;
    QTcpServer* m_otherHost = nullptr;
    QTcpServer* m_otherPort = nullptr;
    QTcpServer* m_https = nullptr;
    const Mode* m_mode = nullptr;
    Shape m_shape;
    QStringList m_hostileMethods;
    QHash<QString, Shape> m_plainShapes;
    QList<Arrival> m_arrivals;
    QHash<QTcpSocket*, Connection> m_connections;
    int m_strayConnections = 0;
};
