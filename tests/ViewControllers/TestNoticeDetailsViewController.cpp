#include "ViewControllers/NoticeDetailsViewController.h"

#include "DataModel/DataModel.h"
#include "Ui/AlertView.h"
#include "support/AlertDriver.h"
#include "support/RecordingViewController.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestNoticeDetailsViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    QStringList m_log;

    NoticeDetailsViewController* present(int type, bool dismissButton) {
        auto* root = new RecordingViewController(QStringLiteral("root"), &m_log);
        if (!m_f->openWindow(root))
            return nullptr;
        auto* details = new NoticeDetailsViewController;
        details->DType = type;
        details->PID = QStringLiteral("301");
        details->NavTitleText = QStringLiteral("公告详情");
        details->showDismissBtn = dismissButton;
        root->presentViewController(new NavigationController(details), false);
        return details;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn(QStringLiteral("12"), QStringLiteral("key"));
    }

    void cleanup() { m_f.reset(); }

    void loadsByType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("system notice") << 0 << "apiMobile.SystemData.GetSystemNewInfo"
                                       << "Data" << QStringList({"NewsTitle", "PublishTime", "NewsContent"});
        QTest::newRow("personal message") << 1 << "apiMobile.Customer.SeeMessage"
                                          << "Message" << QStringList({"MessageTitle", "SendedTime", "MessageContent"});
        QTest::newRow("other type") << 7 << "apiMobile.Customer.SeeMessage"
                                    << "Message" << QStringList({"MessageTitle", "SendedTime", "MessageContent"});
    }

    void loadsByType() {
        QFETCH(int, type);
        QFETCH(QString, method);
        QFETCH(QString, member);
        QFETCH(QStringList, fields);
        const QJsonObject record{{fields.at(0), QStringLiteral("系统升级 %1")},
                                 {fields.at(1), QStringLiteral("2015-06-11 18:00:00")},
                                 {fields.at(2), QStringLiteral("<b>暂停交易</b>")}};
        m_f->station().enqueue(
            FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{member, QJsonArray{record}}}));
        NoticeDetailsViewController* details = present(type, false);
        QCOMPARE(details->NavTitle->text(), QStringLiteral("公告详情"));
        QTRY_COMPARE(details->ContentLab->text(), QStringLiteral("<b>暂停交易</b>"));
        QCOMPARE(details->TitleLab->text(), QStringLiteral("系统升级 %1"));
        QCOMPARE(details->TimeLab->text(), QStringLiteral("2015-06-11 18:00:00"));
        QCOMPARE(details->ContentLab->textFormat(), Qt::PlainText);
        const FakeStation::Received request = m_f->station().lastRequest();
        QCOMPARE(request.methodName, method);
        QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(QStringLiteral("12")));
        QCOMPARE(request.value(QStringLiteral("PID")), Arg(QStringLiteral("301")));
        QVERIFY(request.signatureValid);
        QVERIFY(!details->DismissBtn);
    }

    void refusedShowsTheStationMessage() {
        m_f->station().enqueue(
            FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("消息不存在或已删除")));
        NoticeDetailsViewController* details = present(1, false);
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("消息不存在或已删除")));
        QCOMPARE(details->TitleLab->text(), QString());
    }

    void emptyBodyShowsAnEmptyAlert() {
        m_f->station().enqueue(FakeStation::Reply::raw(QByteArray()));
        NoticeDetailsViewController* details = present(0, false);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(AlertDriver::visibleCount(), 1);
        QCOMPARE(AlertDriver::topAlert()->message(), QString());
        QCOMPARE(details->TitleLab->text(), QString());
    }

    void dismissButton() {
        NoticeDetailsViewController* details = present(1, true);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(details->DismissBtn);
        QCOMPARE(details->DismissBtn->text(), QStringLiteral("取消"));
        QCOMPARE(details->DismissBtn->size(), QSize(44, 44));
        QVERIFY(!details->showDismissBtn);
        QVERIFY(details->navigationItem().leftItems.contains(details->DismissBtn));
        ViewController* root = m_f->window()->rootViewController();
        QVERIFY(root->presentedViewController());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("DismissBtn")));
        QVERIFY(ScreenDriver::settle());
        QTRY_VERIFY(!root->presentedViewController());
    }
};

QTEST_MAIN(TestNoticeDetailsViewController)
#include "TestNoticeDetailsViewController.moc"
