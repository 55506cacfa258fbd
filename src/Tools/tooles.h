#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class ProgressHUD;
class TableView;
class QWidget;

// Small jobs every screen shares: alerts, timed text overlays, toasts, input checks, colours, the shake.
class tooles {
public:
    // Alert without title, the text as message, the single button "确定". Every call shows another one, also with
    // a text that an alert up already shows: each answer that brings a text is told, and closed, on its own.
    static void MsgBox(const QString& text);
    // Tells the customer the station cannot be reached. One such alert per 3 seconds is enough; the time of the last
    // one is stored ("errorLastTime") so that a restart does not show it again within that time.
    static void ShowNetworkError();
    // What the customer is told when an order or a payment may have gone through without its answer reaching the
    // client: look at the order records before paying again.
    static inline const QString kOrderOutcomeUnknown =
        QStringLiteral("网络异常，本次交易结果未知，请先到“我的”－“订单记录”中查看，请勿重复购买。");
    // One timed text overlay at a time; a text arriving while one is up is dropped.
    static void showHUDWithText(const QString& text, double dissmissAfter);
    static ProgressHUD* showHUDAddedTo(QWidget* view, const QString& text, int mode, bool animated, double hideAfter);
    static void makeText(const QString& text);

    static QString MD5(const QString& text);
    static QString UTF8_To_GB2312(const QString& text);

    static bool isMobileNumber(const QString& text);
    static bool judgeFirstTime();
    static QColor ColorWithHexString(const QString& text);
    static void SetTableHiddenMoreLine(TableView* tableView);
    static void setButtonAnimation(QWidget* view);

    // Date texts.
    static QString Date2StrV(const QDateTime& date);
    static QString Date2Str(const QDateTime& date);
    static std::optional<QString> getUTCFormateLocalDate(const QString& text);
    static double nsDateToInt(const QDateTime& date);
    // In local time; weekday runs from 1 (Sunday) to 7 (Saturday).
    struct DateComponents {
        int year, month, day, hour, minute, second, weekday;
    };
    static DateComponents DateInfo(const QDateTime& date);
    static QString compareCurrentTime(const QDateTime& date);

    // Text checks (true for an empty text).
    static bool isAllNumber(const QString& text);
    static bool isNumberAndEnglish(const QString& text);
    static bool isNumberAndEnglishAndChinese(const QString& text);

    // Device and system.
    static QString getIPAddress();
    static std::optional<QString> getip();
    // Hands the address to the system; false when the system could not open it.
    static bool OpenUrl(const QString& text);
    // The window has no network-activity indicator: nothing to switch.
    static void networkIndicator(bool show);

    // Overlays kept as tooles' own HUD.
    static void showHUD(const QString& text);
    static void showTextHUD(const QString& text);
    static void removeHUD(int seconds);

    // Numbers, images and codecs.
    static QString notRounding(float number, int afterPoint);
    static QImage image(const QImage& image, const QSize& fillSize);
    static QString Base64encode(const QString& text);
    static std::optional<QString> Base64decode(const QString& text);
};

// Looks for a character between U+0800 and U+FFFF, where the Chinese characters are; emoji and other characters
// beyond U+FFFF do not count.
bool isChiness(const QString& text);
